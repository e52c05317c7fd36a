#include "gui/launch.h"

#include <atomic>
#include <csignal>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSocketNotifier>

#include "common.shared/config/config.h"
#include "common.shared/crash_handler.h"
#include "common.shared/registry/win32/registry_utils.h"
#include "common.shared/utils/InstanceGuard.h"
#include "common.shared/utils/paths.h"
#include "common.shared/versioninfo.h"
#include "core/updates_manager.h"
#include "core/utils.h"
#include "gui/core_dispatcher.h"
#include "gui/statistics/GuiMetrics.h"
#include "gui/utils/CommandLineParser.h"
#include "gui/utils/application/Application.h"
#include "gui/utils/log/log.h"
#include "gui/utils/migration.h"
#include "gui/utils/opengl.h"
#include "gui/utils/text_utils.h"
#include "gui/utils/utils.h"

namespace launch_detail
{
    constexpr int restartCode = 10;

    QString version()
    {
        return QString::fromStdString(VersionInfo().toString());
    }

    QString productShortName()
    {
        return config::get().qstring_value(config::values::product_name_short);
    }

    // SIGTERM and SIGINT end the event loop, so that the ordered shut-down runs.
    int stopPipe[2] = {-1, -1};

    void onStopSignal(int)
    {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(stopPipe[1], &byte, 1);
    }

    // While it lives, SIGTERM and SIGINT end the event loop; afterwards they act as before.
    class StopSignalWatch
    {
    public:
        StopSignalWatch()
        {
            // one pair for the process: a later run watches the same one
            if (stopPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, stopPipe) != 0)
                return;
            notifier_ = std::make_unique<QSocketNotifier>(stopPipe[0], QSocketNotifier::Read);
            QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                             [](QSocketDescriptor)
                             {
                                 char byte = 0;
                                 [[maybe_unused]] const auto got = ::read(stopPipe[0], &byte, 1);
                                 QCoreApplication::quit();
                             });
            struct sigaction action = {};
            action.sa_handler = &onStopSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            ::sigaction(SIGTERM, &action, &previousTerm_);
            ::sigaction(SIGINT, &action, &previousInt_);
        }
        ~StopSignalWatch()
        {
            if (!notifier_)
                return;
            ::sigaction(SIGTERM, &previousTerm_, nullptr);
            ::sigaction(SIGINT, &previousInt_, nullptr);
        }
        StopSignalWatch(const StopSignalWatch&) = delete;
        StopSignalWatch& operator=(const StopSignalWatch&) = delete;

    private:
        std::unique_ptr<QSocketNotifier> notifier_;
        struct sigaction previousTerm_ = {};
        struct sigaction previousInt_ = {};
    };
} // namespace launch_detail

namespace launch
{
    using namespace launch_detail;

    int runApplication(const Utils::CommandLineParser& _parser, int& _argc, char** _argv, const Seams& _seams)
    {
        // Qt's own scaling stays off (the interface scale comes from the logical DPI); the web
        // engine needs shared contexts.
        QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

        Utils::Application app(_argc, _argv, _seams.application);
        qInfo().noquote() << QStringLiteral("OpenGL mode = %1").arg(Utils::getOpenGLMode());
        QObject::connect(
            &app, &Utils::Application::miniAppAdded, &app, [](const QString& _id) { Utils::Log::linkLogCategory(_id); },
            Qt::DirectConnection);

        if (!app.isMainInstance())
            return app.switchInstance(_parser);

        // a downloaded update is installed before the core ever starts
        const auto staged =
            common::reg::valueString(common::reg::Root::CurrentUser, Utils::productRegistryPath(), QStringLiteral("update_version"));
        if (!staged.isEmpty() && (_seams.runStagedUpdate ? _seams.runStagedUpdate() : core::updates::binary::run_update()))
            return 0;

        if (!app.init(_parser))
            return 1;
        const StopSignalWatch stopWatch;
        const int result = app.exec();

        app.resetMainWindow();
        config::reset();
        Ui::destroyDispatcher();
        qInfo().noquote() << Utils::Log::stopLine();
        return result;
    }

    int main(int _argc, char* _argv[], const Seams& _seams)
    {
        const Utils::CommandLineParser parser(_argc, _argv);
        if (parser.isVersion())
        {
            const std::string source(config::get().translation(config::translations::app_title));
            const auto title = QCoreApplication::translate("title", source.c_str());
            qInfo().noquote() << QStringLiteral("%1 %2").arg(title, version());
            return 0;
        }

        if (productShortName() == QLatin1String("palvex") && Utils::migrateFromTamrinToPalvex())
            qInfo("[migration] successful");

        const auto key = Utils::productRegistryPath();
        common::reg::createKeyIfNotExists(common::reg::Root::CurrentUser, key);
        if (!common::reg::valueExists(common::reg::Root::CurrentUser, key, QStringLiteral("startup")))
            Utils::setStartOnStartup(true);

        if (_argc == 2 && parser.getArgument(1) == QLatin1String("/startup") && !Utils::isStartOnStartup())
            return 0;

        config::set_develop(parser.isDevelop());

        Utils::Log::linkLogCategories();
        Utils::Log::initRollingLog(core::utils::get_logs_path(), productShortName(), QStringLiteral("_") + version());
        qInfo().noquote() << Utils::Log::startLine(QDateTime::currentDateTime());
        Utils::Log::applyLogFilterRules(common::utils::getProductDataPath() + QStringLiteral("/logging.ini"));

        auto& crashHandler = core::dump::get_crash_handler();
        crashHandler.install_process_handlers();
        crashHandler.install_thread_handlers();

        qputenv("QT_BEARER_POLL_TIMEOUT", QByteArray::number(-1));
        Utils::initOpenGLOptions(parser.getExecutable());
        statistic::getGuiMetrics().eventAppStartup();

        if (_argc == 0)
            return -1;
        static std::atomic<bool> entered{false};
        if (entered.exchange(true) && !_seams.run)
            return 0;

        // the application object sees the program path and "/startup", nothing else
        std::vector<QByteArray> kept{parser.getExecutable().toLocal8Bit()};
        if (parser.isStartup())
            kept.push_back(QByteArrayLiteral("/startup"));
        std::vector<char*> argv;
        for (auto& a : kept)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = int(kept.size());

        const bool installer = _seams.installerIsRunning ? _seams.installerIsRunning() : common::utils::installerIsRunning();
        if (installer)
            return 0;

        const int result = _seams.run ? _seams.run(parser, argc, argv.data()) : runApplication(parser, argc, argv.data(), _seams);
        if (result != restartCode)
            return result;

        QStringList arguments;
        if (parser.isDevelop())
            arguments.push_back(QStringLiteral("--develop"));
        if (_seams.restart)
            _seams.restart(parser.getExecutable(), arguments);
        else
            Utils::startDetachedQuoted(parser.getExecutable(), arguments);
        return 0;
    }
} // namespace launch
