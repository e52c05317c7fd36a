#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QTimer>

#include "common.shared/config/config.h"
#include "common.shared/registry/win32/registry_utils.h"
#include "common.shared/utils/InstanceGuard.h"
#include "common.shared/utils/paths.h"
#include "gui/core_dispatcher.h"
#include "gui/launch.h"
#include "gui/tests/log_capture.h"
#include "gui/utils/CommandLineParser.h"
#include "gui/utils/FeatureToggles.h"
#include "gui/utils/log/log.h"
#include "gui/utils/migration.h"
#include "gui/utils/utils.h"
#include "platform/registry_store.h"
#include "tests/gui_support/fake_core.h"

using gui_testing::LogCapture;

namespace
{
    struct StartRun
    {
        bool started = false;
        bool develop = false;
        bool startup = false;
        QStringList appArguments;
        QStringList restartedWith;
        QString restartedProgram;
        bool restarted = false;
    };

    struct StartCase
    {
        const char* name;
        QStringList arguments;
        std::optional<uint32_t> storedStartup; // the "startup" value before the start; nullopt: missing
        int loopResult;
        int exitCode;
        bool started;
        bool develop;
        bool startup;
        std::optional<QStringList> restartArguments;
    };

    const char* const launch_exe = "/opt/palvex/palvex";

    // One start through the seams, in fresh data and registry folders.
    int start(const StartCase& _case, StartRun& _run, LogCapture& _log)
    {
        std::vector<QByteArray> bytes;
        for (const auto& a : _case.arguments)
            bytes.push_back(a.toLocal8Bit());
        std::vector<char*> argv;
        for (auto& b : bytes)
            argv.push_back(b.data());
        launch::Seams seams;
        seams.installerIsRunning = [] { return false; };
        seams.run = [&_run, &_case](const Utils::CommandLineParser& _parser, int& _argc, char** _argv)
        {
            _run.started = true;
            _run.develop = config::get().is_develop();
            _run.startup = _parser.isStartup();
            for (int i = 0; i < _argc; ++i)
                _run.appArguments.push_back(QString::fromLocal8Bit(_argv[i]));
            return _case.loopResult;
        };
        seams.restart = [&_run](const QString& _program, const QStringList& _arguments)
        {
            _run.restarted = true;
            _run.restartedProgram = _program;
            _run.restartedWith = _arguments;
        };
        (void)_log;
        const int code = launch::main(int(argv.size()), argv.data(), seams);
        Utils::Log::shutdownLog();
        return code;
    }

    class StartUp : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            platform::registry::clear_key(platform::registry::hive::current_user, {});
            QDir(common::utils::getProductDataPath()).removeRecursively();
        }
        void TearDown() override
        {
            config::set_develop(false);
            QDir(common::utils::getProductDataPath()).removeRecursively();
        }
        static QString logsDir() { return common::utils::getProductDataPath() + QStringLiteral("/logs"); }
    };
} // namespace

TEST_F(StartUp, table)
{
    const StartCase cases[] = {
        {"version first", {launch_exe, "--version", "--develop"}, std::nullopt, 0, 0, false, false, false, std::nullopt},
        {"version later", {launch_exe, "--develop", "--version"}, std::nullopt, 0, 0, true, true, false, std::nullopt},
        {"startup alone, start at sign-in off", {launch_exe, "/startup"}, 0u, 0, 0, false, false, false, std::nullopt},
        {"startup alone, value missing", {launch_exe, "/startup"}, std::nullopt, 0, 0, true, false, true, std::nullopt},
        {"startup then develop", {launch_exe, "/startup", "--develop"}, 0u, 0, 0, true, true, true, std::nullopt},
        {"restart in develop mode",
         {launch_exe, "--develop", "-urlcommand", "palvex://x"},
         std::nullopt,
         10,
         0,
         true,
         true,
         false,
         QStringList{"--develop"}},
        {"plain restart", {launch_exe, "/startup", "-urlcommand", "palvex://x"}, 1u, 10, 0, true, false, true, QStringList{}},
        {"loop ended with 3", {launch_exe}, std::nullopt, 3, 3, true, false, false, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto key = Utils::productRegistryPath();
        if (c.storedStartup)
        {
            common::reg::createKey(common::reg::Root::CurrentUser, key);
            common::reg::setValueUInt(common::reg::Root::CurrentUser, key, QStringLiteral("startup"), *c.storedStartup);
        }
        const bool storeExisted = QFile::exists(platform::registry::hive_file(platform::registry::hive::current_user));
        StartRun run;
        LogCapture log;
        EXPECT_EQ(start(c, run, log), c.exitCode);
        EXPECT_EQ(run.started, c.started);
        if (c.started)
        {
            EXPECT_EQ(run.develop, c.develop);
            EXPECT_EQ(run.startup, c.startup);
            QStringList expectedArgs{launch_exe};
            if (c.startup)
                expectedArgs.push_back(QStringLiteral("/startup"));
            EXPECT_EQ(run.appArguments, expectedArgs);
            EXPECT_TRUE(QDir(logsDir()).exists()) << "logging is set up before the application";
        }
        EXPECT_EQ(run.restarted, c.restartArguments.has_value());
        if (c.restartArguments)
        {
            EXPECT_EQ(run.restartedWith, *c.restartArguments);
            EXPECT_EQ(run.restartedProgram, launch_exe) << "the path as it is, no quotes";
        }
        if (QString(c.name) == "version first")
        {
            EXPECT_TRUE(log.contains(QStringLiteral("Palvex 24.11.4.55440")));
            EXPECT_EQ(QFile::exists(platform::registry::hive_file(platform::registry::hive::current_user)), storeExisted)
                << "the registry store is not touched";
            EXPECT_FALSE(common::reg::keyExists(common::reg::Root::CurrentUser, key));
        }
        if (QString(c.name) == "startup alone, start at sign-in off")
            EXPECT_FALSE(QDir(logsDir()).exists()) << "no log file before the early exit";
        if (QString(c.name) == "startup alone, value missing")
            EXPECT_EQ(common::reg::valueUInt(common::reg::Root::CurrentUser, key, QStringLiteral("startup"), 7), 1u);
        TearDown();
    }
}

TEST_F(StartUp, heldInstallerGuardEndsTheStart)
{
    common::utils::InstanceGuard installer(true);
    ASSERT_TRUE(installer.isMainInstance());
    char a0[] = "/opt/palvex/palvex";
    char* argv[] = {a0};
    bool started = false;
    launch::Seams seams;
    seams.run = [&started](const Utils::CommandLineParser&, int&, char**)
    {
        started = true;
        return 0;
    };
    LogCapture log;
    EXPECT_EQ(launch::main(1, argv, seams), 0);
    Utils::Log::shutdownLog();
    EXPECT_FALSE(started);
    QFile f(QStringLiteral("%1/palvex").arg(logsDir()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Installer guard: is_valid=1, is_main_instance=0, error=0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("== palvex 24.11.4.55440 started UTC+00:00 OS "))) << text.toStdString();
}

TEST_F(StartUp, stagedUpdateIsStartedBeforeTheCore)
{
    const struct
    {
        const char* name;
        const char* storedVersion; // nullptr: no "update_version"
        bool updateStarts;
        int updateAttempts;
        bool coreCreated;
    } cases[] = {
        {"nothing staged", nullptr, true, 0, true},
        {"empty version", "", true, 0, true},
        {"staged and started", "99.0.0.1", true, 1, false},
        {"staged, cannot start", "99.0.0.1", false, 1, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto key = Utils::productRegistryPath();
        common::reg::createKey(common::reg::Root::CurrentUser, key);
        if (c.storedVersion)
            common::reg::setValueString(common::reg::Root::CurrentUser, key, QStringLiteral("update_version"),
                                        QString::fromLatin1(c.storedVersion));

        auto core = new testing_support::fake_core();
        int coresCreated = 0;
        int attempts = 0;
        launch::Seams seams;
        seams.application.dispatcher.factory = [&coresCreated, core](core::icore_interface** _out)
        {
            ++coresCreated;
            core->add_ref();
            *_out = core;
            return true;
        };
        seams.runStagedUpdate = [&attempts, &c]
        {
            ++attempts;
            return c.updateStarts;
        };
        // ends the messenger's loop once it runs
        QTimer quit;
        QObject::connect(&quit, &QTimer::timeout,
                         []
                         {
                             if (QThread::currentThread()->loopLevel() > 0)
                                 QCoreApplication::exit(0);
                         });
        quit.start(10);

        int argc = 1;
        char a0[] = "palvex";
        char* argv[] = {a0, nullptr};
        const Utils::CommandLineParser parser(QStringList{QStringLiteral("palvex")});
        EXPECT_EQ(launch::runApplication(parser, argc, argv, seams), 0);
        quit.stop();
        EXPECT_EQ(attempts, c.updateAttempts);
        EXPECT_EQ(coresCreated > 0, c.coreCreated);
        EXPECT_EQ(Ui::getDispatcher(), nullptr);
        core->release();
        TearDown();
    }
}

TEST(Migration, movesTheOldFolderOnce)
{
    const auto current = common::utils::getProductDataPath();
    const QString old = current.left(current.size() - 6) + QStringLiteral("Тамрин");
    QDir(current).removeRecursively();
    QDir(old).removeRecursively();

    LogCapture log;
    EXPECT_TRUE(Utils::migrateFromTamrinToPalvex()) << "fresh: nothing to move";
    EXPECT_FALSE(QFileInfo::exists(current));

    ASSERT_TRUE(QDir().mkpath(old + QStringLiteral("/settings")));
    {
        QFile f(old + QStringLiteral("/settings/core.stg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    EXPECT_TRUE(Utils::migrateFromTamrinToPalvex());
    EXPECT_FALSE(QFileInfo::exists(old));
    QFile moved(current + QStringLiteral("/settings/core.stg"));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "kept");

    ASSERT_TRUE(QDir().mkpath(old));
    EXPECT_FALSE(Utils::migrateFromTamrinToPalvex());
    EXPECT_TRUE(QFileInfo::exists(old)) << "both present: the old folder stays";
    EXPECT_TRUE(log.contains(QStringLiteral("[migration] product data folder exists %1").arg(current)));
    QDir(old).removeRecursively();
    QDir(current).removeRecursively();
}

TEST(FeatureTogglesFile, emptyCatalogueWritesAnEmptyArray)
{
    ASSERT_TRUE(Utils::saveFeatureToggles());
    QFile f(common::utils::getProductDataPath() + QStringLiteral("/settings/features.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto doc = QJsonDocument::fromJson(f.readAll());
    EXPECT_TRUE(doc.isArray());
    EXPECT_TRUE(doc.array().isEmpty());

    Utils::getFeatureToggles().push_back(Utils::FeatureToggle(QStringLiteral("unknown")));
    Utils::setFeatureToggle(0, true);
    Utils::setFeatureToggle(5, true);
    EXPECT_FALSE(Utils::getFeatureToggles()[0].enabled) << "not available: keeps its state";
    ASSERT_TRUE(Utils::saveFeatureToggles());
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QJsonDocument::fromJson(f.readAll()).array().isEmpty()) << "and is not written";
    Utils::getFeatureToggles().clear();
}
