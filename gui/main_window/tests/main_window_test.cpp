#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "gui/controls/GeneralDialog.h"
#include "gui/main_window/AppsPage.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/OldVersionsForbiddenWidget.h"
#include "gui/main_window/TitleWidgetEventFilter.h"
#include "gui/main_window/tests/sign_in_fixture.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/utils.h"

using gui_testing::SignInTest;
using Screens = Ui::MainWindow::ScreenState;

namespace
{
    class MainWindowTest : public SignInTest
    {
    protected:
        void TearDown() override
        {
            Ui::MainWindow::setScreenStateForTests({});
            SignInTest::TearDown();
        }

        QString currentName(Ui::MainWindow& _w) const
        {
            return _w.currentPage() ? _w.currentPage()->property("automationName").toString() : QString();
        }
        Ui::TitleBarButton* titleButton(Ui::MainWindow& _w, const char* _name) const
        {
            return qobject_cast<Ui::TitleBarButton*>(named(&_w, _name));
        }
    };

    Screens oneScreen(const QRect& _available, const QRect& _geometry = {})
    {
        Screens s;
        s.screens.push_back({_geometry.isNull() ? _available : _geometry, _available});
        s.currentAvailable = _available;
        s.primaryAvailableVirtual = _available;
        return s;
    }
} // namespace

TEST_F(MainWindowTest, firstPage)
{
    const struct
    {
        bool validLogin;
        bool keep;
        QString page;
    } cases[] = {
        {true, true, QStringLiteral("AS AppsPage")},
        {true, false, QStringLiteral("AS LoginPage")},
        {false, true, QStringLiteral("AS LoginPage")},
    };
    for (const auto& c : cases)
    {
        Ui::getGuiSettings()->setBoolValue(QStringLiteral("keep_logged_in"), c.keep);
        Ui::MainWindow window(nullptr, c.validLogin, false);
        EXPECT_EQ(currentName(window), c.page) << c.validLogin << c.keep;
    }
}

TEST_F(MainWindowTest, signInLeadsToTheAppsPageAndNeedLoginBack)
{
    Ui::MainWindow window(nullptr, false, false);
    auto login = window.getLoginPage();
    ASSERT_NE(login, nullptr);
    Q_EMIT login->loggedIn();
    EXPECT_EQ(currentName(window), QStringLiteral("AS AppsPage"));
    QPointer<Ui::AppsPage> apps = window.getAppsPage();
    ASSERT_TRUE(apps);

    Utils::InterConnector::instance().connectToDispatcher(dispatcher());
    deliver("auth_data", 0, {{"aimsid", "001.123:abc"}, {"tasks_aimsid", "t1"}});
    ASSERT_TRUE(Utils::InterConnector::instance().hasAuthParams());
    core_->clear_received();
    QSignalSpy authError(&Utils::InterConnector::instance(), &Utils::InterConnector::authError);
    deliver("need_login", 0, {{"is_auth_error", true}});
    EXPECT_EQ(currentName(window), QStringLiteral("AS LoginPage"));
    EXPECT_FALSE(Utils::InterConnector::instance().hasAuthParams()) << "the old session's ids are forgotten";
    EXPECT_EQ(window.getAppsPage(), nullptr);
    EXPECT_EQ(core_->received("unsubscribe/tasks_counter").size(), 1u);
    ASSERT_EQ(authError.count(), 1);
    EXPECT_EQ(authError.front().front().toInt(), 1);
    EXPECT_TRUE(testing_support::wait_until([&apps] { return apps.isNull(); })) << "the apps page is deleted";
    // the page shows the error of the auth-error signal
    flush();
    auto error = qobject_cast<QLabel*>(named(login, "AS LoginPage errorLabel"));
    EXPECT_FALSE(error->text().isEmpty());
}

TEST_F(MainWindowTest, loginPageWaitsForARunningDialog)
{
    Ui::MainWindow window(nullptr, true, false);
    window.show();
    auto dialog = new Ui::GeneralDialog(new QWidget(), &window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    bool checkedDuring = false;
    QTimer::singleShot(0,
                       [&]
                       {
                           window.showLoginPage(false);
                           checkedDuring = currentName(window) == QStringLiteral("AS AppsPage");
                           dialog->accept();
                       });
    dialog->execute();
    EXPECT_TRUE(checkedDuring) << "the switch waits for the next turn of the event loop";
    EXPECT_TRUE(testing_support::wait_until([&] { return currentName(window) == QStringLiteral("AS LoginPage"); }));
}

TEST_F(MainWindowTest, titleBar)
{
    Ui::MainWindow window(nullptr, true, false);
    window.show();
    EXPECT_EQ(named(&window, "AS MainWindow titleWidget")->height(), Utils::scaleValue(28));
    EXPECT_EQ(window.getTitleHeight(), Utils::scaleValue(28));
    for (auto name : {"AS MainWindow hideButton", "AS MainWindow maximizeButton", "AS MainWindow closeButton"})
    {
        auto b = titleButton(window, name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->size(), QSize(Utils::scaleValue(44), Utils::scaleValue(28))) << name;
    }
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.windowTitle(), qobject_cast<QLabel*>(named(&window, "AS MainWindow title"))->text());
    EXPECT_FALSE(window.windowTitle().isEmpty());

    auto maximize = titleButton(window, "AS MainWindow maximizeButton");
    EXPECT_EQ(maximize->defaultImage(), QStringLiteral(":/titlebar/expand_button"));
    core_->clear_received();
    maximize->click();
    EXPECT_TRUE(window.isMaximizedByUs());
    EXPECT_EQ(maximize->defaultImage(), QStringLiteral(":/titlebar/restore_button"));
    EXPECT_TRUE(Ui::getGuiSettings()->getBoolValue("window_maximized", false));
    maximize->click();
    EXPECT_FALSE(window.isMaximizedByUs());
    EXPECT_EQ(maximize->defaultImage(), QStringLiteral(":/titlebar/expand_button"));
    EXPECT_FALSE(Ui::getGuiSettings()->getBoolValue("window_maximized", true));
    EXPECT_EQ(stats(3001).size(), 2u);
}

TEST_F(MainWindowTest, closeNeverQuits)
{
    Ui::MainWindow window(nullptr, true, false);
    window.show();
    QSignalSpy quit(qApp, &QCoreApplication::aboutToQuit);
    QSignalSpy closed(&window, &Ui::MainWindow::windowClose);
    titleButton(window, "AS MainWindow closeButton")->click();
    Q_EMIT window.titleFilter()->logoDoubleClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(quit.count(), 0);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(window.isMinimized()) << "without a tray the window is minimised, never stranded";
}

TEST_F(MainWindowTest, windowMenuFromTheLogoAndTheTitle)
{
    Ui::MainWindow window(nullptr, true, false);
    window.resize(900, 600);
    window.show();
    auto title = named(&window, "AS MainWindow titleWidget");
    auto logo = named(&window, "AS MainWindow logo");
    const auto onLogo = logo->geometry().center();
    auto filter = window.titleFilter();

    // one click: the menu after the double-click interval
    QTest::mouseClick(title, Qt::LeftButton, {}, onLogo);
    EXPECT_TRUE(filter->isSystemMenuPending());
    EXPECT_EQ(window.lastSystemMenu(), nullptr);
    ASSERT_TRUE(testing_support::wait_until([&] { return window.lastSystemMenu() != nullptr; }));
    window.lastSystemMenu()->close();
    ASSERT_TRUE(testing_support::wait_until([&] { return window.lastSystemMenu() == nullptr; }));

    // a double click: no menu
    QSignalSpy logoDouble(filter, &Ui::TitleWidgetEventFilter::logoDoubleClick);
    QTest::mouseClick(title, Qt::LeftButton, {}, onLogo);
    QTest::mouseDClick(title, Qt::LeftButton, {}, onLogo);
    EXPECT_EQ(logoDouble.count(), 1);
    EXPECT_FALSE(filter->isSystemMenuPending());
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    EXPECT_EQ(window.lastSystemMenu(), nullptr);

    // a right click away from the buttons: the menu at once, with the maximised window's items
    window.showNormalWindow();
    window.showMaximizedWindow();
    QTest::mouseClick(title, Qt::RightButton, {}, QPoint(title->width() / 2, title->height() / 2));
    auto menu = window.lastSystemMenu();
    ASSERT_NE(menu, nullptr);
    QStringList enabled;
    for (auto a : menu->actions())
        if (!a->isSeparator() && a->isEnabled())
            enabled.push_back(a->text());
    EXPECT_EQ(enabled, (QStringList{"Restore", "Minimize", "Close"}));
    menu->close();
}

TEST_F(MainWindowTest, geometryRestore)
{
    const int s5 = Utils::scaleValue(5);
    const QRect hd(0, 0, 1920, 1080);
    const QRect small(0, 0, 1280, 720);
    const struct
    {
        const char* name;
        QRect stored;
        QRect storedDesktop;
        QRect storedAvailable;
        Screens screens;
        QSize wantSize;
    } cases[] = {
        {"first start", {}, {}, {}, oneScreen(hd), QSize(Utils::scaleValue(1000) + Utils::scaleValue(68), Utils::scaleValue(600))},
        {"same desktop", QRect(100, 80, 1200, 700), hd, hd, oneScreen(hd), QSize(1200, 700)},
        {"smaller desktop", QRect(200, 40, 1600, 1000), hd, hd, oneScreen(small), QSize(1066, 666)},
        {"screen gone", QRect(2000, 100, 1000, 600), QRect(1920, 0, 1920, 1080), QRect(0, 0, 3840, 1080), oneScreen(small),
         QSize(1000, 600)},
    };
    for (const auto& c : cases)
    {
        auto settings = Ui::getGuiSettings();
        settings->setRectValue(QStringLiteral("main_window_rect"), c.stored);
        settings->setRectValue(QStringLiteral("desktop_rect"), c.storedDesktop);
        settings->setRectValue(QStringLiteral("available_geometry"), c.storedAvailable);
        const auto screens = c.screens;
        Ui::MainWindow::setScreenStateForTests([screens] { return screens; });
        Ui::MainWindow window(nullptr, true, false);
        window.restoreWindowGeometry(true);
        const auto g = window.geometry();
        EXPECT_EQ(g.size(), c.wantSize) << c.name;
        if (c.stored.isNull() || c.storedAvailable != screens.primaryAvailableVirtual)
            EXPECT_EQ(g.center(), screens.currentAvailable.center()) << c.name << " is centred";
        else
            EXPECT_EQ(g.topLeft(), c.stored.topLeft()) << c.name;
        const auto a = screens.currentAvailable;
        EXPECT_EQ(window.minimumWindowHeight(), std::min(a.height() - s5, Utils::scaleValue(580)));
        EXPECT_EQ(window.minimumWindowWidth(), std::min(a.width() - 2 * s5, Utils::scaleValue(380) + Utils::scaleValue(68)));
    }
}

TEST(WindowGeometry, fit)
{
    const QRect bound(0, 0, 1000, 800);
    const QRect def(10, 10, 100, 100);
    const struct
    {
        QRect in;
        QRect want;
    } cases[] = {
        {QRect(100, 100, 300, 200), QRect(100, 100, 300, 200)}, {QRect(2000, 2000, 300, 200), def},
        {QRect(-50, 100, 300, 200), QRect(5, 100, 300, 200)},   {QRect(900, 700, 300, 200), QRect(695, 595, 300, 200)},
        {QRect(100, 100, 3000, 200), QRect(5, 100, 990, 200)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ui::WindowGeometry::fitWindowGeometry(c.in, bound, 5, 0, 5, 5, def), c.want) << c.in.x() << "," << c.in.y();
}

TEST_F(MainWindowTest, geometrySave)
{
    const QRect hd(0, 0, 1920, 1080);
    Ui::MainWindow::setScreenStateForTests([hd] { return oneScreen(hd); });
    Ui::MainWindow window(nullptr, true, false);
    window.initWindow(true);
    window.setGeometry(QRect(40, 50, 1100, 700));
    core_->clear_received();
    window.saveWindowGeometry();
    auto settings = Ui::getGuiSettings();
    EXPECT_EQ(settings->getRectValue("main_window_rect", {}), QRect(40, 50, 1100, 700));
    EXPECT_EQ(settings->getRectValue("desktop_rect", {}), hd);
    EXPECT_EQ(settings->getRectValue("available_geometry", {}), hd);
    EXPECT_FALSE(settings->getBoolValue("window_maximized", true));
    EXPECT_EQ(core_->received("settings/save").size(), 1u);

    window.showMaximizedWindow();
    settings->setRectValue(QStringLiteral("main_window_rect"), QRect(1, 1, 1, 1));
    window.saveWindowGeometry();
    EXPECT_TRUE(settings->getBoolValue("window_maximized", false));
    EXPECT_EQ(settings->getRectValue("main_window_rect", {}), QRect(1, 1, 1, 1)) << "a maximised window keeps its normal rectangle";
}

TEST_F(MainWindowTest, anUnsupportedVersionShowsOnlyTheStub)
{
    bool outdated = true;
    Ui::MainWindow::setOutdatedCheckForTests([&outdated] { return outdated; });
    {
        Ui::MainWindow window(nullptr, true, false);
        window.show();
        ASSERT_EQ(window.outdatedStub(), nullptr);
        window.showOldVersionsForbiddenPage(true);
        auto stub = window.outdatedStub();
        ASSERT_NE(stub, nullptr);
        EXPECT_TRUE(stub->isVisible());
        EXPECT_TRUE(stub->isBlockingApp());
        EXPECT_FALSE(window.isVisible()) << "a blocking stub stands in for the messenger";
        window.showOldVersionsForbiddenPage(true);
        EXPECT_EQ(window.outdatedStub(), stub) << "the same stub while it shows";

        // everything that would bring the messenger up brings the stub back instead
        stub->hide();
        window.activate();
        EXPECT_TRUE(stub->isVisible());
        EXPECT_FALSE(window.isVisible());
        stub->hide();
        QEvent activation(QEvent::ActivationChange);
        QCoreApplication::sendEvent(&window, &activation);
        EXPECT_TRUE(stub->isVisible());
        stub->hide();
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        EXPECT_TRUE(stub->isVisible()) << "so does an application state change";

        // supported again: a blocking stub leaves the front
        outdated = false;
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        EXPECT_FALSE(stub->isVisible());
        stub->show();
        QCoreApplication::sendEvent(&window, &activation);
        EXPECT_FALSE(stub->isVisible());
        window.activate();
        EXPECT_TRUE(window.isVisible());
    }
    Ui::MainWindow::setOutdatedCheckForTests({});
}
