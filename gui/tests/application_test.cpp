#include <gtest/gtest.h>

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QtEndian>

#include "common.shared/config/config.h"
#include "gui.shared/local_peer/local_peer.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/cache/LastseenContainer.h"
#include "gui/cache/folders/FolderManager.h"
#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "gui/main_window/LocalPIN.h"
#include "gui/main_window/MainWindow.h"
#include "gui/remote_config.h"
#include "gui/statistics/GuiMetrics.h"
#include "gui/tests/log_capture.h"
#include "gui/url_commands/UrlCommand.h"
#include "gui/utils/CommandLineParser.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/application/Application.h"
#include "gui/utils/application/EventFilters.h"
#include "gui/utils/features.h"
#include "gui/utils/utils.h"
#include "gui/voip/rendering/Preferences.h"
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
    EXPECT_TRUE(!app_->mainWindow()->isVisible() || app_->mainWindow()->isMinimized())
        << "a start at sign-in stays out of the way by default";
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

TEST_F(AppTest, serviceUrlsRunAndGlobalsGoWithTheApplication)
{
    start();
    logins();
    QPointer<Logic::FriendlyContainer> friendly = Logic::GetFriendlyContainer();
    QPointer<Logic::LastseenContainer> lastseen = Logic::getLastSeenContainer();
    ASSERT_TRUE(friendly && lastseen);

    core_->clear_received();
    Q_EMIT Utils::InterConnector::instance().gotServiceUrls({QStringLiteral("palvex://service/clear/avatars")});
    core_->wait_posted();
    QCoreApplication::processEvents();
    EXPECT_EQ(core_->received("clear_avatars").size(), 1u);

    app_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(friendly.isNull());
    EXPECT_TRUE(lastseen.isNull());
    EXPECT_NE(Logic::GetFriendlyContainer(), nullptr) << "a later use makes a new one";
}

TEST(UrlCommandLog, valuesThatMayBeSecretAreMasked)
{
    const std::pair<const char*, const char*> cases[] = {
        {"palvex://a", "palvex://a"},
        {"palvex://chat/ID-1", "palvex://chat/ID-1"},
        {"brixel-messenger://authbrowser/done?code=S3CRET&state=x", "brixel-messenger://authbrowser/done?code=*****&state=*****"},
        {"https://bob:S3CRET@example.org:8443/p?token#S3CRET", "https://*****@example.org:8443/p?token=*****#*****"},
        {"http://[::1", "<invalid url of 11 characters>"},
    };
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(Utils::maskedUrlForLog(QString::fromLatin1(url)), QString::fromLatin1(expected)) << url;

    LogCapture log;
    Utils::parseUrlCommand(QStringLiteral("quillo://authbrowser/x?atoken=S3CRET"), Utils::UrlCommandSource::External)->execute();
    EXPECT_TRUE(log.contains(QStringLiteral("Execute auth redirect_url: quillo://authbrowser/x?atoken=*****")));
    EXPECT_FALSE(log.contains(QStringLiteral("S3CRET")));
}

TEST_F(AppTest, passcodeLockKeepsOnlyTheLastUrl)
{
    start();
    logins();
    LogCapture log;
    Ui::LocalPIN::instance()->setLocked(true);
    app_->executeUrlCommand(QStringLiteral("quillo://authbrowser?first=1"));
    app_->executeUrlCommand(QStringLiteral("quillo://authbrowser?second=1"));
    EXPECT_EQ(log.count(QStringLiteral("url command:")), 0);
    Ui::LocalPIN::instance()->setLocked(false);
    Ui::LocalPIN::instance()->unlock();
    EXPECT_EQ(log.count(QStringLiteral("url command: quillo://authbrowser?first=")), 0);
    EXPECT_EQ(log.count(QStringLiteral("url command: quillo://authbrowser?second=")), 1);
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

TEST(RendererPreferences, backEndsByNameAndCacheCapacity)
{
    using Ui::Voip::Rendering::Preferences;
    const std::pair<const char*, int> byName[] = {{"Raster", 0}, {"OGL", 1}, {"OpenGL", 2}, {"Interop", 4}, {"opengl", 3}, {"", 3}};
    for (const auto& [name, id] : byName)
        EXPECT_EQ(Preferences::backendByName(QString::fromLatin1(name), 3), id) << name << ": names compare with their case";
    EXPECT_EQ(Preferences::backendName(1), "OGL");

    auto settings = Ui::getGuiSettings();
    auto& preferences = Ui::getRendererPreferences();
    const int backend = preferences.backend();
    preferences.setBackend(QStringLiteral("Raster"));
    EXPECT_EQ(settings->getStringValue(QStringLiteral("settings_voip_render_backend"), QString()), "Raster");
    EXPECT_EQ(preferences.backend(), backend) << "a new choice waits for the next start";

    const std::pair<int, int> slots[] = {{20, 30}, {7, 10}, {0, 0}, {-4, 0}};
    for (const auto& [setting, capacity] : slots)
    {
        settings->setIntValue(QStringLiteral("settings_voip_max_slots"), setting);
        EXPECT_EQ(preferences.maxSlots(), capacity) << setting;
    }
    settings->setIntValue(QStringLiteral("settings_voip_max_slots"), 20);
    preferences.setBackend(preferences.currentBackendName());
}
