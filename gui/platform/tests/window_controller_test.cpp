// The frameless window's own moving and resizing by the mouse, driven with synthetic events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "gui/utils/WindowController.h"

using Ui::WindowController;

namespace window_controller_testing
{

    // A frameless top-level window under a controller, at a known place.
    class WindowControllerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            window_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
            window_->setMinimumSize(200, 150);
            window_->setGeometry(100, 100, 400, 300);
            controller_ = std::make_unique<WindowController>();
            controller_->setWidget(window_.get());
            window_->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), 20000));
        }

        // The event goes to the controlled widget; global positions drive the controller.
        bool send(QEvent::Type _type, const QPoint& _global, Qt::MouseButtons _buttons = Qt::LeftButton)
        {
            const auto button = _type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(_type, window_->mapFromGlobal(_global), _global, button, _buttons, Qt::NoModifier);
            e.setAccepted(false);
            return controller_->eventFilter(window_.get(), &e);
        }
        void drag(const QPoint& _from, const QPoint& _to)
        {
            send(QEvent::MouseButtonPress, _from);
            send(QEvent::MouseMove, _to);
            send(QEvent::MouseButtonRelease, _to, Qt::NoButton);
        }

        std::unique_ptr<QWidget> window_;
        std::unique_ptr<WindowController> controller_;
    };
} // namespace window_controller_testing

using window_controller_testing::WindowControllerTest;

TEST_F(WindowControllerTest, hitTestAtDefaults)
{
    EXPECT_EQ(controller_->borderWidth(), 5);
    EXPECT_EQ(controller_->options(), WindowController::Options(WindowController::Resizing));
    EXPECT_EQ(controller_->resizeMode(), WindowController::ContinuousResize);
    const QRect r(100, 100, 400, 300); // right 499, bottom 399
    const struct
    {
        QPoint at;
        int edges;
    } cases[] = {
        {{105, 250}, 2},                                                                       // 5 inside the left edge, halfway down
        {{96, 250}, 2},                                                                        // just outside the left edge still counts
        {{499, 250}, 4},  {{494, 250}, 4}, {{300, 399}, 8}, {{300, 100}, 1}, {{499, 399}, 12}, // the very bottom-right pixel
        {{100, 399}, 10}, {{499, 100}, 5}, {{100, 100}, 3}, {{106, 106}, 0}, {{493, 393}, 0},  {{300, 250}, 0}, // 6 inside every edge
        {{300, 94}, 0},                                                                                         // above the window
    };
    for (const auto& c : cases)
        EXPECT_EQ(int(controller_->hitTest(c.at, r)), c.edges) << c.at.x() << "," << c.at.y();
}

TEST_F(WindowControllerTest, resizesByEdgesAndKeepsTheMinimum)
{
    drag({499, 250}, {549, 250});
    EXPECT_EQ(window_->geometry(), QRect(100, 100, 450, 300));
    drag({300, 399}, {300, 349});
    EXPECT_EQ(window_->geometry(), QRect(100, 100, 450, 250));
    drag({549, 349}, {449, 449});
    EXPECT_EQ(window_->geometry(), QRect(100, 100, 350, 350)) << "a corner moves both sides";

    // the left edge past the minimum width: the left side stays where it was
    drag({100, 250}, {400, 250});
    EXPECT_EQ(window_->geometry().left(), 100);
    EXPECT_EQ(window_->geometry().right(), 449);
    // the top edge inside the minimum: it moves as far as it may
    drag({300, 100}, {300, 150});
    EXPECT_EQ(window_->geometry(), QRect(100, 150, 350, 300));
}

TEST_F(WindowControllerTest, pressesOnTheBorderAreConsumedOthersPass)
{
    EXPECT_TRUE(send(QEvent::MouseButtonPress, {101, 250}));
    send(QEvent::MouseButtonRelease, {101, 250}, Qt::NoButton);
    EXPECT_FALSE(send(QEvent::MouseButtonPress, {300, 250})) << "the page keeps its clicks";
    EXPECT_FALSE(send(QEvent::MouseMove, {350, 260}));
    send(QEvent::MouseButtonRelease, {350, 260}, Qt::NoButton);
    EXPECT_EQ(window_->geometry(), QRect(100, 100, 400, 300));
}

TEST_F(WindowControllerTest, aFramedWindowNeverResizes)
{
    QWidget framed;
    framed.setGeometry(100, 100, 400, 300);
    WindowController c;
    c.setWidget(&framed);
    EXPECT_FALSE(c.options() & WindowController::Resizing);
    c.setOptions(WindowController::Resizing | WindowController::Dragging);
    EXPECT_EQ(c.options(), WindowController::Options(WindowController::Dragging));
    framed.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(399, 150), QPoint(499, 250), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    c.eventFilter(&framed, &press);
    QMouseEvent move(QEvent::MouseMove, QPoint(449, 150), QPoint(549, 250), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    c.eventFilter(&framed, &move);
    EXPECT_EQ(framed.size(), QSize(400, 300));
}

TEST_F(WindowControllerTest, cursorsFollowTheBorderButNotWhenMaximised)
{
    send(QEvent::MouseMove, {101, 250}, Qt::NoButton);
    EXPECT_EQ(window_->cursor().shape(), Qt::SizeHorCursor);
    send(QEvent::MouseMove, {499, 399}, Qt::NoButton);
    EXPECT_EQ(window_->cursor().shape(), Qt::SizeFDiagCursor);
    send(QEvent::MouseMove, {499, 100}, Qt::NoButton);
    EXPECT_EQ(window_->cursor().shape(), Qt::SizeBDiagCursor);
    send(QEvent::MouseMove, {300, 399}, Qt::NoButton);
    EXPECT_EQ(window_->cursor().shape(), Qt::SizeVerCursor);
    send(QEvent::MouseMove, {300, 250}, Qt::NoButton);
    EXPECT_EQ(window_->cursor().shape(), Qt::ArrowCursor);

    window_->showMaximized();
    QCoreApplication::processEvents();
    const auto g = window_->geometry();
    send(QEvent::MouseMove, {g.left() + 1, g.center().y()}, Qt::NoButton);
    EXPECT_EQ(window_->cursor().shape(), Qt::ArrowCursor) << "a maximised window shows no resize cursor";
}

TEST_F(WindowControllerTest, dragAnywhereWithoutBorder)
{
    controller_->setBorderWidth(0);
    controller_->setOptions(WindowController::Dragging);
    EXPECT_TRUE(send(QEvent::MouseButtonPress, {101, 101}));
    EXPECT_TRUE(send(QEvent::MouseMove, {131, 121}));
    EXPECT_TRUE(send(QEvent::MouseMove, {141, 141}));
    send(QEvent::MouseButtonRelease, {141, 141}, Qt::NoButton);
    EXPECT_EQ(window_->geometry(), QRect(140, 140, 400, 300));
    EXPECT_FALSE(send(QEvent::MouseMove, {200, 200}, Qt::NoButton)) << "the move ends with the release";
    EXPECT_EQ(window_->pos(), QPoint(140, 140));

    // a detached window that needs the mouse itself moves without eating its events
    controller_->setOptions(WindowController::Dragging | WindowController::RequireMouseEvents);
    EXPECT_FALSE(send(QEvent::MouseButtonPress, {200, 200}));
    EXPECT_FALSE(send(QEvent::MouseMove, {210, 200}));
    EXPECT_EQ(window_->pos(), QPoint(150, 140));
}

TEST_F(WindowControllerTest, onDemandResizeWithRubberBand)
{
    controller_->setOptions(WindowController::Resizing | WindowController::RubberBand);
    controller_->setResizeMode(WindowController::OnDemandResize);
    send(QEvent::MouseButtonPress, {499, 399});
    send(QEvent::MouseMove, {559, 449});
    EXPECT_EQ(window_->geometry(), QRect(100, 100, 400, 300)) << "the window waits for the release";
    send(QEvent::MouseButtonRelease, {559, 449}, Qt::NoButton);
    EXPECT_EQ(window_->geometry(), QRect(100, 100, 460, 350));
}

TEST_F(WindowControllerTest, propertiesSignalOnlyChanges)
{
    int enabled = 0, border = 0, options = 0;
    QObject::connect(controller_.get(), &WindowController::enabledChanged, [&] { ++enabled; });
    QObject::connect(controller_.get(), &WindowController::borderWidthChanged, [&] { ++border; });
    QObject::connect(controller_.get(), &WindowController::optionsChanged, [&] { ++options; });
    controller_->setEnabled(true);
    controller_->setBorderWidth(5);
    controller_->setOptions(WindowController::Resizing);
    EXPECT_EQ(enabled + border + options, 0);
    controller_->setEnabled(false);
    controller_->setBorderWidth(17);
    controller_->setOptions(WindowController::Dragging);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(border, 1);
    EXPECT_EQ(options, 1);

    // disabled: the border no longer resizes
    controller_->setOptions(WindowController::Resizing);
    drag({499, 250}, {549, 250});
    EXPECT_EQ(window_->size(), QSize(400, 300));
}
