#include <gtest/gtest.h>

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QtEndian>

#include "common.shared/config/config.h"
#include "gui.shared/local_peer/local_peer.h"
#include "gui/cache/folders/FolderManager.h"
#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "gui/main_window/LocalPIN.h"
#include "gui/main_window/MainWindow.h"
#include "gui/remote_config.h"
#include "gui/statistics/GuiMetrics.h"
#include "gui/tests/log_capture.h"
#include "gui/utils/CommandLineParser.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/application/Application.h"
#include "gui/utils/application/EventFilters.h"
#include "gui/utils/features.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/fake_core.h"
#include "tests/gui_support/gui_test_support.h"

using gui_testing::LogCapture;

namespace
{
    // An application object over a fake core, on the tests' Qt application.
    class AppTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            core_ = new testing_support::fake_core();
            statistic::getGuiMetrics().clear();
            Ui::LocalPIN::instance()->setLocked(false);
        }
        void TearDown() override
        {
            app_.reset();
            Ui::destroyDispatcher();
            core_->release();
            Ui::getGuiSettings()->setBoolValue(QStringLiteral("start_minimazed"), true);
            Ui::LocalPIN::instance()->setLocked(false);
        }

        void start(const QStringList& _commandLine = {QStringLiteral("palvex")}, double _dpi = 96,
                   QStringList _appArguments = {QStringLiteral("palvex")})
        {
            Utils::Application::Seams seams;
            seams.dispatcher.factory = [this](core::icore_interface** _out)
            {
                core_->add_ref();
                *_out = core_;
                return true;
            };
            seams.logicalDpi = [_dpi] { return _dpi; };
            seams.arguments = _appArguments;
            app_ = std::make_unique<Utils::Application>(argc_, argv_, seams);
            parser_ = std::make_unique<Utils::CommandLineParser>(_commandLine);
            ASSERT_TRUE(app_->init(*parser_));
        }

        void deliver(const std::string& _name, const QJsonObject& _data = {})
        {
            core_->post(_name, 0, _data);
            core_->wait_posted();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }

        void logins() { deliver("core/logins", {{"has_valid_login", true}, {"locked", false}, {"login", "123"}}); }

        testing_support::fake_core* core_ = nullptr;
        std::unique_ptr<Utils::Application> app_;
        std::unique_ptr<Utils::CommandLineParser> parser_;
        int argc_ = 1;
        char arg0_[8] = "palvex";
        char* argv_[2] = {arg0_, nullptr};
    };
} // namespace

TEST_F(AppTest, scaleFromTheLogicalDpi)
{
    const std::pair<double, double> cases[] = {{96, 1},  {120, 1.25}, {144, 1.5}, {192, 2},      {312, 3},
                                               {336, 3}, {108, 1},    {168, 1},   {143.86, 1.5}, {95.9, 1}};
    for (const auto& [dpi, scale] : cases)
    {
        SCOPED_TRACE(dpi);
        start({QStringLiteral("palvex")}, dpi);
        logins();
        EXPECT_EQ(Utils::getBasicScaleCoefficient(), scale);
        EXPECT_EQ(Utils::getScaleCoefficient(), scale) << "no stored scale: the screen's";
        TearDown();
        SetUp();
    }
    Ui::getGuiSettings()->setDoubleValue(QStringLiteral("scale_coefficient"), 1.75);
    start({QStringLiteral("palvex")}, 144);
    logins();
    EXPECT_EQ(Utils::getBasicScaleCoefficient(), 1.5);
    EXPECT_EQ(Utils::getScaleCoefficient(), 1.0) << "a stored 1.75 is not a scale";
    Ui::getGuiSettings()->setDoubleValue(QStringLiteral("scale_coefficient"), 1.0);
}

TEST_F(AppTest, windowAtTheFirstLoginsAndShownAsTheSettingsSay)
{
    LogCapture log;
    start({QStringLiteral("palvex"), QStringLiteral("/startup")}, 96, {QStringLiteral("palvex"), QStringLiteral("/startup")});
    EXPECT_TRUE(log.contains(QStringLiteral("Single instance guard: is_valid=1, is_main_instance=1, error=0")));
    EXPECT_EQ(log.count(QStringLiteral("failed to add application font")), 0) << "every font resource loads";
    EXPECT_EQ(app_->mainWindow(), nullptr);
    logins();
    ASSERT_NE(app_->mainWindow(), nullptr);
    EXPECT_FALSE(app_->mainWindow()->isVisible()) << "a start at sign-in stays hidden by default";
    EXPECT_EQ(statistic::getGuiMetrics().events(), (QStringList{"startedAutomatically", "mainWindowCreated:hidden"}));

    auto first = app_->mainWindow();
    logins();
    EXPECT_EQ(app_->mainWindow(), first) << "a second core/logins keeps the window";
    EXPECT_EQ(Utils::InterConnector::instance().getMainWindow(), first);

    TearDown();
    SetUp();
    Ui::getGuiSettings()->setBoolValue(QStringLiteral("start_minimazed"), false);
    start({QStringLiteral("palvex"), QStringLiteral("/startup")}, 96, {QStringLiteral("palvex"), QStringLiteral("/startup")});
    logins();
    ASSERT_NE(app_->mainWindow(), nullptr);
    EXPECT_TRUE(app_->mainWindow()->isVisible());
    EXPECT_EQ(statistic::getGuiMetrics().events(), (QStringList{"startedByIcon", "mainWindowCreated:shown"}));
}

TEST_F(AppTest, commandLineUrlRunsAtTheFirstLoginOnly)
{
    LogCapture log;
    start({QStringLiteral("palvex"), QStringLiteral("-urlcommand"), QStringLiteral("palvex://a")});
    logins();
    logins();
    EXPECT_EQ(log.count(QStringLiteral("url command: palvex://a")), 0) << "not before the sign-in";
    deliver("login/complete");
    EXPECT_EQ(log.count(QStringLiteral("url command: palvex://a")), 1);
    deliver("login/complete");
    EXPECT_EQ(log.count(QStringLiteral("url command: palvex://a")), 1) << "a later sign-in does not run it again";
}

TEST_F(AppTest, passcodeLockKeepsOnlyTheLastUrl)
{
    start();
    logins();
    LogCapture log;
    Ui::LocalPIN::instance()->setLocked(true);
    app_->executeUrlCommand(QStringLiteral("palvex://first"));
    app_->executeUrlCommand(QStringLiteral("palvex://second"));
    EXPECT_EQ(log.count(QStringLiteral("url command:")), 0);
    Ui::LocalPIN::instance()->setLocked(false);
    Ui::LocalPIN::instance()->runDeferredAction();
    EXPECT_EQ(log.count(QStringLiteral("url command: palvex://first")), 0);
    EXPECT_EQ(log.count(QStringLiteral("url command: palvex://second")), 1);
}

TEST_F(AppTest, foldersFileLoadedOncePerSwitchOn)
{
    start();
    LogCapture log;
    auto overrides = std::make_shared<config::external_configuration>();
    overrides->feature_overrides.emplace_back(config::features::folders_enabled, true);
    config::set_external_configuration(overrides, false);
    QDir().mkpath(QFileInfo(Utils::Application::foldersFilePath()).absolutePath());
    {
        QFile f(Utils::Application::foldersFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"folders": [1, 2]})");
    }
    const int before = Logic::getFolderManager().loadCount();
    ASSERT_TRUE(Utils::isFoldersEnabled());
    Q_EMIT Utils::InterConnector::instance().quorixUpdated();
    Q_EMIT Utils::InterConnector::instance().quorixUpdated();
    EXPECT_EQ(Logic::getFolderManager().loadCount(), before + 1);
    EXPECT_TRUE(Logic::getFolderManager().folders().contains(QStringLiteral("folders")));
    config::reset_external_configuration();
    QFile::remove(Utils::Application::foldersFilePath());

    Utils::Application::loadFolders(Utils::Application::foldersFilePath());
    EXPECT_TRUE(log.contains(QStringLiteral("can't open [%1] for reading with error 5").arg(Utils::Application::foldersFilePath())))
        << log.lines().join('\n').toStdString();
}

TEST_F(AppTest, sleepAndSessionEnd)
{
    start();
    statistic::getGuiMetrics().clear();
    Utils::NativeEventFilter power;
    power.onPrepareForSleep(true);
    power.onPrepareForSleep(false);
    EXPECT_EQ(statistic::getGuiMetrics().events(), (QStringList{"suspended", "resumed"}));

    core_->clear_received();
    Utils::WindowsEventFilter session;
    session.onSessionEnding();
    session.onSessionEnding();
    deliver("voip_reset_complete");
    session.onSessionEnding();
    core_->wait_posted();
    const auto resets = core_->received("voip_call");
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_EQ(resets[0].collection.value("type").toString(), "voip_reset");
    EXPECT_EQ(statistic::getGuiMetrics().events(), (QStringList{"suspended", "resumed"})) << "nothing else reaches the metrics";
}
