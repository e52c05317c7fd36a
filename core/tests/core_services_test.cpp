#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "common.shared/config/config.h"
#include "common.shared/utils/paths.h"
#include "core/connections/null_im.h"
#include "core/connections/login_info.h"
#include "core/crash_sender.h"
#include "core/proxy_settings_manager.h"
#include "core/send_feedback.h"
#include "core/statistics.h"
#include "core/archive/storage.h"
#include "core/tools/binary_stream.h"
#include "common.shared/encryption/cipher.h"
#include "libquorix/src/quorix.h"
#include "core_bridge_fixture.h"
#include "core_dispatcher_test_access.h"
#include "tests/support/log_capture.h"


namespace
{
    namespace fs = std::filesystem;
    using core_testing::core_bridge_test;

    // Records what the dispatcher asks of the session.
    class session_stub : public core::null_im
    {
    public:
        session_stub() : core::null_im(core::im_login_id(std::string(), 1), nullptr, nullptr) {}
        std::string get_login() const override { return "user@palvex.invalid"; }
        void send_voip_allocate(const std::string& _text) override { record("allocate " + _text); }
        void send_voip_webrtc(const core::voip_webrtc_record& _r) override
        {
            record("webrtc " + std::to_string(_r.type) + " " + _r.first + " " + _r.second);
        }
        void send_call_events(const std::string& _text, int64_t _n) override { record("events " + _text + " " + std::to_string(_n)); }
        void update_contact_counter(const std::string& _c, int32_t _n) override { record("counter " + _c + " " + std::to_string(_n)); }
        void set_max_parallel_packets_count(uint32_t _n) override { record("parallel " + std::to_string(_n)); }
        void handle_net_error(const std::string&, int32_t _code) override { record("net_error " + std::to_string(_code)); }
        void send_feedback_to_server(int64_t _seq, const std::string& _archive, const std::string& _message, const std::string&,
                                     const std::string& _aimid, const std::vector<std::string>& _attachments) override
        {
            record("feedback " + std::to_string(_seq) + " " + _message + " " + _aimid + " " + std::to_string(_attachments.size()) +
                   (_archive.empty() ? " no-archive" : " archive"));
        }
        void on_encryption_changed() override { record("rewrite"); }

        std::vector<std::string> calls() const
        {
            std::lock_guard<std::mutex> lock(mutex_);
            return calls_;
        }

    private:
        void record(std::string _call)
        {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.push_back(std::move(_call));
        }
        mutable std::mutex mutex_;
        std::vector<std::string> calls_;
    };

    class core_services_test : public core_bridge_test
    {
    protected:
        void SetUp() override
        {
            core_bridge_test::SetUp();
            session_ = std::make_shared<session_stub>();
            core::im_container::set_session_factory([s = session_](const core::im_login_id&, auto, auto) { return s; });
        }
        void TearDown() override
        {
            core_bridge_test::TearDown();
            core::im_container::set_session_factory({});
            core::send_feedback::set_sender({});
        }

        fs::path data() const { return fs::path(common::utils::getProductDataPath().toStdString()); }

        std::vector<std::string> names_of(const std::string& _name) const
        {
            std::vector<std::string> out;
            for (const auto& m : gui_->messages())
                if (m.name == _name)
                    out.push_back(m.name);
            return out;
        }

        std::shared_ptr<session_stub> session_;
    };

    void write_file(const fs::path& _path, const std::string& _text)
    {
        fs::create_directories(_path.parent_path());
        std::ofstream(_path, std::ios::binary) << _text;
    }

    std::string read_settings_file(const fs::path& _path)
    {
        std::ifstream in(_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
} // namespace

TEST_F(core_services_test, InterruptedEncryptionSwitchRollsBackOrCompletes)
{
    link();
    ASSERT_TRUE(on_core([] {}));
    const auto settings = data() / "settings";

    for (const bool stored_after_crash : {false, true})
    {
        SCOPED_TRACE(stored_after_crash);
        write_file(settings / "ui2.stg", "gui-old");
        fs::remove(settings / "theme.stg");
        ASSERT_TRUE(on_core([&] { ASSERT_TRUE(core::g_core->begin_encryption_switch(true)); }));
        // the switch rewrote one store and created another, then the process died
        write_file(settings / "ui2.stg", "gui-new");
        write_file(settings / "theme.stg", "theme-new");

        ASSERT_TRUE(on_core([&] { core::g_core->recover_encryption_switch(stored_after_crash); }));
        EXPECT_EQ(core::g_core->is_encryption_enabled(), stored_after_crash);
        EXPECT_FALSE(fs::exists(data() / "encryption_switch"));
        if (stored_after_crash)
        {
            EXPECT_EQ(read_settings_file(settings / "ui2.stg"), "gui-new");
            EXPECT_TRUE(fs::exists(settings / "theme.stg"));
        }
        else
        {
            EXPECT_EQ(read_settings_file(settings / "ui2.stg"), "gui-old") << "rolled back to the old mode's content";
            EXPECT_FALSE(fs::exists(settings / "theme.stg")) << "a store the switch created goes";
        }
    }
}

TEST_F(core_services_test, EncryptionSwitchBothWays)
{
    link();
    ASSERT_TRUE(on_core([] { core::g_core->recover_encryption_switch(false); }));
    write_file(data() / "stats" / "stats_sn.stg", "x");

    for (const bool target : {true, false})
    {
        SCOPED_TRACE(target);
        testing_support::log_capture logs;
        ASSERT_TRUE(on_core([&] { core::g_core->set_encryption_enabled(target); }));
        EXPECT_EQ(core::g_core->is_encryption_enabled(), target);
        bool stored = !target;
        ASSERT_TRUE(on_core([&] { stored = core::g_core->get_encryption_setting(); }));
        EXPECT_EQ(stored, target);
        EXPECT_FALSE(fs::exists(data() / "stats"));
        EXPECT_FALSE(fs::exists(data() / "encryption_switch"));
        EXPECT_TRUE(logs.contains(QStringLiteral("saved ims: "))) << "the login list is rewritten in the new mode";
        EXPECT_TRUE(logs.contains(QStringLiteral("[set_encryption_enabled] encryption_enabled=%1").arg(target ? 1 : 0)));

        // the same value again changes nothing
        testing_support::log_capture again;
        ASSERT_TRUE(on_core([&] { core::g_core->set_encryption_enabled(target); }));
        EXPECT_FALSE(again.contains(QStringLiteral("[set_encryption_enabled]")));
        EXPECT_FALSE(again.contains(QStringLiteral("saved ims: ")));
    }
    const auto calls = session_->calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "rewrite"), 2);
}

TEST_F(core_services_test, ConfigurationUpdateReachesTheServices)
{
    link();
    ASSERT_TRUE(on_core([] { core::g_core->recover_encryption_switch(true); }));
    ASSERT_TRUE(quorixlib::testing::set_values(R"({"wim_parallel_packets_count": -5, "encryption_enabled": false})"));
    int32_t limit = 0;
    core::core_dispatcher::service_links links;
    links.set_transfer_limit = [&limit](int32_t _n) { limit = _n; };
    core::g_core->set_service_links(links);

    const auto before = gui_->messages().size();
    ASSERT_TRUE(on_core([] { core::g_core->on_quorix_updated(R"({"a":1})"); }));
    ASSERT_TRUE(on_core([] { core::g_core->on_quorix_updated(""); }));

    std::vector<core_testing::test_gui_connector::message> updates;
    for (const auto& m : gui_->messages())
        if (m.name == "quorix/update/data")
            updates.push_back(m);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].seq, 0);
    EXPECT_STREQ(updates[0].params.get_value_as_string("data"), R"({"a":1})");
    EXPECT_FALSE(updates[1].params.is_value_exist("data")) << "an empty update has no data";
    EXPECT_GT(gui_->messages().size(), before);

    EXPECT_EQ(limit, 20);
    const auto calls = session_->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "parallel 10"), calls.end());
    EXPECT_FALSE(core::g_core->is_encryption_enabled()) << "the remote switch decides";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "rewrite"), 1);
}

TEST_F(core_services_test, ExternalConfigurationChangeRestartsTheSessionOnNewApiVersion)
{
    link();
    core::core_dispatcher::service_links links;
    links.api_version_changed = [] { return true; };
    core::g_core->set_service_links(links);
    core::g_core->on_external_config_changed();
    ASSERT_TRUE(on_core([] {}));
    const auto calls = session_->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "net_error 1000"), calls.end());
}

TEST_F(core_services_test, ProxyFallsBackToTheSystemProxyOnce)
{
    link();
    ASSERT_TRUE(on_core([] {}));
    core::proxy_settings system;
    system.use_proxy = true;
    system.is_system = true;
    system.server = "127.0.0.1";
    system.port = 3128;
    system.password = "secret";

    struct row
    {
        int32_t user_type;
        bool has_system;
        std::vector<bool> answers;
    };
    for (const auto& r : {row{-1, true, {true, false}}, row{-1, false, {true, false}}, row{0, true, {false}}})
    {
        core::proxy_settings user;
        user.proxy_type = r.user_type;
        core::core_dispatcher_test_access::set_proxy_manager(
            *core::g_core, std::make_shared<core::proxy_settings_manager>(user, r.has_system ? std::optional(system) : std::nullopt));
        for (const bool expected : r.answers)
        {
            const auto before = names_of("proxy_change").size();
            testing_support::log_capture logs;
            bool answer = !expected;
            ASSERT_TRUE(on_core([&] { answer = core::g_core->try_to_apply_alternative_settings(); }));
            EXPECT_EQ(answer, expected);
            EXPECT_EQ(names_of("proxy_change").size(), before + (expected ? 1 : 0));
            if (expected)
            {
                EXPECT_TRUE(logs.contains(QStringLiteral("Switch to proxy:")));
                EXPECT_FALSE(logs.contains(QStringLiteral("secret"))) << "the password is masked";
            }
        }
    }

    testing_support::log_capture logs;
    core::proxy_settings off;
    off.proxy_type = 0;
    ASSERT_TRUE(on_core([&] { core::g_core->set_user_proxy_settings(off); }));
    EXPECT_TRUE(logs.contains(QStringLiteral("Switch to user proxy: disabled")));
}

TEST_F(core_services_test, ServiceHopsReachTheFirstSession)
{
    link();
    ASSERT_TRUE(on_core([] {}));
    core::g_core->post_voip_allocate(7, "alloc");
    core::g_core->post_voip_webrtc(7, {3, "a", "b"});
    core::g_core->post_call_events("ev", 42);
    core::g_core->update_contact_counter("buddy", -1);
    ASSERT_TRUE(on_core([] {}));
    // the start applies the parallel request count first; the hops follow in the order they were posted
    EXPECT_EQ(session_->calls(),
              (std::vector<std::string>{"parallel 10", "allocate alloc", "webrtc 3 a b", "events ev 42", "counter buddy -1"}));

    const auto before = names_of("updates/failed").size();
    ASSERT_TRUE(on_core([] { core::g_core->on_updates_run(); }));
    EXPECT_EQ(names_of("updates/failed").size(), before + 1) << "the manager exists and has nothing to run";
    EXPECT_TRUE(on_core([] { EXPECT_TRUE(core::g_core->is_core_thread()); }));
    EXPECT_FALSE(core::g_core->is_core_thread());
}

TEST_F(core_services_test, FeedbackFormAnswersSuccessAndFailure)
{
    link();
    auto statistics = std::make_shared<core::stats::statistics>("unused");
    ASSERT_TRUE(on_core([&] { core::core_dispatcher_test_access::set_statistics(*core::g_core, statistics); }));
    config::set_external_configuration(std::make_shared<config::external_configuration>(
                                           config::external_configuration{{{config::features::contact_us_via_backend, false}}, {}}),
                                       false);

    for (const bool ok : {true, false})
    {
        std::map<std::string, std::string> sent;
        core::send_feedback::set_sender(
            [&sent, ok](const core::send_feedback& _form)
            {
                sent = _form.form_fields();
                return ok;
            });
        const auto before = gui_->messages().size();
        auto factory = core_->get_factory();
        core::coll_helper params(factory->create_collection(), true);
        factory->release();
        params.set_value_as_string("message", "hello");
        ASSERT_TRUE(on_core([&] { core::g_core->on_feedback_send(31, params); }));
        ASSERT_TRUE(gui_->wait_for(before + 1));
        ASSERT_TRUE(on_core([] {}));
        const auto m = gui_->messages().back();
        EXPECT_EQ(m.name, "feedback/sent");
        EXPECT_EQ(m.seq, 31);
        EXPECT_EQ(m.params.get_value_as_bool("succeeded"), ok);
        EXPECT_EQ(sent["fb.message"], "hello");
        EXPECT_EQ(sent["fb.referrer"], "") << "missing values are empty";
        ASSERT_TRUE(on_core([] {}));
        ASSERT_FALSE(statistics->recorded_events().empty());
        EXPECT_EQ(statistics->recorded_events().back().id, ok ? 22002 : 22003);
    }
    config::reset_external_configuration();
}

TEST_F(core_services_test, StatisticsEventsAndCrashReports)
{
    link();
    auto statistics = std::make_shared<core::stats::statistics>("unused");
    ASSERT_TRUE(on_core([&] { core::core_dispatcher_test_access::set_statistics(*core::g_core, statistics); }));
    core::g_core->send_system_info_event(1);
    core::g_core->insert_event(5, {{"k", "v"}});
    ASSERT_TRUE(on_core([] {}));
    const auto events = statistics->recorded_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].id, 1003);
    ASSERT_EQ(events[0].props.size(), 4u);
    EXPECT_EQ(events[0].props[0].first, "hashed_user_key");
    EXPECT_EQ(events[0].props[0].second.size(), 32u);
    EXPECT_EQ(events[0].props[3].first, "Sys_OS_Version");
    EXPECT_EQ(events[1].id, 5);

    auto sender = std::make_shared<core::dump::report_sender>("", [] {});
    ASSERT_TRUE(on_core([&] { core::core_dispatcher_test_access::set_report_sender(*core::g_core, sender); }));
    {
        testing_support::log_capture logs;
        ASSERT_TRUE(on_core([] { core::g_core->try_send_crash_report(); }));
        EXPECT_TRUE(logs.contains(QStringLiteral("empty url for sending report")));
    }
    core::core_dispatcher::service_links links;
    links.crash_report_url = [] { return std::string("https://127.0.0.1/reports"); };
    core::g_core->set_service_links(links);
    ASSERT_TRUE(on_core([] { core::g_core->try_send_crash_report(); }));
    EXPECT_EQ(sender->requested_urls(), std::vector<std::string>{"https://127.0.0.1/reports"});
}

TEST_F(core_services_test, CrashReportSenderGetsTheFirstSavedLogin)
{
    // a profile with two saved accounts; the session's own login is another one.
    // Written with encryption off, as the profile's (absent) setting has it at start.
    core::core_dispatcher_test_access::set_encryption_switch(*core::g_core, false);
    core::im_login_list list(core::im_login_list::default_file_name());
    list.entries() = {{"saved@palvex.invalid", 2}, {"older@palvex.invalid", 1}};
    list.save();

    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    std::string login;
    ASSERT_TRUE(on_core([&] { login = core::core_dispatcher_test_access::report_sender_login(*core::g_core); }));
    EXPECT_EQ(login, "saved@palvex.invalid");
}

TEST_F(core_services_test, CrashReportSenderWithoutSavedLoginsGetsAnEmptyLogin)
{
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
    std::string login = "unset";
    ASSERT_TRUE(on_core([&] { login = core::core_dispatcher_test_access::report_sender_login(*core::g_core); }));
    EXPECT_EQ(login, "");
}

TEST_F(core_services_test, RemoteConfigurationRefreshesOnTheOptionsPeriodAndCachesUnderTheMasterKey)
{
    link();
    ASSERT_TRUE(on_core([] {}));
    auto o = std::make_shared<config::external_configuration>();
    o->feature_overrides = {{config::features::quorix_enabled, true}};
    config::set_external_configuration(o, false);

    std::mutex mutex;
    std::vector<std::string> urls;
    core::core_dispatcher::service_links links;
    links.download = [&](const std::string& _url, std::string& _body, int32_t& _code)
    {
        std::lock_guard<std::mutex> lock(mutex);
        urls.push_back(_url);
        _code = urls.size() == 1 ? 200 : 304;
        _body = _code == 200 ? R"({"config_v": 12, "cond_s": "c", "config": {"wim_parallel_packets_count": 4}})" : "";
        return true;
    };
    links.app_update_interval = [] { return 1u; }; // seconds
    core::g_core->set_service_links(links);

    ASSERT_TRUE(on_core([] { core::g_core->update_quorix(false); }));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto count = [&]
    {
        std::lock_guard<std::mutex> lock(mutex);
        return urls.size();
    };
    // the first request at the start, the next from the timer a second later
    while (count() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(on_core([] { core::g_core->shutdown_quorix(); }));
    config::reset_external_configuration();

    ASSERT_GE(urls.size(), 2u);
    EXPECT_EQ(urls[0].rfind("https://", 0), 0u) << urls[0];
    EXPECT_NE(urls[0].find("?statlyn_id="), std::string::npos);
    EXPECT_NE(urls[1].find("&config_v=12&cond_s=c&"), std::string::npos) << urls[1];

    const auto cache = data() / "settings" / "quorix.stg";
    const auto cache_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(cache) && std::chrono::steady_clock::now() < cache_deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(cache));
    if (!common::encryption::get_master_key().empty())
    {
        EXPECT_EQ(read_settings_file(cache).find("config_v"), std::string::npos) << "the cache is not in the clear";
    }
    core::tools::binary_stream loaded;
    ASSERT_TRUE(core::archive::storage::load_from_file(cache, loaded, core::archive::encryption_mode::master_key, std::string()));
    EXPECT_NE(std::string(loaded.read_available()).find(R"("config_v": 12)"), std::string::npos);
}
