#pragma once

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include "gui/controls/tests/controls_fixture.h"
#include "gui/controls/tooltip/Tooltip.h"
#include "gui/styles/ThemeParameters.h"
#include "tests/gui_support/gui_test_support.h"

namespace input_widget_testing
{
    // The light theme at scale 1 with a shown, active window for the widget under test.
    class InputWidgetTest : public controls_testing::ControlsTest
    {
    protected:
        void SetUp() override
        {
            ControlsTest::SetUp();
            window_ = std::make_unique<QWidget>();
            window_->resize(300, 200);
        }

        void TearDown() override
        {
            Tooltip::forceShow(false);
            Tooltip::hide();
            window_.reset();
            ControlsTest::TearDown();
        }

        // Shows the window and makes it the active one, so that focus can be given.
        void showActive()
        {
            window_->show();
            window_->activateWindow();
            QApplication::setActiveWindow(window_.get());
            ASSERT_TRUE(testing_support::wait_until([this] { return window_->isActiveWindow(); }));
        }

        QWidget* window() const { return window_.get(); }

        std::unique_ptr<QWidget> window_;
    };

    inline QImage unpremultiplied(const QPixmap& _pixmap)
    {
        return _pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // The colour of the most opaque pixel: the tint of a one-colour icon.
    inline QColor tintOf(const QPixmap& _pixmap)
    {
        const QImage image = unpremultiplied(_pixmap);
        QRgb best = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > qAlpha(best))
                    best = image.pixel(x, y);
        return QColor(qRed(best), qGreen(best), qBlue(best));
    }

    inline bool sameRgb(const QColor& _a, const QColor& _b, int _tolerance = 2)
    {
        return std::abs(_a.red() - _b.red()) <= _tolerance && std::abs(_a.green() - _b.green()) <= _tolerance &&
               std::abs(_a.blue() - _b.blue()) <= _tolerance;
    }

    inline QColor rgbOf(Styling::StyleVariable _role)
    {
        const QColor c = Styling::getColor(_role);
        return QColor(c.red(), c.green(), c.blue());
    }
} // namespace input_widget_testing
