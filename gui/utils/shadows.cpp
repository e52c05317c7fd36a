#include "gui/utils/shadows.h"

#include <cmath>

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "gui/gui_settings.h"
#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/utils/utils.h"

namespace Utils
{
    ShadowWidgetEventFilter::ShadowWidgetEventFilter(QObject* _parent, int _shadowWidth, double _offset)
        : QObject(_parent), shadowWidth_(_shadowWidth), offset_(int(std::floor(_offset)))
    {
    }

    void ShadowWidgetEventFilter::setGradientColors(QGradient& _gradient, bool _isActive) const
    {
        QColor c(QStringLiteral("#000000"));
        const auto at = [&c](double _alpha)
        {
            QColor r = c;
            r.setAlphaF(_alpha);
            return r;
        };
        if (offset_ > 0)
        {
            _gradient.setColorAt(0, at(0.3));
            _gradient.setColorAt(0.6, at(0.1));
            _gradient.setColorAt(1, Qt::transparent);
        }
        else
        {
            _gradient.setColorAt(0, at(0.2));
            _gradient.setColorAt(0.2, at(_isActive ? 0.08 : 0.04));
            _gradient.setColorAt(0.6, _isActive ? at(0.02) : QColor(Qt::transparent));
            _gradient.setColorAt(1, Qt::transparent);
        }
    }

    std::array<QRect, 8> ShadowWidgetEventFilter::shadowRects(const QRect& _widgetRect) const
    {
        const int w = shadowWidth_;
        const int a = offset_ > 0 ? w / 2 : 0;
        const QRect R = _widgetRect.adjusted(a, a, 0, 0);
        const int x = R.left();
        const int y = R.top();
        const int W = R.width();
        const int H = R.height();
        return {QRect(QPoint(W - w, y + w + 1), QPoint(W, H - w - 1)),
                QRect(QPoint(x, y + w), QPoint(x + w - 1, H - w - 1)),
                QRect(QPoint(x + w + 1, y), QPoint(W - w - 1, y + w)),
                QRect(QPoint(x + w + 1, H - w), QPoint(W - w - 1, H)),
                QRect(R.topLeft(), QPoint(x + w, y + w)),
                QRect(QPoint(W - w, y), QPoint(W, y + w)),
                QRect(QPoint(x, H - w), QPoint(x + w, H)),
                QRect(QPoint(W - w, H - w), R.bottomRight())};
    }

    bool ShadowWidgetEventFilter::eventFilter(QObject* _object, QEvent* _event)
    {
        if (_event->type() == QEvent::Paint && _object == parent())
        {
            if (auto widget = qobject_cast<QWidget*>(_object))
            {
                const int w = shadowWidth_;
                const auto rects = shadowRects(widget->rect());
                QPainter p(widget);
                const bool active = widget->isActiveWindow();
                const auto linear = [&](const QRect& _r, QPointF _from, QPointF _to)
                {
                    QLinearGradient g(_from, _to);
                    setGradientColors(g, active);
                    p.fillRect(_r, g);
                };
                const auto radial = [&](const QRect& _r, QPointF _centre)
                {
                    QRadialGradient g(_centre, w);
                    setGradientColors(g, active);
                    p.fillRect(_r, g);
                };
                linear(rects[0], rects[0].topLeft(), rects[0].topRight());
                linear(rects[1], rects[1].topRight(), rects[1].topLeft());
                linear(rects[2], rects[2].bottomLeft(), rects[2].topLeft());
                linear(rects[3], rects[3].topLeft(), rects[3].bottomLeft());
                radial(rects[4], rects[4].bottomRight());
                radial(rects[5], rects[5].bottomLeft());
                radial(rects[6], rects[6].topRight());
                radial(rects[7], rects[7].topLeft());
            }
        }
        return QObject::eventFilter(_object, _event);
    }

    void setWidgetShadow(QWidget* _widget, bool _enable, double _offset)
    {
        if (!_widget)
            return;
        int w = 0;
        if (_enable)
        {
            w = Ui::getGuiSettings()->getShadowWidth();
            if (!_widget->testAttribute(Qt::WA_TranslucentBackground))
                _widget->setAttribute(Qt::WA_TranslucentBackground);
        }
        _widget->setContentsMargins(_widget->contentsMargins() + QMargins(w, w, w, w));
        if (_enable)
        {
            _widget->installEventFilter(new ShadowWidgetEventFilter(_widget, w, _offset));
        }
        else
        {
            for (auto filter : _widget->findChildren<ShadowWidgetEventFilter*>(QString(), Qt::FindDirectChildrenOnly))
            {
                _widget->removeEventFilter(filter);
                filter->deleteLater();
                break;
            }
        }
    }

    void drawBubbleShadow(QPainter& _p, const QPainterPath& _path, int _radius, int _height, const QColor& _color)
    {
        _p.save();
        _p.setRenderHint(QPainter::Antialiasing);
        const int radius = _radius == -1 ? Ui::MessageStyle::getBorderRadius() : _radius;
        const int height = _height == -1 ? Utils::scaleValue(2) : _height;
        const QColor color = _color.isValid() ? _color : QColor(0, 0, 0, 2);
        QRectF clip = _path.boundingRect();
        clip.setTop(clip.top() + clip.height() - radius);
        clip.setBottom(clip.bottom() + height);
        _p.setClipRect(clip, Qt::ReplaceClip);
        _p.fillPath(_path.translated(0, height), color);
        _p.fillPath(_path.translated(0, height / 2), QColor(0, 0, 0, 20));
        _p.restore();
    }

    void drawPlateShadow(QPainter& _p, const QPainterPath& _path)
    {
        _p.save();
        _p.setRenderHint(QPainter::Antialiasing);
        _p.fillPath(_path.translated(0, Utils::scaleValue(1)), QColor(17, 32, 55, 12));
        _p.restore();
    }
} // namespace Utils
