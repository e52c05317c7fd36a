#include "gui/main_window/MainWindow.h"
#include "gui/main_window/OldVersionsForbiddenWidget.h"

#include "gui/controls/GeneralDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "common.shared/config/config.h"
#include "common.shared/gui/VirtualDesktopManager.h"
#include "common.shared/utils/testing.h"
#include "gui/controls/TextEditEx.h"
#include "gui/core_dispatcher.h"
#include "gui/fonts.h"
#include "gui/gui_settings.h"
#include "gui/main_window/AppsPage.h"
#include "gui/main_window/ConnectionStateWatcher.h"
#include "gui/main_window/LocalPIN.h"
#include "gui/main_window/LoginPage.h"
#include "gui/main_window/TermsPrivacyWidget.h"
#include "gui/my_info.h"
#include "gui/main_window/NativeEventFilter.h"
#include "gui/main_window/TitleWidgetEventFilter.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/mini_apps/MiniAppsContainer.h"
#include "gui/main_window/tray/TrayIcon.h"
#include "gui/statistics/PeriodicGuiMetrics.h"
#include "gui/utils/register/MailClientRegister.h"
#include "gui/voip/CallQualityStatsMgr.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/SelectionManager.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"
#include "gui/voip/VoipProxy.h"

namespace Ui
{
    namespace main_window_detail
    {
        std::function<MainWindow::ScreenState()>& screenSeam()
        {
            static std::function<MainWindow::ScreenState()> seam;
            return seam;
        }

        TitleBarButton* createTitleButton(QWidget* _parent, const QString& _icon, const QString& _name, Styling::StyleVariable _hover,
                                          Styling::StyleVariable _pressed)
        {
            auto b = new TitleBarButton(_parent, _icon);
            b->setBackgroundRoles(int(Styling::StyleVariable::BASE_BRIGHT_INVERSE), int(_hover), int(_pressed));
            b->setFixedSize(Utils::scaleValue(44), Utils::scaleValue(28));
            Testing::markForAutomation(b, _name);
            return b;
        }

        // a general dialog is running over the window
        bool modalDialogRuns()
        {
            return GeneralDialog::isActive();
        }
    } // namespace main_window_detail

    using namespace main_window_detail;

    namespace main_window_detail
    {
        std::function<bool()>& outdatedCheck()
        {
            static std::function<bool()> check;
            return check;
        }
    } // namespace main_window_detail

    bool isOutdatedVersion()
    {
        const auto& check = main_window_detail::outdatedCheck();
        return check && check();
    }

    void MainWindow::setOutdatedCheckForTests(std::function<bool()> _check)
    {
        main_window_detail::outdatedCheck() = std::move(_check);
    }

    void MainWindow::showOldVersionsForbiddenPage(bool _blockApp)
    {
        if (outdatedStub_ && outdatedStub_->isVisible() && outdatedStub_->isBlockingApp() == _blockApp)
            return;
        if (_blockApp)
            setVisible(false);
        if (!outdatedStub_ || outdatedStub_->isBlockingApp() != _blockApp)
            outdatedStub_ = std::make_unique<OldVersionsForbiddenWidget>(nullptr, _blockApp);
        outdatedStub_->setAutoFillBackground(true);
        auto palette = outdatedStub_->palette();
        palette.setColor(QPalette::Window, Styling::getColor(Styling::StyleVariable::BASE_GLOBALWHITE));
        outdatedStub_->setPalette(palette);
        if (maximized_)
            outdatedStub_->showMaximized();
        else
            outdatedStub_->show();
    }

    void MainWindow::showOutdatedStub()
    {
        if (!outdatedStub_ || outdatedStub_->isVisible())
            return;
        if (maximized_)
            outdatedStub_->showMaximized();
        else
            outdatedStub_->show();
    }

    void MainWindow::setScreenStateForTests(std::function<ScreenState()> _seam)
    {
        screenSeam() = std::move(_seam);
    }

    MainWindow::MainWindow(QApplication*, bool _hasValidLogin, bool _locked, const QString&)
    {
        setObjectName(QStringLiteral("MainWindow"));
        Testing::markForAutomation(this, QStringLiteral("AS MainWindow"));
        Utils::InterConnector::instance().setMainWindow(this);
        Utils::getSelectionManager();
        trayIcon_ = new TrayIcon(this);
        if (config::get().is_on(config::features::call_quality_stat))
            callQualityStatsMgr_ = new CallQualityStatsMgr(this);

        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        setLayoutDirection(Qt::LeftToRight);
        setAutoFillBackground(true);

        mainWidget_ = new QWidget(this);
        mainWidget_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        Testing::markForAutomation(mainWidget_, QStringLiteral("AS MainWindow mainWidget"));
        auto mainLayout = new QVBoxLayout(mainWidget_);
        mainLayout->setContentsMargins(0, 0, 0, 0);
        mainLayout->setSpacing(0);

        titleWidget_ = new QWidget(mainWidget_);
        titleWidget_->setAutoFillBackground(true);
        titleWidget_->setFixedHeight(Utils::scaleValue(28));
        titleWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        Testing::markForAutomation(titleWidget_, QStringLiteral("AS MainWindow titleWidget"));
        Utils::applyStyle(
            titleWidget_,
            QStringLiteral("QLabel#windowIcon{margin-top: 6dip;margin-bottom: 6dip;margin-left: 12dip;width: 16dip;height: 16dip;}"));
        titleLayout_ = new QHBoxLayout(titleWidget_);
        titleLayout_->setContentsMargins(0, 0, 0, 0);
        titleLayout_->setSpacing(0);

        logo_ = new QLabel(titleWidget_);
        logo_->setObjectName(QStringLiteral("windowIcon"));
        logo_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        logo_->setFocusPolicy(Qt::NoFocus);
        logo_->setAttribute(Qt::WA_TransparentForMouseEvents);
        logo_->setPixmap(Utils::renderSvgScaled(QStringLiteral(":/logo/logo_16"), QSize(16, 16)));
        Testing::markForAutomation(logo_, QStringLiteral("AS MainWindow logo"));
        titleLayout_->addWidget(logo_);

        title_ = new QLabel(titleWidget_);
        title_->setFocusPolicy(Qt::NoFocus);
        title_->setAttribute(Qt::WA_TransparentForMouseEvents);
        title_->setMouseTracking(true);
        title_->setContentsMargins(Utils::scaleValue(8), 0, 0, 0);
        title_->setFont(Fonts::appFontScaledWithWeight(12, Fonts::FontWeight::SemiBold));
        Testing::markForAutomation(title_, QStringLiteral("AS MainWindow title"));
        titleLayout_->addWidget(title_);
        titleLayout_->addSpacerItem(new QSpacerItem(Utils::scaleValue(20), 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        titleLayout_->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

        using SV = Styling::StyleVariable;
        hideButton_ = createTitleButton(titleWidget_, QStringLiteral(":/titlebar/minimize_button"),
                                        QStringLiteral("AS MainWindow hideButton"), SV::BASE_BRIGHT_HOVER, SV::BASE_BRIGHT_ACTIVE);
        maximizeButton_ = createTitleButton(titleWidget_, QStringLiteral(":/titlebar/expand_button"),
                                            QStringLiteral("AS MainWindow maximizeButton"), SV::BASE_BRIGHT_HOVER, SV::BASE_BRIGHT_ACTIVE);
        closeButton_ = createTitleButton(titleWidget_, QStringLiteral(":/titlebar/close_button"),
                                         QStringLiteral("AS MainWindow closeButton"), SV::SECONDARY_ATTENTION, SV::SECONDARY_ATTENTION);
        closeButton_->setIconHoverRole(int(SV::TEXT_SOLID_PERMANENT));
        titleLayout_->addWidget(hideButton_);
        titleLayout_->addWidget(maximizeButton_);
        titleLayout_->addWidget(closeButton_);
        mainLayout->addWidget(titleWidget_);

        stack_ = new QStackedWidget(mainWidget_);
        Testing::markForAutomation(stack_, QStringLiteral("AS MainWindow stackedWidget"));
        mainLayout->addWidget(stack_);
        setCentralWidget(mainWidget_);
        onThemeChanged();

        auto font = QApplication::font();
        font.setStyleStrategy(QFont::PreferAntialias);
        QApplication::setFont(font);

        // the first page; locked: the passcode page over the apps page
        if (_locked)
        {
            // a lock flagged before the window existed shows now
            LocalPIN::instance()->setLocked(false);
            LocalPIN::instance()->lock();
        }
        else if (getGuiSettings()->getBoolValue("keep_logged_in", true) && _hasValidLogin)
            showAppsPage();
        else
            showLoginPage(false);

        titleFilter_ = new TitleWidgetEventFilter(this, logo_);
        titleFilter_->addIgnoredWidget(hideButton_);
        titleFilter_->addIgnoredWidget(maximizeButton_);
        titleFilter_->addIgnoredWidget(closeButton_);
        titleWidget_->installEventFilter(titleFilter_);
        connect(titleFilter_, &TitleWidgetEventFilter::logoDoubleClick, this, &MainWindow::hideWindow);
        // moved by its title bar even where no window manager moves it
        connect(titleFilter_, &TitleWidgetEventFilter::moveRequest, this, &MainWindow::moveRequest);

        setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowMaximizeButtonHint);

        connect(hideButton_, &QAbstractButton::clicked, this, &MainWindow::minimize);
        connect(maximizeButton_, &QAbstractButton::clicked, this, &MainWindow::maximize);
        connect(closeButton_, &QAbstractButton::clicked, this, &MainWindow::hideWindow);
        if (auto dispatcher = getDispatcher())
            connect(dispatcher, &core_dispatcher::needLogin, this, &MainWindow::showLoginPage, Qt::DirectConnection);
        connect(this, &MainWindow::needActivate, this, &MainWindow::activate);
        QTimer::singleShot(2000, this,
                           [this]
                           {
                               if (isOutdatedVersion())
                                   showOldVersionsForbiddenPage(true);
                           });
        VirtualDesktops::getVirtualDesktopManager();
        if (auto dispatcher = getDispatcher())
        {
            auto& voip = dispatcher->getVoipController();
            connect(&voip, &voip_proxy::VoipController::onVoipResetComplete, this, &MainWindow::onVoipResetComplete, Qt::QueuedConnection);
            if (callQualityStatsMgr_)
                connect(&voip, &voip_proxy::VoipController::onVoipCallEndedStat, callQualityStatsMgr_,
                        &CallQualityStatsMgr::onVoipCallEndedStat);
        }

        initFormatActions();
        disableFormatActions();
        connectionWatcher_ = new ConnectionStateWatcher(this);
        if (auto dispatcher = getDispatcher())
            connect(dispatcher, &core_dispatcher::connectionStateChanged, connectionWatcher_, &ConnectionStateWatcher::setState);
        connect(getGuiSettings(), &qt_gui_settings::changed, this,
                [this](const QString& _key)
                {
                    if (_key == QLatin1String("show_unreads_in_title"))
                        updateWindowTitle();
                });
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, this, &MainWindow::onThemeChanged,
                Qt::QueuedConnection);
        if (qApp)
        {
            connect(qApp, &QGuiApplication::screenAdded, this, &MainWindow::updateCurrentScreen);
            connect(qApp, &QGuiApplication::screenRemoved, this, &MainWindow::updateCurrentScreen);
            // the application's state changes reach the application, not its windows, here
            connect(qApp, &QGuiApplication::applicationStateChanged, this, &MainWindow::onApplicationStateChanged);
        }

        saveTimer_.setSingleShot(true);
        saveTimer_.setInterval(500);
        connect(&saveTimer_, &QTimer::timeout, this, &MainWindow::saveWindowGeometry);

        updateWindowTitle();
        setMouseTracking(true);
        nativeFilter_ = new NativeEventFilter(this);
        initUserActivity();
        initialising_ = false;
    }

    MainWindow::~MainWindow()
    {
        auto& hub = Utils::InterConnector::instance();
        if (hub.getMainWindow() == this)
            hub.setMainWindow(nullptr);
    }

    MainWindow::ScreenState MainWindow::screenState() const
    {
        if (screenSeam())
            return screenSeam()();
        ScreenState s;
        for (auto screen : QGuiApplication::screens())
            s.screens.push_back({screen->geometry(), screen->availableGeometry()});
        s.currentAvailable = screenAvailableGeometry();
        if (auto primary = QGuiApplication::primaryScreen())
            s.primaryAvailableVirtual = primary->availableVirtualGeometry();
        return s;
    }

    void MainWindow::initWindow(bool _show)
    {
        // every widget's mouse and keys pass the window first
        if (qApp)
            qApp->installEventFilter(this);
        restoreWindowGeometry(_show);
        if (qApp)
            connect(qApp, &QCoreApplication::aboutToQuit, this,
                    [this]
                    {
                        saveWindowGeometry();
                        getGuiSettings()->save();
                    });
        const bool maximized = getGuiSettings()->getBoolValue("window_maximized", false);
        if (_show)
        {
            if (maximized)
                showMaximizedWindow();
            else
                show();
        }
        else
        {
            showMinimized();
        }
        updateMaximizeButton(maximized_);
        statistics::getPeriodicGuiMetrics().onPoll();
    }

    void MainWindow::applyMinimumSize()
    {
        setMinimumSize(std::max(0, minimumWindowWidth()), std::max(0, minimumWindowHeight()));
    }

    int MainWindow::minimumWindowWidth() const
    {
        return WindowGeometry::minimumWindowWidth(screenState().currentAvailable, isOutdatedVersion());
    }

    int MainWindow::minimumWindowHeight() const
    {
        return WindowGeometry::minimumWindowHeight(screenState().currentAvailable);
    }

    void MainWindow::restoreWindowGeometry(bool)
    {
        const auto s = screenState();
        applyMinimumSize();
        auto settings = getGuiSettings();
        WindowGeometry::RestoreInput in;
        in.storedRect = settings->getRectValue("main_window_rect", QRect());
        in.storedAvailable = settings->getRectValue("available_geometry", QRect());
        in.storedDesktop = settings->getRectValue("desktop_rect", QRect());
        in.screens = s.screens;
        in.currentAvailable = s.currentAvailable;
        in.primaryAvailableVirtual = s.primaryAvailableVirtual;
        setGeometry(WindowGeometry::restoreWindowGeometry(in));
        geometryRestored_ = true;
    }

    QRect MainWindow::normalWindowGeometry() const
    {
        if (initialising_ || maximized_)
            return QRect();
        const auto g = isMaximized() || isMinimized() ? normalGeometry() : geometry();
        return g.isValid() ? g : QRect(geometry().topLeft(), size());
    }

    void MainWindow::saveWindowGeometry()
    {
        if (!getDispatcher() || !geometryRestored_)
            return;
        auto settings = getGuiSettings();
        if (maximized_)
        {
            settings->setBoolValue(QStringLiteral("window_maximized"), true);
        }
        else
        {
            const auto s = screenState();
            settings->setBoolValue(QStringLiteral("window_maximized"), false);
            settings->setRectValue(QStringLiteral("main_window_rect"), normalWindowGeometry());
            settings->setRectValue(QStringLiteral("desktop_rect"), s.currentAvailable);
            settings->setRectValue(QStringLiteral("available_geometry"), s.primaryAvailableVirtual);
        }
        settings->save();
    }

    QMenu* MainWindow::lastSystemMenu() const
    {
        return lastMenu_ && lastMenu_->isVisible() ? lastMenu_.data() : nullptr;
    }

    void MainWindow::systemMenuShown(QMenu* _menu)
    {
        lastMenu_ = _menu;
    }

    int MainWindow::getTitleHeight() const
    {
        return titleWidget_->height();
    }

    void MainWindow::updateTitleColor()
    {
        auto pal = title_->palette();
        pal.setColor(QPalette::WindowText, Styling::getParameters().getColor(Styling::StyleVariable::TEXT_SOLID));
        title_->setPalette(pal);
    }

    void MainWindow::onThemeChanged()
    {
        updateTitleColor();
        const auto params = Styling::getParameters();
        auto pal = palette();
        pal.setColor(QPalette::Window, params.getColor(Styling::StyleVariable::BASE_GLOBALWHITE));
        setPalette(pal);
        auto titlePal = titleWidget_->palette();
        titlePal.setColor(QPalette::Window, params.getAppTitlebarColor(false, false));
        titleWidget_->setPalette(titlePal);
        update();
    }

    void MainWindow::updateWindowTitle()
    {
        const auto title = config::get().translation(config::translations::app_title);
        const auto text = QCoreApplication::translate("title", title.data());
        title_->setText(text);
        setWindowTitle(text);
    }

    void MainWindow::updateMaximizeButton(bool _maximized)
    {
        maximizeButton_->setDefaultImage(_maximized ? QStringLiteral(":/titlebar/restore_button")
                                                    : QStringLiteral(":/titlebar/expand_button"));
    }

    void MainWindow::saveMaximizedState()
    {
        updateMaximizeButton(maximized_);
        getGuiSettings()->setBoolValue(QStringLiteral("window_maximized"), maximized_);
    }

    void MainWindow::maximize()
    {
        if (isOutdatedVersion())
            return;
        if (maximized_)
            showNormalWindow();
        else
            showMaximizedWindow();
        if (auto dispatcher = getDispatcher())
            dispatcher->sendStatsEvent(3001, {});
    }

    void MainWindow::showMaximizedWindow()
    {
        if (isOutdatedVersion())
        {
            if (outdatedStub_)
                outdatedStub_->showMaximized();
            return;
        }
        maximized_ = true;
        setWindowState(Qt::WindowMaximized);
        showMaximized();
        saveMaximizedState();
    }

    void MainWindow::showNormalWindow()
    {
        if (isOutdatedVersion())
            return;
        maximized_ = false;
        setWindowState(Qt::WindowNoState);
        showNormal();
        saveMaximizedState();
    }

    void MainWindow::minimize()
    {
        if (isOutdatedVersion())
            return;
        showMinimized();
        setWindowActive(false);
    }

    void MainWindow::moveRequest(QPoint _pos)
    {
        if (maximized_)
            maximize();
        else
            move(_pos);
    }

    void MainWindow::hideWindow()
    {
        // no tray to come back from: the window is minimised, never stranded
        minimize();
    }

    void MainWindow::unhideWindow()
    {
        Q_EMIT windowUnhiddenFromTray();
        activate();
        updateUserActivity();
    }

    void MainWindow::updateCurrentScreen()
    {
        auto native = windowHandle();
        if (!native)
            return;
        if (auto s = QGuiApplication::screenAt(geometry().center()))
            native->setScreen(s);
    }

    void MainWindow::activate()
    {
        if (isOutdatedVersion())
        {
            showOutdatedStub();
            return;
        }
        setVisible(true);
        if (maximized_)
            showMaximizedWindow();
        else if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    }

    void MainWindow::closePopups(int _a, int _b)
    {
        auto& hub = Utils::InterConnector::instance();
        Q_EMIT hub.closeAnyPopupMenu();
        Q_EMIT hub.closeAnyPopupWindow(Utils::CloseWindowInfo{_a, _b});
    }

    void MainWindow::setCurrentPage(QWidget* _page, bool _force)
    {
        if (stack_->indexOf(_page) < 0)
            stack_->addWidget(_page);
        // while locked only the passcode page comes to the front, and it stays until a switch
        // takes effect, so a refused switch never uncovers the messenger
        if (LocalPIN::instance()->locked() && !_force)
            return;
        stack_->setCurrentWidget(_page);
        removeLockPageUnless(_page);
        updateWindowTitle();
#ifdef PALVEX_TESTS
        // end-to-end runs follow the pages by their automation names
        qInfo().noquote() << QStringLiteral("main window page: %1").arg(_page->property("automationName").toString());
#endif
    }

    QWidget* MainWindow::currentPage() const
    {
        return stack_->currentWidget();
    }

    void MainWindow::showLoginPage(bool _isAuthError)
    {
        if (isOutdatedVersion())
            return;
        closePopups(0, 3);
        if (auto dispatcher = getDispatcher())
            dispatcher->postMessageToCore("unsubscribe/tasks_counter", nullptr);
        auto rest = [this, _isAuthError]
        {
            if (!loginPage_)
            {
                loginPage_ = new LoginPage(this);
                Testing::markForAutomation(loginPage_, QStringLiteral("AS LoginPage"));
                stack_->addWidget(loginPage_);
                connect(loginPage_, &LoginPage::loggedIn, this, &MainWindow::showAppsPage);
                if (callQualityStatsMgr_)
                    connect(loginPage_, &LoginPage::loggedIn, callQualityStatsMgr_, &CallQualityStatsMgr::reconnectToMyInfo);
            }
            setCurrentPage(loginPage_, false);
            if (_isAuthError)
                Q_EMIT Utils::InterConnector::instance().authError(1);
            resetAccountState();
        };
        if (modalDialogRuns())
            QTimer::singleShot(0, this, rest);
        else
            rest();
    }

    void MainWindow::resetAccountState()
    {
        if (appsPage_)
        {
            stack_->removeWidget(appsPage_);
            appsPage_->hide();
            appsPage_->deleteLater();
            appsPage_ = nullptr;
        }
        Logic::ResetContactListModel();
        resetMyInfo();
        // the session ids and the chat pages belong to the account that left
        Utils::InterConnector::instance().clearAuthParams();
        Utils::InterConnector::instance().clearPages();
        if (auto selection = Utils::getSelectionManager())
            selection->clear();
        Logic::ResetMiniAppsContainer();
        if (trayIcon_)
            trayIcon_->resetState();
    }

    void MainWindow::createAppsPage()
    {
        appsPage_ = new AppsPage(this);
        Testing::markForAutomation(appsPage_, QStringLiteral("AS AppsPage"));
        connect(Logic::getMiniAppsContainer(), &Logic::MiniAppsContainer::updateApps, this, &MainWindow::onMiniAppsUpdated,
                Qt::UniqueConnection);
        stack_->addWidget(appsPage_);
    }

    void MainWindow::showAppsPage()
    {
        connect(getMyInfo(), &my_info::needGDPR, this, &MainWindow::showGDPRPage, Qt::UniqueConnection);
        if (!appsPage_)
            createAppsPage();
        appsPage_->ensureMessengerPage();
        setCurrentPage(appsPage_, false);
    }

    void MainWindow::showGDPRPage()
    {
        closePopups(0, 4);
        auto rest = [this]
        {
            if (!gdprPage_)
            {
                TermsPrivacyWidget::Options options;
                options.reportAcceptance_ = true;
                options.textWidth_ = 340;
                gdprPage_ =
                    new TermsPrivacyWidget(TermsPrivacyWidget::consentTitle(), TermsPrivacyWidget::consentText(), QString(), options, this);
                gdprPage_->init();
                Testing::markForAutomation(gdprPage_, QStringLiteral("AS GDPR"));
                stack_->addWidget(gdprPage_);
                connect(gdprPage_, &TermsPrivacyWidget::agreementAccepted, this, &MainWindow::showAppsPage);
            }
            setCurrentPage(gdprPage_, false);
            if (auto dispatcher = getDispatcher())
                dispatcher->sendStatsEvent(52001, {});
        };
        if (modalDialogRuns())
            QTimer::singleShot(0, this, rest);
        else
            rest();
    }

    void MainWindow::showMessengerPage()
    {
        showAppsPage();
        appsPage_->showMessengerPage();
    }

    bool MainWindow::isAppsPageCurrent() const
    {
        return appsPage_ && stack_->currentWidget() == appsPage_;
    }

    MainPage* MainWindow::getMessengerPage() const
    {
        return appsPage_ ? appsPage_->getMessengerPage() : nullptr;
    }

    bool MainWindow::isMessengerPageCurrent() const
    {
        return isAppsPageCurrent() && appsPage_->isMessengerPageCurrent();
    }

    void MainWindow::onShowAddContactDialog(Utils::AddContactDialogs::Initiator _initiator)
    {
        showAddContactPrompt(_initiator);
    }

    void MainWindow::onMiniAppsUpdated()
    {
        auto apps = Logic::getMiniAppsContainer();
        if (auto dispatcher = getDispatcher())
        {
            const bool tasks = apps->isAppEnabled(Utils::MiniApps::getTasksId());
            dispatcher->postMessageToCore(tasks ? "subscribe/tasks_counter" : "unsubscribe/tasks_counter", nullptr);
            const bool mail = apps->isAppEnabled(Utils::MiniApps::getMailId());
            dispatcher->postMessageToCore(mail ? "subscribe/mails_counter" : "unsubscribe/mails_counter", nullptr);
        }
        Utils::MailClientRegister::instance()->registrate();
    }

    void MainWindow::exit()
    {
        Utils::InterConnector::instance().setExiting();
        exitRequested_ = true;
        if (auto dispatcher = getDispatcher())
            dispatcher->getVoipController().voipReset();
        else
            onVoipResetComplete();
    }

    void MainWindow::onVoipResetComplete()
    {
        // a reset for any other reason must not end the program
        if (exitRequested_)
            QCoreApplication::exit(0);
    }

    // No gallery widget exists yet: a request opens nothing, and none is ever open to refuse it.
    void MainWindow::openGallery(const Utils::GalleryData&) {}

    void MainWindow::openGallery(const QString&) {}

    void MainWindow::closeGallery()
    {
        if (gallery_)
            gallery_->close();
    }

    bool MainWindow::isGalleryVisible() const
    {
        return gallery_ && gallery_->isVisible();
    }

    void MainWindow::prepareForExit()
    {
        saveWindowGeometry();
        Utils::InterConnector::instance().setExiting();
        hide();
    }

    QRect MainWindow::screenAvailableGeometry() const
    {
        const auto s = screen();
        return s ? s->availableGeometry() : QRect();
    }

    QRect MainWindow::getScreenGeometry() const
    {
        const auto native = windowHandle();
        if (!native)
            return QRect();
        const auto s = QGuiApplication::screenAt(native->geometry().center());
        return s ? s->geometry() : QRect();
    }

    void MainWindow::resizeEvent(QResizeEvent* _event)
    {
        auto& hub = Utils::InterConnector::instance();
        Q_EMIT hub.mainWindowResized();
        Q_EMIT hub.closeAnyPopupMenu();
        Q_EMIT hub.closeAnyPopupWindow(Utils::CloseWindowInfo{0, 0});
        if (!maximized_)
            setContentsMargins(0, 0, 0, 0);
        if (!initialising_ && geometryRestored_ && !maximized_)
            saveTimer_.start();
        QMainWindow::resizeEvent(_event);
    }

    void MainWindow::moveEvent(QMoveEvent* _event)
    {
        if (!initialising_ && geometryRestored_ && !maximized_ && isVisible())
            saveTimer_.start();
        QMainWindow::moveEvent(_event);
    }

    void MainWindow::changeEvent(QEvent* _event)
    {
        if (_event->type() == QEvent::ActivationChange && isOutdatedVersion())
        {
            showOutdatedStub();
        }
        else if (_event->type() == QEvent::ActivationChange)
        {
            // a stub that blocked an earlier, unsupported version has no business in front any more
            if (outdatedStub_ && outdatedStub_->isBlockingApp())
                outdatedStub_->hide();
            Q_EMIT Utils::InterConnector::instance().activationChanged(isActiveWindow() && !isMinimized());
            setWindowActive(isActiveWindow() && !isMinimized());
        }
        QMainWindow::changeEvent(_event);
    }

    void MainWindow::onApplicationStateChanged()
    {
        if (isOutdatedVersion())
            showOutdatedStub();
        else if (outdatedStub_ && outdatedStub_->isBlockingApp())
            outdatedStub_->hide();
    }

    void MainWindow::hideEvent(QHideEvent* _event)
    {
        if (geometryRestored_)
            saveWindowGeometry();
        Q_EMIT windowHide();
        Q_EMIT Utils::InterConnector::instance().applicationDeactivated();
        QMainWindow::hideEvent(_event);
    }

    void MainWindow::showEvent(QShowEvent* _event)
    {
        QMainWindow::showEvent(_event);
        Q_EMIT Utils::InterConnector::instance().applicationActivated();
    }

    void MainWindow::closeEvent(QCloseEvent* _event)
    {
        Q_EMIT windowClose();
        Q_EMIT Utils::InterConnector::instance().applicationDeactivated();
        _event->accept();
    }

    void MainWindow::updateFormatActions()
    {
        for (const auto& [type, action] : formatActions_)
        {
            if (action)
                action->setEnabled(focusedTextEdit() && focusedTextEdit()->canApplyFormat(type, false));
        }
    }
} // namespace Ui
