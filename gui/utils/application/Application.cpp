#include "gui/cache/emoji/Emoji.h"
#include "gui/utils/application/Application.h"

#include <QAccessible>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmapCache>
#include <QScreen>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTimer>
#include <QWebEngineUrlScheme>

#include "common.shared/config/config.h"
#include "common.shared/utils/InstanceGuard.h"
#include "common.shared/utils/paths.h"
#include "gui.shared/local_peer/local_peer.h"
#include "gui/accessibility/AccessibleFactory.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/cache/LastseenContainer.h"
#include "gui/cache/StatusContainer.h"
#include "gui/cache/folders/FolderManager.h"
#include "gui/fonts.h"
#include "gui/gui_settings.h"
#include "gui/main_window/LocalPIN.h"
#include "gui/utils/DeferredAction.h"
#include "gui/main_window/MainWindow.h"
#include "gui/my_info.h"
#include "gui/qml/Engine.h"
#include "gui/statistics/GuiMetrics.h"
#include "gui/url_commands/UrlCommand.h"
#include "gui/utils/AutomationQuery.h"
#include "gui/utils/CommandLineParser.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/ServiceUrlsManager.h"
#include "gui/utils/application/EventFilters.h"
#include "gui/utils/application/meta_types.h"
#include "gui/utils/features.h"
#include "gui/utils/translator.h"
#include "gui/utils/utils.h"
#include "gui/voip/rendering/Preferences.h"

namespace application_detail
{
    // Kept in the catalogue so that Qt's and the web engine's own menus are translated.
    void translationMarks()
    {
        const char* const editing[] = {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"};
        for (const char* context : {"QWidgetTextControl", "QLineEdit"})
            for (const char* text : editing)
                (void)QCoreApplication::translate(context, text);
        const char* const web[] = {"Back",
                                   "Forward",
                                   "Reload",
                                   "Cut",
                                   "Copy",
                                   "Paste",
                                   "Undo",
                                   "Redo",
                                   "Select all",
                                   "Paste and match style",
                                   "Open link in new window",
                                   "Open link in new tab",
                                   "Copy link address",
                                   "Save link",
                                   "Copy image",
                                   "Copy image address",
                                   "Save image",
                                   "Copy media address",
                                   "Show controls",
                                   "Loop",
                                   "Save media",
                                   "Inspect",
                                   "Exit full screen",
                                   "Save page",
                                   "View page source"};
        for (const char* text : web)
            (void)QCoreApplication::translate("RenderViewContextMenuQt", text);
    }
} // namespace application_detail

namespace Utils
{
    Application::Application(int& _argc, char* _argv[], Seams _seams) : seams_(std::move(_seams))
    {
        if (!QCoreApplication::instance())
        {
            QWebEngineUrlScheme scheme("brixel-messenger");
            scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
            scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
            QWebEngineUrlScheme::registerScheme(scheme);
            app_ = std::make_unique<IMApp>(_argc, _argv);
        }
        qApp->setProperty("startupTime", QDateTime::currentMSecsSinceEpoch());
        addFonts();

        nativeFilter_ = std::make_unique<NativeEventFilter>();
        qApp->installNativeEventFilter(nativeFilter_.get());

        guard_ = std::make_unique<common::utils::InstanceGuard>(false);
        qInfo("Single instance guard: is_valid=%d, is_main_instance=%d, error=%d", guard_->isValid(), guard_->isMainInstance(),
              guard_->error());

        peer_ = std::make_unique<LocalPeer>(nullptr, isMainInstance());
        auto& hub = InterConnector::instance();
        connect(peer_.get(), &LocalPeer::schemeUrl, &hub, &InterConnector::schemeUrlClicked, Qt::QueuedConnection);
        connect(&hub, &InterConnector::schemeUrlClicked, this, &Application::receiveUrlCommand);

        serviceUrls_ = std::make_unique<ServiceUrlsManager>();
        connect(&hub, &InterConnector::gotServiceUrls, serviceUrls_.get(),
                [manager = serviceUrls_.get()](const QVector<QString>& _urls) { manager->processServiceUrls(_urls); });
    }

    Application::~Application()
    {
        if (mainWindow_)
        {
            mainWindow_->prepareForExit();
            mainWindow_.reset();
        }
        // the GUI's global objects, in this order
        Logic::ResetFriendlyContainer();
        Logic::ResetLastSeenContainer();
        Logic::ResetStatusContainer();
        Ui::resetMyInfo();
        Emoji::clearEmojiImageCache();
        if (nativeFilter_)
            qApp->removeNativeEventFilter(nativeFilter_.get());
        guard_.reset();
        nativeFilter_.reset();
        serviceUrls_.reset();
        peer_.reset();
        if (app_)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
    }

    void Application::addFonts()
    {
        Fonts::initFontResources();
        Fonts::insertFamilySubstitutions();
        for (const auto& resource : Fonts::fontResources())
        {
            if (QFontDatabase::addApplicationFont(resource) < 0)
                qWarning("failed to add application font");
        }
        QFont font(Fonts::appFontFamilyName(Fonts::defaultAppFontFamily(), Fonts::FontWeight::Normal));
        font.setItalic(false);
        qApp->setFont(font);
    }

    bool Application::init(const CommandLineParser& _parser)
    {
        Ui::createDispatcher(seams_.dispatcher);
        auto dispatcher = Ui::getDispatcher();
        auto& hub = InterConnector::instance();
        hub.connectToDispatcher(dispatcher);

        QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, false);
        QPixmapCache::setCacheLimit(0);

        connect(dispatcher, &Ui::core_dispatcher::guiSettings, this, &Application::guiSettings, Qt::DirectConnection);
        connect(dispatcher, &Ui::core_dispatcher::coreLogins, this, &Application::coreLogins, Qt::DirectConnection);
        connect(&hub, &InterConnector::quorixUpdated, this, &Application::onConfigChanged);
        connect(dispatcher, &Ui::core_dispatcher::externalUrlConfigUpdated, this, &Application::onConfigChanged);

        urlCommand_ = _parser.getUrlCommand();
        QAccessible::installFactory(&Ui::Accessibility::customWidgetsFactory);
        registerCustomMetaTypes();
        application_detail::translationMarks();
        // test builds answer the end-to-end scripts' questions
        startAutomationQuery(this);
        return true;
    }

    bool Application::isMainInstance() const
    {
        return guard_ && guard_->isMainInstance();
    }

    Ui::MainWindow* Application::mainWindow() const
    {
        return mainWindow_.get();
    }

    void Application::resetMainWindow()
    {
        mainWindow_.reset();
    }

    void Application::coreLogins(bool _hasValidLogin, bool _locked, const QString& _validOrFirstLogin)
    {
        auto settings = Ui::getGuiSettings();
        if (settings->getBoolValue("login_page_need_fill_profile", false))
        {
            settings->setStringValue("feedback_email", QString());
            Ui::getDispatcher()->postMessageToCore("logout", nullptr);
            Q_EMIT InterConnector::instance().logout();
        }

        if (QDir::toNativeSeparators(settings->getStringValue("user_download_directory", QString())).isEmpty())
        {
            const auto downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
            const auto appFolder = config::get().qstring_value(config::values::app_download_path);
            if (!appFolder.isEmpty())
                Ui::setDownloadPath(QDir::toNativeSeparators(downloads + QLatin1Char('/') + appFolder), true);
            else
                Ui::setDownloadPath(QDir::toNativeSeparators(downloads), false);
        }

        Logic::GetFriendlyContainer();
        Logic::getLastSeenContainer();

        const double dpi = seams_.logicalDpi
                               ? seams_.logicalDpi()
                               : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchX() : 96.0);
        setBasicScaleCoefficient(basicScaleCoefficientForDpi(dpi));
        setScaleCoefficient(settings->getDoubleValue("scale_coefficient", getBasicScaleCoefficient()));
        Emoji::registerEmojiPictures();
        Emoji::initEmojiTables();
        settings->setShadowWidth(scaleValue(10));

        auto translator = getTranslator();
        translator->init();
        settings->setStringValue("language", translator->getLang());
        translator->updateLocale();

        const auto arguments = seams_.arguments ? *seams_.arguments : QCoreApplication::arguments();
        const bool atSignIn = arguments.contains(QStringLiteral("/startup")) && settings->getBoolValue("start_minimazed", true);
        const bool show = !atSignIn;

        if (!mainWindow_)
        {
            mainWindow_ = std::make_unique<Ui::MainWindow>(qApp, _hasValidLogin, _locked, _validOrFirstLogin);
            connect(mainWindow_.get(), &Ui::MainWindow::miniAppPageAdded, this, &Application::miniAppAdded);
            mainWindow_->initWindow(show);
            Ui::getRendererPreferences();

            auto engine = new Qml::Engine(mainWindow_.get());
            InterConnector::instance().setQmlEngine(engine);
            InterConnector::instance().setQmlRootModel(engine->rootModel());

            auto& metrics = statistic::getGuiMetrics();
            if (atSignIn)
                metrics.eventStartedAutomatically();
            else
                metrics.eventStartedByIcon();
            metrics.eventMainWindowCreated(show);

            if (show)
                mainWindow_->activate();

            connect(peer_.get(), &LocalPeer::needActivate, mainWindow_.get(), &Ui::MainWindow::needActivate, Qt::DirectConnection);
            peer_->setMainWindow(mainWindow_.get());
        }
        Ui::getDispatcher()->postMessageToCore("recent_avatars_size/update", nullptr);

        // The command line's URL runs at the first sign-in only: a later sign-in must not run it again.
        if (!urlCommand_.isEmpty() && !urlOnLogin_)
        {
            urlOnLogin_ = connect(Ui::getDispatcher(), &Ui::core_dispatcher::loginComplete, this,
                                  [this]
                                  {
                                      disconnect(urlOnLogin_);
                                      executeUrlCommand(urlCommand_);
                                  });
        }
    }

    void Application::guiSettings()
    {
        Ui::migrateDownloadPath();
    }

    QString Application::foldersFilePath()
    {
        return common::utils::getProductDataPath() + QStringLiteral("/settings/folders.json");
    }

    void Application::onConfigChanged()
    {
        const bool folders = isFoldersEnabled();
        if (folders && folders != foldersEnabled_)
            loadFolders(foldersFilePath());
        foldersEnabled_ = folders;
        if (!folders && isPinChatsEnabled())
        {
            loadFolders(foldersFilePath());
            Logic::getFolderManager().requestFolderContent(0);
        }
    }

    void Application::loadFolders(const QString& _path)
    {
        QFile file(_path);
        if (!file.open(QIODevice::ReadOnly))
        {
            qInfo("can't open [%s] for reading with error %d", qUtf8Printable(file.fileName()), int(file.error()));
            return;
        }
        Logic::getFolderManager().setFolders(QJsonDocument::fromJson(file.readAll()).object().toVariantMap());
    }

    void Application::initStyle(const QString& _style)
    {
        qInfo().noquote() << QStringLiteral("set application style \"%1\"").arg(_style);
        const auto keys = QStyleFactory::keys();
        if (keys.contains(_style))
            QApplication::setStyle(QStyleFactory::create(_style));
        else
            qCritical().noquote() << QStringLiteral("failed to set application style \"%1\", available styles [%2]")
                                         .arg(_style, keys.join(QStringLiteral(", ")));
    }

    void Application::receiveUrlCommand(const QString& _urlCommand)
    {
        executeUrlCommand(_urlCommand);
    }

    void Application::executeUrlCommand(const QString& _url)
    {
        std::shared_ptr<UrlCommand> command = parseUrlCommand(_url, UrlCommandSource::External);
        QPointer<Ui::MainWindow> window = mainWindow_.get();
        const auto activate = [window]
        {
            if (window)
                window->activate();
        };
        if (!command || !command->isValid())
        {
            qInfo().noquote() << "url command:" << maskedUrlForLog(_url) << "is no command";
            if (!InterConnector::instance().getMessengerPage())
                activate();
            return;
        }
        auto action = [activate, command, url = _url]
        {
            qInfo().noquote() << "url command:" << maskedUrlForLog(url);
            activate();
            command->execute();
        };
        if (InterConnector::instance().getMessengerPage() || !command->requiresSignIn())
        {
            if (Ui::LocalPIN::instance()->locked())
                Ui::LocalPIN::instance()->setDeferredAction(new Ui::DeferredAction(std::move(action)));
            else
                action();
        }
        else
        {
            activate();
        }
    }

    int Application::exec()
    {
        WindowsEventFilter filter;
        qApp->installNativeEventFilter(&filter);
        const int result = QApplication::exec();
        qApp->removeNativeEventFilter(&filter);
        return result;
    }

    int Application::switchInstance(const CommandLineParser& _parser)
    {
        const auto url = _parser.getUrlCommand();
        QTimer::singleShot(0, this,
                           [this, url]
                           {
                               connect(peer_.get(), &LocalPeer::error, this,
                                       []
                                       {
                                           qDebug("switchInstance: LocalPeer error, exiting...");
                                           QCoreApplication::quit();
                                       });
                               if (!url.isEmpty())
                               {
                                   connect(peer_.get(), &LocalPeer::commandSent, this, &Application::getHwndAndActivate);
                                   peer_->sendUrlCommand(url);
                               }
                               else
                               {
                                   getHwndAndActivate();
                               }
                           });
        return QApplication::exec();
    }

    void Application::getHwndAndActivate()
    {
        connect(peer_.get(), &LocalPeer::hwndReceived, this, &Application::onHwndReceived, Qt::UniqueConnection);
        peer_->requestHwndAndActivate();
    }

    void Application::onHwndReceived(uint32_t)
    {
        // the running instance raises its own window; nothing here takes the foreground
        QCoreApplication::quit();
    }
} // namespace Utils
