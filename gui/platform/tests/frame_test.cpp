// The main window's frame without a window manager (offscreen): hit testing, the fallbacks that
// move and resize it, maximising onto the work area, the window manager's close and unhiding.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include "gui/main_window/MainWindow.h"
#include "gui/main_window/NativeEventFilter.h"
#include "gui/main_window/TitleWidgetEventFilter.h"
#include "gui/main_window/tests/sign_in_fixture.h"
#include "gui/platform/x11_window.h"
#include "gui/utils/utils.h"

using Area = Ui::NativeEventFilter::HitArea;

namespace frame_testing
{
    // the offscreen display maximises by itself onto its screen, like a window manager
    const QRect kScreen(0, 0, 800, 600);
    const QRect kWork(0, 0, 800, 600);
    const QRect kPlace(100, 100, 900, 620); // right 999, bottom 719; larger than the screen is fine

    Ui::MainWindow::ScreenState screenWith(const QRect& _available)
    {
        Ui::MainWindow::ScreenState s;
        s.screens.push_back({kScreen, _available});
        s.currentAvailable = _available;
        s.primaryAvailableVirtual = _available;
        return s;
    }

    // A shown main window at a known place.
    class FrameTest : public gui_testing::SignInTest
    {
    protected:
        void SetUp() override
        {
            SignInTest::SetUp();
            setWork(kWork);
            window_ = std::make_unique<Ui::MainWindow>(nullptr, true, false);
            window_->setGeometry(kPlace);
            window_->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), 20000));
            ASSERT_EQ(window_->geometry(), kPlace);
            filter_ = window_->nativeEventFilter();
            ASSERT_NE(filter_, nullptr);
        }
        void TearDown() override
        {
            window_.reset();
            Ui::MainWindow::setScreenStateForTests({});
            SignInTest::TearDown();
        }

        void setWork(const QRect& _work)
        {
            Ui::MainWindow::setScreenStateForTests([_work] { return screenWith(_work); });
        }

        // A mouse event as the display delivers it: to the native window, in its coordinates.
        void send(QEvent::Type _type, const QPoint& _global, Qt::MouseButtons _buttons = Qt::LeftButton)
        {
            const auto button = _type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const auto local = _global - window_->geometry().topLeft();
            QMouseEvent e(_type, local, _global, button, _buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(window_->windowHandle(), &e);
        }
        void drag(const QPoint& _from, const QPoint& _to, int _steps = 4)
        {
            send(QEvent::MouseButtonPress, _from);
            for (int i = 1; i <= _steps; ++i)
                send(QEvent::MouseMove, _from + (_to - _from) * i / _steps);
            send(QEvent::MouseButtonRelease, _to, Qt::NoButton);
        }
        void key(int _key)
        {
            QKeyEvent e(QEvent::KeyPress, _key, Qt::NoModifier);
            QCoreApplication::sendEvent(window_->windowHandle(), &e);
        }
        QPoint centreOf(const char* _name) const
        {
            auto w = named(window_.get(), _name);
            return w->mapToGlobal(w->rect().center());
        }
        QPoint caption() const { return window_->geometry().topLeft() + QPoint(450, Utils::scaleValue(14)); }
        void settle()
        {
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
        }

        std::unique_ptr<Ui::MainWindow> window_;
        Ui::NativeEventFilter* filter_ = nullptr;
    };
} // namespace frame_testing

using frame_testing::FrameTest;
using frame_testing::kPlace;
using frame_testing::kWork;

TEST_F(FrameTest, hitTest)
{
    const int b = Utils::scaleValue(5);
    const struct
    {
        const char* what;
        QPoint at;
        Area area;
    } cases[] = {
        {"top-left corner", {100, 100}, Area::TopLeft},
        {"top-left, border deep", {100 + b, 100 + b}, Area::TopLeft},
        {"top-right corner", {999, 100}, Area::TopRight},
        {"bottom-left corner", {100, 719}, Area::BottomLeft},
        {"bottom-right corner", {999, 719}, Area::BottomRight},
        {"left edge", {100, 400}, Area::Left},
        {"left edge, border deep", {100 + b, 400}, Area::Left},
        {"right edge", {999 - b, 400}, Area::Right},
        {"top edge", {500, 100}, Area::Top},
        {"top edge, on a title button", {centreOf("AS MainWindow maximizeButton").x(), 100}, Area::Top},
        {"bottom edge", {500, 719}, Area::Bottom},
        {"title bar", {550, 100 + Utils::scaleValue(14)}, Area::Caption},
        {"title text", centreOf("AS MainWindow title"), Area::Caption},
        {"just inside the border", {100 + b + 1, 100 + b + 1}, Area::Client}, // the logo's margin
        {"logo", centreOf("AS MainWindow logo"), Area::Client},
        {"minimise button", centreOf("AS MainWindow hideButton"), Area::Client},
        {"maximise button", centreOf("AS MainWindow maximizeButton"), Area::Client},
        {"close button", centreOf("AS MainWindow closeButton"), Area::Client},
        {"page", {550, 400}, Area::Client},
        {"page below the title", {550, 100 + Utils::scaleValue(28) + 1}, Area::Client},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filter_->hitTest(c.at), c.area) << c.what;
    EXPECT_EQ(Ui::NativeEventFilter::edgesOf(Area::BottomLeft), Qt::BottomEdge | Qt::LeftEdge);
    EXPECT_EQ(Ui::NativeEventFilter::edgesOf(Area::Caption), Qt::Edges());
}

TEST_F(FrameTest, captionDragMovesTheWindowByItself)
{
    QSignalSpy moves(window_->titleFilter(), &Ui::TitleWidgetEventFilter::moveRequest);
    const auto from = caption();
    drag(from, from + QPoint(60, 40));
    EXPECT_GT(moves.count(), 0) << "no window manager: the title bar's own move";
    EXPECT_EQ(window_->geometry(), kPlace.translated(60, 40));

    // the page is no handle
    drag({600, 500}, {700, 550});
    EXPECT_EQ(window_->geometry(), kPlace.translated(60, 40));
}

TEST_F(FrameTest, bordersResizeTheWindowByThemselves)
{
    drag({999, 400}, {1049, 400});
    EXPECT_EQ(window_->geometry(), QRect(100, 100, 950, 620));
    drag({500, 719}, {500, 679});
    EXPECT_EQ(window_->geometry(), QRect(100, 100, 950, 580));

    // past the minimum width the left side stays where it was
    window_->setMinimumWidth(448);
    drag({100, 400}, {900, 400}, 1);
    EXPECT_EQ(window_->geometry(), QRect(100, 100, 950, 580));
}

TEST_F(FrameTest, captionDoubleClickMaximisesOntoTheWorkArea)
{
    send(QEvent::MouseButtonDblClick, caption());
    settle();
    EXPECT_TRUE(window_->isMaximizedByUs());
    EXPECT_TRUE(Ui::getGuiSettings()->getBoolValue("window_maximized", false));
    EXPECT_EQ(window_->geometry(), kWork);
    EXPECT_EQ(stats(3001).size(), 1u);

    // a maximised window does not resize by its borders
    drag({1, 400}, {200, 400});
    EXPECT_EQ(window_->geometry(), kWork);

    send(QEvent::MouseButtonDblClick, window_->geometry().topLeft() + QPoint(450, Utils::scaleValue(14)));
    settle();
    EXPECT_FALSE(window_->isMaximizedByUs());
    EXPECT_EQ(window_->geometry(), kPlace) << "restored where it was";

    // a double-click on the logo or a button is theirs
    send(QEvent::MouseButtonDblClick, centreOf("AS MainWindow hideButton"));
    settle();
    EXPECT_FALSE(window_->isMaximizedByUs());
}

TEST_F(FrameTest, windowManagerStateChangesReachTheFlag)
{
    // a window manager's own maximise (a keyboard binding, say) and restore
    window_->setWindowState(Qt::WindowMaximized);
    settle();
    EXPECT_TRUE(window_->isMaximizedByUs());
    EXPECT_TRUE(Ui::getGuiSettings()->getBoolValue("window_maximized", false));
    EXPECT_EQ(window_->geometry(), kWork);
    window_->setWindowState(Qt::WindowNoState);
    settle();
    EXPECT_FALSE(window_->isMaximizedByUs());
    EXPECT_FALSE(Ui::getGuiSettings()->getBoolValue("window_maximized", true));
    EXPECT_EQ(window_->geometry(), kPlace);
}

TEST_F(FrameTest, windowManagerCloseMinimisesAndNeverQuits)
{
    QSignalSpy quit(qApp, &QCoreApplication::aboutToQuit);
    QSignalSpy closed(window_.get(), &Ui::MainWindow::windowClose);
    QCloseEvent byWindowManager;
    QSpontaneKeyEvent::setSpontaneous(&byWindowManager);
    qApp->notify(window_.get(), &byWindowManager);
    settle();
    EXPECT_FALSE(byWindowManager.isAccepted());
    EXPECT_TRUE(window_->isMinimized()) << "no tray: minimised, never stranded";
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(quit.count(), 0);

    // the program's own close goes through
    window_->showNormal();
    EXPECT_TRUE(window_->close());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(FrameTest, showingAgainUnhides)
{
    QSignalSpy unhidden(window_.get(), &Ui::MainWindow::windowUnhiddenFromTray);
    settle();
    EXPECT_EQ(unhidden.count(), 0) << "the first show is no unhide";
    window_->minimize();
    settle();
    EXPECT_EQ(unhidden.count(), 0);
    window_->showNormal();
    settle();
    EXPECT_EQ(unhidden.count(), 1);

    window_->hide();
    window_->show();
    settle();
    EXPECT_EQ(unhidden.count(), 2);

    // shown minimised (a start at sign-in): back only when restored
    window_->hide();
    window_->showMinimized();
    settle();
    EXPECT_EQ(unhidden.count(), 2);
    EXPECT_TRUE(window_->isMinimized());
    window_->showNormal();
    settle();
    EXPECT_EQ(unhidden.count(), 3);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_FALSE(window_->isMinimized());
}

TEST_F(FrameTest, windowMenuMovesAndSizesByThePointer)
{
    window_->titleFilter()->showSystemMenu(300, 200);
    auto menu = window_->lastSystemMenu();
    ASSERT_NE(menu, nullptr);
    QAction* move = nullptr;
    QStringList enabled;
    for (auto a : menu->actions())
    {
        if (a->text() == QLatin1String("Move"))
            move = a;
        if (!a->isSeparator() && a->isEnabled())
            enabled.push_back(a->text());
    }
    EXPECT_EQ(enabled, (QStringList{"Move", "Size", "Minimize", "Maximize", "Close"}));
    ASSERT_NE(move, nullptr);
    menu->close();

    QCursor::setPos(500, 300);
    move->trigger();
    EXPECT_TRUE(filter_->isMenuDragging());
    send(QEvent::MouseMove, {540, 330}, Qt::NoButton);
    send(QEvent::MouseMove, {560, 340}, Qt::NoButton);
    EXPECT_EQ(window_->geometry(), kPlace.translated(60, 40));
    send(QEvent::MouseButtonPress, {560, 340});
    EXPECT_FALSE(filter_->isMenuDragging()) << "a click puts it down";
    send(QEvent::MouseMove, {600, 400}, Qt::NoButton);
    EXPECT_EQ(window_->geometry(), kPlace.translated(60, 40));

    QCursor::setPos(500, 300);
    filter_->startMenuResize();
    send(QEvent::MouseMove, {550, 320}, Qt::NoButton);
    EXPECT_EQ(window_->size(), kPlace.size() + QSize(50, 20));
    send(QEvent::MouseMove, {-500, 300}, Qt::NoButton);
    EXPECT_EQ(window_->size(), QSize(window_->minimumWidth(), kPlace.height()));
    key(Qt::Key_Escape);
    EXPECT_FALSE(filter_->isMenuDragging());
    EXPECT_EQ(window_->geometry(), kPlace.translated(60, 40)) << "Escape puts it back";

    // a maximised window neither moves nor sizes from the menu
    window_->showMaximizedWindow();
    filter_->startMenuMove();
    EXPECT_FALSE(filter_->isMenuDragging());
}

TEST(WorkArea, ofAPointAndOfAWindow)
{
    using platform::x11::screen_area;
    // a 1920 x 1080 screen with a 40 pixels panel below and a lower 1280 x 720 one beside it
    const std::vector<screen_area> screens{{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},
                                           {QRect(1920, 360, 1280, 720), QRect(1920, 360, 1280, 720)}};
    const struct
    {
        const char* what;
        QPoint point;
        std::optional<QRect> want;
    } points[] = {
        {"first screen", {10, 1070}, QRect(0, 0, 1920, 1040)},
        {"second screen", {1920, 400}, QRect(1920, 360, 1280, 720)},
        {"gap above the lower screen", {2000, 100}, std::nullopt},
    };
    for (const auto& c : points)
        EXPECT_EQ(platform::x11::work_area_at(c.point, screens), c.want) << c.what;

    const struct
    {
        const char* what;
        QRect window;
        std::optional<QRect> want;
    } windows[] = {
        {"mostly on the first", QRect(1000, 500, 1000, 500), QRect(0, 0, 1920, 1040)},
        {"mostly on the second", QRect(1800, 500, 1000, 500), QRect(1920, 360, 1280, 720)},
        {"off every screen", QRect(4000, 0, 100, 100), std::nullopt},
    };
    for (const auto& c : windows)
        EXPECT_EQ(platform::x11::work_area_of(c.window, screens), c.want) << c.what;
}

TEST(X11Layer, inertOffTheDisplay)
{
    QWindow window;
    EXPECT_FALSE(platform::x11::window_manager_running());
    EXPECT_FALSE(platform::x11::compositing_manager_running());
    EXPECT_FALSE(platform::x11::start_keyboard_move(&window));
    EXPECT_FALSE(platform::x11::start_system_move(&window, QPoint(1, 1)));
    platform::x11::set_skip_taskbar(&window, true);
    EXPECT_TRUE(platform::x11::net_wm_state(&window).empty());
}
