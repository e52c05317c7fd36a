#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QTimer>

#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/utils.h"

namespace controls_testing
{
    // The built-in light theme at scale 1 over the fake core.
    class ControlsTest : public styles_testing::ThemesTest
    {
    protected:
        void SetUp() override
        {
            ThemesTest::SetUp();
            Utils::setScaleCoefficient(1);
            applySettings(QByteArray());
        }
    };

    inline void mouse(QWidget* _w, QEvent::Type _type, Qt::MouseButton _button, QPoint _pos = QPoint(5, 5))
    {
        const Qt::MouseButtons held = _type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(_button);
        QMouseEvent e(_type, _pos, _w->mapToGlobal(_pos), _button, held, Qt::NoModifier);
        QApplication::sendEvent(_w, &e);
    }

    inline void press(QWidget* _w, Qt::MouseButton _button = Qt::LeftButton, QPoint _pos = QPoint(5, 5))
    {
        mouse(_w, QEvent::MouseButtonPress, _button, _pos);
    }

    inline void release(QWidget* _w, Qt::MouseButton _button = Qt::LeftButton, QPoint _pos = QPoint(5, 5))
    {
        mouse(_w, QEvent::MouseButtonRelease, _button, _pos);
    }

    // Whether the event was accepted.
    inline bool key(QWidget* _w, int _key, QEvent::Type _type = QEvent::KeyPress)
    {
        QKeyEvent e(_type, _key, Qt::NoModifier);
        QApplication::sendEvent(_w, &e);
        return e.isAccepted();
    }

    inline void enter(QWidget* _w)
    {
        QEvent e(QEvent::Enter);
        QApplication::sendEvent(_w, &e);
    }

    inline void leave(QWidget* _w)
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(_w, &e);
    }

    inline void hover(QWidget* _w, bool _in)
    {
        QHoverEvent e(_in ? QEvent::HoverEnter : QEvent::HoverLeave, _in ? QPointF(5, 5) : QPointF(-1, -1),
                      _in ? QPointF(-1, -1) : QPointF(5, 5));
        QApplication::sendEvent(_w, &e);
    }

    // The timer's timeout, without waiting for it.
    inline void fire(QTimer* _timer)
    {
        QMetaObject::invokeMethod(_timer, "timeout", Qt::DirectConnection);
    }

    // A parent that records the keys that reach it.
    class KeySink : public QWidget
    {
    public:
        QList<int> keys;

    protected:
        void keyPressEvent(QKeyEvent* _e) override { keys.push_back(_e->key()); }
    };
} // namespace controls_testing
