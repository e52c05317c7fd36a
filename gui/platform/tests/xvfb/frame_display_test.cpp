// The main window's frame on a real X display, driven with xdotool: once with openbox (the window
// manager moves, resizes, maximises and closes) and once without any (our own fallbacks do). Each
// test says which of the two it needs and skips on the other.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "gui/main_window/MainWindow.h"
#include "gui/main_window/NativeEventFilter.h"
#include "gui/main_window/TitleWidgetEventFilter.h"
#include "gui/main_window/tests/sign_in_fixture.h"
#include "gui/platform/x11_window.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace frame_display_testing
{
    // A shown, active main window at a known place, and xdotool to drive the pointer and keys.
    class FrameDisplayTest : public gui_testing::SignInTest
    {
    protected:
        void SetUp() override
        {
            SignInTest::SetUp();
            ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
            withWindowManager_ = platform::x11::window_manager_running();
            window_ = std::make_unique<Ui::MainWindow>(nullptr, true, false);
            window_->setGeometry(100, 100, 900, 600);
            window_->show();
            // a generous limit: a loaded machine is slow to map the window
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), 20000));
            // without a window manager the focus is ours to take
            if (withWindowManager_)
                xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window_->winId())});
            else
                window_->activateWindow();
            ASSERT_TRUE(testing_support::wait_until([this] { return window_->isActiveWindow(); }));
            settle();
            place_ = window_->geometry();
        }
        void TearDown() override
        {
            Ui::MainWindow::setScreenStateForTests({});
            window_.reset();
            SignInTest::TearDown();
        }

        // Runs xdotool while the event loop goes on, then lets the window see what it did.
        void xdo(const QStringList& _args)
        {
            QProcess p;
            p.start(QStringLiteral("xdotool"), _args);
            ASSERT_TRUE(p.waitForStarted()) << "xdotool";
            EXPECT_TRUE(testing_support::wait_until([&p] { return p.state() == QProcess::NotRunning; }));
            EXPECT_EQ(p.exitCode(), 0) << _args.join(QLatin1Char(' ')).toStdString() << p.readAllStandardError().toStdString();
            settle();
        }
        void settle() { QTest::qWait(150); }
        void pointerTo(const QPoint& _p) { xdo({QStringLiteral("mousemove"), QString::number(_p.x()), QString::number(_p.y())}); }
        // Press, move in steps, release: the way a hand drags.
        void drag(const QPoint& _from, const QPoint& _to)
        {
            pointerTo(_from);
            xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
            for (int i = 1; i <= 6; ++i)
                pointerTo(_from + (_to - _from) * i / 6);
            xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
        }
        QPoint caption() const { return window_->geometry().topLeft() + QPoint(window_->width() / 2, Utils::scaleValue(14)); }
        QRect workArea() const { return window_->screen()->availableGeometry(); }
        bool hasState(const char* _atom) const
        {
            const auto states = platform::x11::net_wm_state(window_->windowHandle());
            return std::find(states.begin(), states.end(), QByteArray(_atom)) != states.end();
        }
        void shoot(const QString& _name)
        {
            const QString dir = qEnvironmentVariable("PALVEX_SCREENSHOT_DIR", QStringLiteral("screenshots"));
            QDir().mkpath(dir);
            const auto shot = window_->screen()->grabWindow(0);
            EXPECT_TRUE(shot.save(QStringLiteral("%1/frame_%2.png").arg(dir, _name)));
        }
        const char* wm() const { return withWindowManager_ ? "openbox" : "no_wm"; }

        std::unique_ptr<Ui::MainWindow> window_;
        QRect place_;
        bool withWindowManager_ = false;
    };
} // namespace frame_display_testing

using frame_display_testing::FrameDisplayTest;

TEST_F(FrameDisplayTest, titleBarDragMovesTheWindow)
{
    QSignalSpy ownMoves(window_->titleFilter(), &Ui::TitleWidgetEventFilter::moveRequest);
    const QPoint by(180, 120);
    drag(caption(), caption() + by);
    ASSERT_TRUE(testing_support::wait_until([this] { return window_->pos() != place_.topLeft(); })) << wm();
    settle();
    const auto moved = window_->pos() - place_.topLeft();
    if (withWindowManager_)
    {
        EXPECT_EQ(ownMoves.count(), 0) << "the window manager moves the window";
        EXPECT_NEAR(moved.x(), by.x(), 2);
        EXPECT_NEAR(moved.y(), by.y(), 2);
    }
    else
    {
        EXPECT_GT(ownMoves.count(), 0) << "no window manager: the title bar's own move";
        EXPECT_EQ(moved, by);
    }
    EXPECT_EQ(window_->size(), place_.size());
    shoot(QStringLiteral("moved_%1").arg(wm()));

    // a drag on the page moves nothing
    const auto before = window_->pos();
    drag(window_->geometry().center(), window_->geometry().center() + QPoint(50, 50));
    EXPECT_EQ(window_->pos(), before);
}

TEST_F(FrameDisplayTest, bordersResizeTheWindow)
{
    const auto g = window_->geometry();
    drag(QPoint(g.right() - 1, g.center().y()), QPoint(g.right() + 79, g.center().y()));
    ASSERT_TRUE(testing_support::wait_until([this, g] { return window_->width() > g.width(); })) << wm();
    settle();
    EXPECT_NEAR(window_->width(), g.width() + 80, 2 * QApplication::startDragDistance());
    EXPECT_EQ(window_->geometry().left(), g.left());

    const auto h = window_->geometry();
    drag(QPoint(h.center().x(), h.bottom() - 1), QPoint(h.center().x(), h.bottom() - 61));
    ASSERT_TRUE(testing_support::wait_until([this, h] { return window_->height() < h.height(); })) << wm();
    settle();
    EXPECT_NEAR(window_->height(), h.height() - 60, 2 * QApplication::startDragDistance());
    EXPECT_EQ(window_->geometry().top(), h.top());
}

TEST_F(FrameDisplayTest, captionDoubleClickMaximisesToTheWorkArea)
{
    pointerTo(caption());
    xdo({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("60"),
         QStringLiteral("1")});
    ASSERT_TRUE(testing_support::wait_until([this] { return window_->isMaximizedByUs() && window_->geometry() == workArea(); }))
        << wm() << " " << window_->isMaximizedByUs();
    EXPECT_TRUE(Ui::getGuiSettings()->getBoolValue("window_maximized", false));
    if (withWindowManager_)
    {
        EXPECT_TRUE(hasState("_NET_WM_STATE_MAXIMIZED_VERT"));
    }

    if (!withWindowManager_)
    {
        // a panel takes the top of the screen: the maximised window keeps to what is left
        auto smaller = workArea().adjusted(0, 40, 0, 0);
        Ui::MainWindow::setScreenStateForTests(
            [smaller, full = window_->screen()->geometry()]
            {
                Ui::MainWindow::ScreenState s;
                s.screens.push_back({full, smaller});
                s.currentAvailable = smaller;
                s.primaryAvailableVirtual = smaller;
                return s;
            });
        Q_EMIT window_->screen()->availableGeometryChanged(smaller);
        EXPECT_TRUE(testing_support::wait_until([this, smaller] { return window_->geometry() == smaller; }));
        // and the panel goes away again
        Ui::MainWindow::setScreenStateForTests({});
        Q_EMIT window_->screen()->availableGeometryChanged(workArea());
        EXPECT_TRUE(testing_support::wait_until([this] { return window_->geometry() == workArea(); }));
    }

    pointerTo(caption());
    xdo({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("60"),
         QStringLiteral("1")});
    EXPECT_TRUE(testing_support::wait_until([this] { return !window_->isMaximizedByUs() && window_->geometry() == place_; }))
        << wm() << " restored where it was";
}

TEST_F(FrameDisplayTest, windowManagerCloseMinimisesAndNeverQuits)
{
    if (!withWindowManager_)
        GTEST_SKIP() << "the close comes from a window manager";
    QSignalSpy quit(qApp, &QCoreApplication::aboutToQuit);
    QSignalSpy closed(window_.get(), &Ui::MainWindow::windowClose);
    // openbox's default key bindings close the active window with Alt+F4: the window must be the
    // active one first, which takes a while on a loaded machine
    xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window_->winId())});
    ASSERT_TRUE(testing_support::wait_until([this] { return window_->isActiveWindow(); }));
    // a key the window manager takes while it still moves the focus is lost: press it again now and then
    xdo({QStringLiteral("key"), QStringLiteral("alt+F4")});
    EXPECT_TRUE(testing_support::wait_until(
        [this] { return window_->isMinimized(); },
        [this]
        {
            xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window_->winId())});
            xdo({QStringLiteral("key"), QStringLiteral("alt+F4")});
        },
        3000))
        << "no tray: minimised";
    EXPECT_TRUE(hasState("_NET_WM_STATE_HIDDEN"));
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(quit.count(), 0);

    QSignalSpy unhidden(window_.get(), &Ui::MainWindow::windowUnhiddenFromTray);
    xdo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window_->winId())});
    EXPECT_TRUE(testing_support::wait_until([this] { return !window_->isMinimized() && window_->isActiveWindow(); }));
    EXPECT_TRUE(testing_support::wait_until([&unhidden] { return unhidden.count() == 1; })) << "shown again: unhidden";
}

TEST_F(FrameDisplayTest, taskbarButtonComesAndGoes)
{
    if (!withWindowManager_)
        GTEST_SKIP() << "the window manager applies the client message";
    EXPECT_FALSE(hasState("_NET_WM_STATE_SKIP_TASKBAR"));
    window_->showIconInTaskbar(false);
    EXPECT_TRUE(testing_support::wait_until([this] { return hasState("_NET_WM_STATE_SKIP_TASKBAR"); }));
    EXPECT_FALSE(window_->nativeEventFilter()->isOnTaskbar());
    window_->showIconInTaskbar(true);
    EXPECT_TRUE(testing_support::wait_until([this] { return !hasState("_NET_WM_STATE_SKIP_TASKBAR"); }));

    // set while hidden, the state is there when the window comes back
    window_->showIconInTaskbar(false);
    window_->hide();
    settle();
    window_->show();
    EXPECT_TRUE(testing_support::wait_until([this] { return window_->isVisible() && hasState("_NET_WM_STATE_SKIP_TASKBAR"); }));
    window_->showIconInTaskbar(true);
}

TEST_F(FrameDisplayTest, windowMenuMoveGoesToTheWindowManager)
{
    if (!withWindowManager_)
        GTEST_SKIP() << "the offscreen tests cover the pointer move of our own";
    pointerTo(window_->geometry().center());
    window_->nativeEventFilter()->startMenuMove();
    EXPECT_FALSE(window_->nativeEventFilter()->isMenuDragging()) << "the window manager's keyboard move";
    settle();
    // openbox moves by the arrow keys and ends with Return
    xdo({QStringLiteral("key"), QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("Return")});
    EXPECT_TRUE(testing_support::wait_until([this] { return window_->pos() != place_.topLeft(); }));
    EXPECT_EQ(window_->size(), place_.size());
}
