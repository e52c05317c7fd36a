#include "core/updates_manager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <chrono>
#include <optional>

#include "common.shared/registry/win32/registry_utils.h"
#include "common.shared/utils/paths.h"
#include "core/collection.h"
#include "core/configuration/external_config.h"
#include "core/configuration/url_config.h"
#include "core_bridge_fixture.h"
#include "http_test_fixture.h"
#include "test_gui_connector.h"
#include "tests/support/log_capture.h"

using testing_support::fake_response;
using namespace std::chrono_literals;

namespace
{
    using clock = core::updates_manager::clock;
    using common::reg::Root;

    constexpr const char* login = "jo@example.org";
    constexpr const char* newer = "24.11.5.1"; // the program runs 24.11.4.55440
    const QByteArray installer_body = QByteArray("MZ fake installer ").repeated(500);

    QString md5_of(const QByteArray& _bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(_bytes, QCryptographicHash::Md5).toHex());
    }

    QByteArray version_json(const QString& _version_object, const QString& _file, const QString& _md5)
    {
        QString info = QStringLiteral("\"version\": %1").arg(_version_object);
        if (!_file.isNull())
            info += QStringLiteral(", \"file\": \"%1\"").arg(_file);
        if (!_md5.isNull())
            info += QStringLiteral(", \"md5\": \"%1\"").arg(_md5);
        return QStringLiteral("{\"info\": {%1}, \"other\": 1}").arg(info).toUtf8();
    }

    QByteArray offer(const char* _major_minor_patch_build = newer, const QString& _md5 = md5_of(installer_body))
    {
        const auto parts = QString::fromLatin1(_major_minor_patch_build).split(QLatin1Char('.'));
        const auto object = QStringLiteral("{\"major\": %1, \"minor\": %2, \"patch\": %3, \"buildnumber\": %4}")
                                .arg(parts[0], parts[1], parts[2], parts[3]);
        return version_json(object, QStringLiteral("files/palvexsetup.exe"), _md5);
    }

    fake_response update_answer(const QByteArray& _body, int _status = 200)
    {
        fake_response r;
        r.status = _status;
        r.body = _body;
        return r;
    }

    void restore_tmpdir(const QByteArray& _previous)
    {
        if (_previous.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", _previous);
    }

    template <class Predicate> bool wait_until(Predicate _done, std::chrono::milliseconds _patience = 10s)
    {
        QElapsedTimer timer;
        timer.start();
        while (!_done())
        {
            if (timer.elapsed() > _patience.count())
                return false;
            QThread::msleep(10);
        }
        return true;
    }

    // The core as the manager sees it: a timer that the test ticks, a clock that the test moves,
    // and the GUI's side of the boundary.
    class fake_core
    {
    public:
        fake_core() : gui_(new core_testing::test_gui_connector()) {}
        ~fake_core() { gui_->release(); }

        core::updates_manager::services services()
        {
            core::updates_manager::services s;
            s.add_timer = [this](std::function<void()> _f, int64_t _period)
            {
                timer = std::move(_f);
                period = _period;
                return 7;
            };
            s.stop_timer = [this](int32_t _id) { stopped_timer = _id; };
            s.get_login = [] { return std::string(login); };
            s.create_collection = []() -> core::icollection* { return new core::collection(); };
            auto gui = gui_;
            gui->add_ref();
            s.post_message = [gui = std::shared_ptr<core_testing::test_gui_connector>(gui, [](auto* _g) { _g->release(); })](
                                 std::string_view _name, int64_t _seq, core::icollection* _c) { gui->receive_message(_name, _seq, _c); };
            s.now = [this] { return now; };
            return s;
        }

        void advance(std::chrono::seconds _by) { now += _by; }
        void tick()
        {
            advance(std::chrono::seconds(core::updates_manager::timer_period_ms / 1000));
            timer();
        }

        std::vector<core_testing::test_gui_connector::message> messages() const { return gui_->messages(); }
        bool wait_for_messages(size_t _count) const { return gui_->wait_for(_count, 10s); }

        std::function<void()> timer;
        int64_t period = 0;
        int32_t stopped_timer = 0;
        clock::time_point now = clock::time_point(std::chrono::hours(10000));

    private:
        core_testing::test_gui_connector* gui_;
    };

    core::coll_helper make_params(std::optional<bool> _enabled, const std::string& _url = {})
    {
        core::coll_helper c(new core::collection(), true);
        if (_enabled)
            c.set_value_as_bool("enabled", *_enabled);
        if (!_url.empty())
            c.set_value_as_string("url", _url);
        return c;
    }

    class updates_manager_test : public http_testing::http_service_test
    {
    protected:
        void SetUp() override
        {
            http_service_test::SetUp();
            install_update_host(QStringLiteral("127.0.0.1:%1").arg(service_->https_port()).toStdString());
            for (const char* value : {core::updates::update_version_value, core::updates::update_md5_value})
                common::reg::removeValue(Root::CurrentUser, core::updates::registry_key(), QString::fromLatin1(value));
            previous_tmp_ = qgetenv("TMPDIR");
            QDir().mkpath(dir_.file(QStringLiteral("tmp")));
            qputenv("TMPDIR", dir_.file(QStringLiteral("tmp")).toUtf8());
        }

        void TearDown() override
        {
            manager_.reset();
            restore_tmpdir(previous_tmp_);
            config::hosts::external_url_config::instance().clear();
            http_service_test::TearDown();
        }

        static void install_update_host(const std::string& _host)
        {
            auto document = std::make_shared<config::hosts::external_url_config::config_p>();
            document->hosts = {{config::hosts::host_url_type::app_update, _host}};
            config::hosts::external_url_config::instance().install(document);
        }

        core::updates_manager& manager(bool _enabled = true)
        {
            manager_ = std::make_unique<core::updates_manager>(core_.services());
            manager_->init(make_params(_enabled));
            return *manager_;
        }

        void script(const QByteArray& _version_file, const fake_response& _installer = update_answer(installer_body))
        {
            ASSERT_TRUE(service_->script_route("GET", "/version.json", update_answer(_version_file)));
            ASSERT_TRUE(service_->script_route("GET", "/files/palvexsetup.exe", _installer));
        }

        // Runs a GUI check and returns its update_answer.
        core_testing::test_gui_connector::message gui_check(int64_t _seq, const std::string& _url = {})
        {
            const size_t before = core_.messages().size();
            manager_->check(_seq, make_params(std::nullopt, _url));
            EXPECT_TRUE(core_.wait_for_messages(before + 1)) << "no answer to the check";
            const auto all = core_.messages();
            return all.size() > before ? all[before] : core_testing::test_gui_connector::message{};
        }

        std::vector<QString> paths_requested()
        {
            std::vector<QString> paths;
            for (const auto& r : service_->requests())
                paths.push_back(r.path);
            return paths;
        }

        static QString installer_path(const char* _version)
        {
            return common::utils::getProductDataPath() + QStringLiteral("/updates/%1/palvexsetup.exe").arg(QLatin1String(_version));
        }

        static QString registry_value(const char* _name)
        {
            return common::reg::valueString(Root::CurrentUser, core::updates::registry_key(), QString::fromLatin1(_name));
        }

        fake_core core_;
        std::unique_ptr<core::updates_manager> manager_;
        QByteArray previous_tmp_;
    };
} // namespace

TEST_F(updates_manager_test, TimerChecksOnItsFirstTickThenOnlyOnceTheIntervalHasPassed)
{
    testing_support::log_capture logs;
    script(offer("24.11.4.55440")); // the running version: nothing to do
    manager();
    EXPECT_EQ(core_.period, 600000);
    EXPECT_EQ(logs.count(QStringLiteral("is_saas=")), 0) << "init itself checks nothing";

    core_.tick();
    EXPECT_EQ(logs.count(QStringLiteral("is_saas=")), 1) << "the first tick after init checks";
    const auto first = service_->wait_for_requests(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].scheme, QStringLiteral("https"));
    EXPECT_EQ(first[0].path, QStringLiteral("/version.json"));
    EXPECT_EQ(first[0].query, QStringLiteral("login=jo@example.org"));

    // 86,400 s after the check: not more than the interval yet
    for (int i = 0; i < 143; ++i)
        core_.tick();
    core_.advance(600s);
    core_.timer();
    EXPECT_EQ(logs.count(QStringLiteral("is_saas=")), 1);
    EXPECT_EQ(logs.count(QStringLiteral("on timeout")), 145);
    core_.advance(1s);
    core_.timer();
    EXPECT_EQ(logs.count(QStringLiteral("is_saas=")), 2);

    // the remote value is read anew at every tick
    ASSERT_TRUE(quorixlib::testing::set_values(R"({"one_domain_url":"api-domain.invalid", "app_update_interval_secs": 1000})"));
    core_.tick();
    EXPECT_EQ(logs.count(QStringLiteral("is_saas=")), 2);
    core_.tick();
    EXPECT_EQ(logs.count(QStringLiteral("is_saas=")), 3);

    EXPECT_EQ(service_->wait_for_requests(3).size(), 3u);
    EXPECT_TRUE(core_.messages().empty()) << "timer checks report only success";
}

TEST_F(updates_manager_test, TheApplicationOptionIsTheIntervalWithoutARemoteValue)
{
    testing_support::log_capture logs;
    load_app_ini("[dev]\napp_update_interval_secs=1200\n");
    script(offer("24.11.4.55440"));
    manager();
    core_.tick(); // init set the last check 1200 s back: 1800 s have passed
    core_.tick();
    core_.tick();
    EXPECT_EQ(logs.count(QStringLiteral("is_saas=")), 1);
    core_.tick();
    EXPECT_EQ(logs.count(QStringLiteral("is_saas=")), 2);
    EXPECT_EQ(service_->wait_for_requests(2).size(), 2u);
}

TEST_F(updates_manager_test, GuiCheckDownloadsVerifiesAndPreparesTheInstaller)
{
    script(offer());
    manager();
    const auto reply = gui_check(42);
    EXPECT_EQ(reply.name, "updates/ready");
    EXPECT_EQ(reply.seq, 0);
    EXPECT_EQ(reply.params.get(), nullptr);

    EXPECT_EQ(paths_requested(), (std::vector<QString>{QStringLiteral("/version.json"), QStringLiteral("/files/palvexsetup.exe")}));
    for (const auto& r : service_->requests())
    {
        EXPECT_EQ(r.scheme, QStringLiteral("https"));
        EXPECT_TRUE(r.header(QStringLiteral("User-Agent")).contains(QLatin1String(login)));
    }

    QFile installer(installer_path(newer));
    ASSERT_TRUE(installer.open(QIODevice::ReadOnly)) << installer.fileName().toStdString();
    EXPECT_EQ(installer.readAll(), installer_body);
    EXPECT_EQ(registry_value(core::updates::update_version_value), QString::fromLatin1(newer));

    // the same offer again replaces the prepared installer
    testing_support::log_capture logs;
    EXPECT_EQ(gui_check(43).name, "updates/ready");
    EXPECT_TRUE(logs.contains(QStringLiteral("installer existed")));
}

TEST_F(updates_manager_test, GuiCheckAnswersNotReadyWithTheReasonAndLeavesNothingBehind)
{
    const QString md5 = md5_of(installer_body);
    const QString file = QStringLiteral("files/palvexsetup.exe");
    const QString full = QStringLiteral("{\"major\": 24, \"minor\": 11, \"patch\": 5, \"buildnumber\": 1}");
    struct row
    {
        const char* what;
        fake_response version;
        fake_response installer;
        bool network_error;
        bool update_error;
        const char* log;
    };
    const row rows[] = {
        {"wrong checksum", update_answer(offer(newer, md5_of("other"))), update_answer(installer_body), true, false, "wrong md5"},
        {"checksum in capitals", update_answer(offer(newer, md5.toUpper())), update_answer(installer_body), true, false, "wrong md5"},
        {"same version", update_answer(offer("24.11.4.55440")), update_answer(installer_body), false, false,
         "is greater or equal than server version"},
        {"older version", update_answer(offer("23.1.0.0")), update_answer(installer_body), false, false,
         "is greater or equal than server version"},
        {"no file", update_answer(version_json(full, QString(), md5)), update_answer(installer_body), false, true, "bad json data"},
        {"no md5", update_answer(version_json(full, file, QString())), update_answer(installer_body), false, true, "bad json data"},
        {"negative part", update_answer(offer("25.-1.0.0")), update_answer(installer_body), false, true, "bad json data"},
        {"not json", update_answer("<html>"), update_answer(installer_body), false, true, "bad json doc"},
        {"json array", update_answer("[1, 2]"), update_answer(installer_body), false, true, "bad json doc"},
        {"version file missing", update_answer("no", 404), update_answer(installer_body), true, false, "wrong http code: 404"},
        {"empty version file", update_answer(""), update_answer(installer_body), true, false, "bad response"},
        {"installer missing", update_answer(offer()), update_answer("gone", 404), true, false, "wrong http code: 404"},
    };

    manager();
    int64_t seq = 100;
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(service_->clear());
        ASSERT_TRUE(service_->script_route("GET", "/version.json", r.version));
        ASSERT_TRUE(service_->script_route("GET", "/files/palvexsetup.exe", r.installer));
        testing_support::log_capture logs;

        const auto reply = gui_check(++seq);
        EXPECT_EQ(reply.name, "updates/not_ready");
        EXPECT_EQ(reply.seq, seq);
        ASSERT_NE(reply.params.get(), nullptr);
        EXPECT_EQ(reply.params.get_value_as_bool("network_error"), r.network_error);
        EXPECT_EQ(reply.params.get_value_as_bool("update_error"), r.update_error);
        EXPECT_TRUE(logs.contains(QString::fromLatin1(r.log))) << logs.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(QDir(common::utils::getProductDataPath() + QStringLiteral("/updates")).exists());
        EXPECT_TRUE(registry_value(core::updates::update_version_value).isEmpty());
    }
}

TEST_F(updates_manager_test, AVersionWithoutBuildNumberReadsAsBuildZero)
{
    script(version_json(QStringLiteral("{\"major\": 24, \"minor\": 11, \"patch\": 5}"), QStringLiteral("files/palvexsetup.exe"),
                        md5_of(installer_body)));
    manager();
    EXPECT_EQ(gui_check(5).name, "updates/ready");
    EXPECT_TRUE(QFile::exists(installer_path("24.11.5.0")));
}

TEST_F(updates_manager_test, TimerCheckPostsNothingOnFailure)
{
    testing_support::log_capture logs;
    script(offer(newer, md5_of("other")));
    manager();
    core_.tick();
    // checks run in order on one thread: once the GUI's update_answer is here the timer's check has ended
    const auto reply = gui_check(9);
    EXPECT_TRUE(logs.count(QStringLiteral("wrong md5")) == 2);
    const auto all = core_.messages();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].name, "updates/not_ready");
    EXPECT_EQ(all[0].seq, 9);
    EXPECT_TRUE(all[0].params.get_value_as_bool("network_error"));
}

TEST_F(updates_manager_test, TimerCheckReportsSuccess)
{
    script(offer());
    manager();
    core_.tick();
    ASSERT_TRUE(core_.wait_for_messages(1));
    EXPECT_EQ(core_.messages()[0].name, "updates/ready");
    EXPECT_EQ(core_.messages()[0].seq, 0);
}

TEST_F(updates_manager_test, TheGuisUrlReplacesTheUpdateHostButOnlyOverHttps)
{
    ASSERT_TRUE(service_->script_route("GET", "/custom/version.json", update_answer(offer())));
    ASSERT_TRUE(service_->script_route("GET", "/custom/files/palvexsetup.exe", update_answer(installer_body)));
    manager();
    EXPECT_EQ(gui_check(1, QString(service_->base_url() + QStringLiteral("/custom/")).toStdString()).name, "updates/ready");
    EXPECT_EQ(paths_requested(),
              (std::vector<QString>{QStringLiteral("/custom/version.json"), QStringLiteral("/custom/files/palvexsetup.exe")}));
    EXPECT_EQ(service_->requests()[0].query, QStringLiteral("login=jo@example.org"));

    ASSERT_TRUE(service_->clear());
    for (const QString& url :
         {QString(service_->plain_base_url() + QStringLiteral("/custom/")), QString(service_->base_url() + QStringLiteral("/custom"))})
    {
        SCOPED_TRACE(url.toStdString());
        const auto reply = gui_check(2, url.toStdString());
        EXPECT_EQ(reply.name, "updates/not_ready");
        EXPECT_TRUE(reply.params.get_value_as_bool("update_error"));
    }
    EXPECT_TRUE(service_->requests().empty());
}

TEST_F(updates_manager_test, RedirectsToPlainHttpAreNotFollowed)
{
    const QString plain = service_->plain_base_url();
    for (const char* path : {"/version.json", "/files/palvexsetup.exe"})
    {
        SCOPED_TRACE(path);
        ASSERT_TRUE(service_->clear());
        script(offer());
        fake_response moved = update_answer("moved", 302);
        moved.headers = {{QStringLiteral("Location"), plain + QLatin1String(path)}};
        ASSERT_TRUE(service_->script_route("GET", path, moved));
        if (!manager_)
            manager();

        const auto reply = gui_check(3);
        EXPECT_EQ(reply.name, "updates/not_ready");
        EXPECT_TRUE(reply.params.get_value_as_bool("network_error"));
        for (const auto& r : service_->requests())
            EXPECT_EQ(r.scheme.toStdString(), "https") << r.path.toStdString();
        EXPECT_FALSE(QFile::exists(installer_path(newer)));
    }
}

TEST_F(updates_manager_test, WithoutUpdateHostACheckDoesNothingButCountsAsDone)
{
    testing_support::log_capture logs;
    install_update_host("");
    script(offer());
    manager();
    manager_->check(4, make_params(std::nullopt));
    EXPECT_TRUE(logs.contains(QStringLiteral("is_saas=0, app_update=")));

    // the check moved the last check time: the first tick does not check again
    install_update_host(QStringLiteral("127.0.0.1:%1").arg(service_->https_port()).toStdString());
    core_.tick();
    EXPECT_EQ(logs.count(QStringLiteral("is_saas=")), 1);
    QThread::msleep(200);
    EXPECT_TRUE(service_->requests().empty());
    EXPECT_TRUE(core_.messages().empty());
}

TEST_F(updates_manager_test, InitRunsOnceAndDisabledUpdatesHaveNoTimerNorThread)
{
    testing_support::log_capture logs;
    script(offer());
    auto& m = manager(false);
    EXPECT_TRUE(logs.contains(QStringLiteral("enabled=0")));
    EXPECT_FALSE(core_.timer);
    EXPECT_EQ(m.get_timer_id(), 0);

    m.init(make_params(true));
    EXPECT_TRUE(logs.contains(QStringLiteral("already initialized")));
    EXPECT_FALSE(core_.timer);

    // asked anyway: answered at once, nothing fetched
    const auto reply = gui_check(6);
    EXPECT_EQ(reply.name, "updates/not_ready");
    EXPECT_TRUE(reply.params.get_value_as_bool("update_error"));
    EXPECT_TRUE(service_->requests().empty());

    // "enabled" absent counts as false
    manager_ = std::make_unique<core::updates_manager>(core_.services());
    manager_->init(make_params(std::nullopt));
    EXPECT_FALSE(core_.timer);
}

TEST_F(updates_manager_test, StopEndsTheTimerAndARunningTransfer)
{
    fake_response slow = update_answer(offer());
    slow.delay_seconds = 30;
    ASSERT_TRUE(service_->script_route("GET", "/version.json", slow));
    auto& m = manager();
    EXPECT_EQ(m.get_timer_id(), 7);
    m.check(8, make_params(std::nullopt));
    ASSERT_EQ(service_->wait_for_requests(1).size(), 1u);

    QElapsedTimer timer;
    timer.start();
    m.stop();
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_EQ(core_.stopped_timer, 7);
    EXPECT_TRUE(core_.messages().empty()) << "an aborted check is not reported";
}

TEST_F(updates_manager_test, NothingDownloadedIsStarted)
{
    const auto set = [](const char* _name, const QString& _value)
    {
        common::reg::createKeyIfNotExists(Root::CurrentUser, core::updates::registry_key());
        common::reg::setValueString(Root::CurrentUser, core::updates::registry_key(), QString::fromLatin1(_name), _value);
    };

    testing_support::log_capture logs;
    EXPECT_FALSE(core::updates_manager::run_staged_update()) << "nothing prepared";
    EXPECT_FALSE(core::updates::binary::run_update());
    EXPECT_TRUE(logs.contains(QStringLiteral("update_version is empty")));

    set(core::updates::update_version_value, QStringLiteral("24.11.4.55440"));
    EXPECT_FALSE(core::updates_manager::run_staged_update());
    EXPECT_TRUE(logs.contains(QStringLiteral("update version is less or equal than current version(24.11.4.55440)")));

    set(core::updates::update_version_value, QString::fromLatin1(newer));
    EXPECT_FALSE(core::updates_manager::run_staged_update());
    EXPECT_TRUE(logs.contains(QStringLiteral("installer doesn't exist")));

    // a prepared update: checked again, then refused on this platform; the value stays for later
    script(offer());
    manager();
    ASSERT_EQ(gui_check(1).name, "updates/ready");
    logs.clear();
    manager_->run_update();
    ASSERT_TRUE(core_.wait_for_messages(2));
    EXPECT_EQ(core_.messages()[1].name, "updates/failed");
    EXPECT_EQ(core_.messages()[1].seq, 0);
    EXPECT_FALSE(logs.contains(QStringLiteral("wrong md5")));
    EXPECT_TRUE(logs.contains(QStringLiteral("not supported on this platform")));
    EXPECT_EQ(registry_value(core::updates::update_version_value), QString::fromLatin1(newer));

    // a changed installer is caught right before the start
    QFile installer(installer_path(newer));
    ASSERT_TRUE(installer.open(QIODevice::Append));
    installer.write("tampered");
    installer.close();
    logs.clear();
    EXPECT_FALSE(core::updates_manager::run_staged_update());
    EXPECT_TRUE(logs.contains(QStringLiteral("wrong md5")));
    EXPECT_FALSE(logs.contains(QStringLiteral("not supported on this platform")));
}

namespace
{
    // The GUI's update messages through a running core.
    class updates_dispatcher_test : public core_testing::core_bridge_test
    {
    protected:
        static void SetUpTestSuite() { service_ = new testing_support::fake_service(); }
        static void TearDownTestSuite()
        {
            delete service_;
            service_ = nullptr;
        }

        void SetUp() override
        {
            ASSERT_TRUE(service_->is_running()) << service_->error().toStdString();
            ASSERT_TRUE(service_->clear());
            core_bridge_test::SetUp();
            // the downloaded installer's temporary file stays in the temporary folder
            previous_tmp_ = qgetenv("TMPDIR");
            QDir().mkpath(data_.file(QStringLiteral("tmp")));
            qputenv("TMPDIR", data_.file(QStringLiteral("tmp")).toUtf8());
            common::tls::set_builtin_certificate(http_testing::read_text_file(service_->ca_path()));
            auto document = std::make_shared<config::hosts::external_url_config::config_p>();
            document->hosts = {
                {config::hosts::host_url_type::app_update, QStringLiteral("127.0.0.1:%1").arg(service_->https_port()).toStdString()}};
            config::hosts::external_url_config::instance().install(document);
            common::reg::removeValue(Root::CurrentUser, core::updates::registry_key(),
                                     QString::fromLatin1(core::updates::update_version_value));
        }

        void TearDown() override
        {
            core_bridge_test::TearDown();
            restore_tmpdir(previous_tmp_);
            common::tls::set_builtin_certificate({});
            config::hosts::external_url_config::instance().clear();
        }

        core_testing::test_gui_connector::message reply_to(int64_t _seq, const char* _name)
        {
            core_testing::test_gui_connector::message found;
            wait_until(
                [&]
                {
                    for (const auto& m : replies())
                    {
                        if (m.name == _name && m.seq == _seq)
                        {
                            found = m;
                            return true;
                        }
                    }
                    return false;
                });
            return found;
        }

        static inline testing_support::fake_service* service_ = nullptr;
        QByteArray previous_tmp_;
    };
} // namespace

TEST_F(updates_dispatcher_test, GuiMessagesReachTheManager)
{
    ASSERT_TRUE(service_->script_route("GET", "/version.json", update_answer(offer())));
    ASSERT_TRUE(service_->script_route("GET", "/files/palvexsetup.exe", update_answer(installer_body)));
    link();

    // before "updates/init" there is no thread to check on
    send("updates/check", 3);
    const auto early = reply_to(3, "updates/not_ready");
    ASSERT_NE(early.params.get(), nullptr);
    EXPECT_TRUE(early.params.get_value_as_bool("update_error"));

    send("updates/init", 4, [](core::coll_helper& _c) { _c.set_value_as_bool("enabled", true); });
    send("updates/check", 5);
    EXPECT_EQ(reply_to(0, "updates/ready").name, "updates/ready");
    EXPECT_TRUE(QFile::exists(common::utils::getProductDataPath() + QStringLiteral("/updates/24.11.5.1/palvexsetup.exe")));

    send("updates/run", 6);
    EXPECT_EQ(reply_to(0, "updates/failed").name, "updates/failed");
    EXPECT_EQ(service_->requests().size(), 2u);
}
