#include <filesystem>

#include "common.shared/encryption/cipher.h"
#include "core/archive/storage.h"
#include "core/connections/login_info.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/fetch_parameters.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlvpack.h"
#include "im_fixture.h"
#include "tests/support/log_capture.h"

namespace
{
    using namespace im_testing;
    using core::wim::im;

    class im_login_test : public im_session_test
    {
    protected:
        static QString wim_path(const std::string& _tail) { return path_of(core::urls::url_type::wim, _tail); }

        static int64_t now_seconds()
        {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        }

        static QByteArray signed_in()
        {
            return QByteArray(R"({"response": {"statusCode": 200, "data": {"hostTime": )") + QByteArray::number(qlonglong(now_seconds())) +
                   R"(, "token": {"expiresIn": 86400, "a": "A-TOKEN"}}}})";
        }

        // The event stream it names is on loopback where nothing listens: the fetch loop goes nowhere.
        static QByteArray session_started()
        {
            return QByteArray(R"({"response": {"statusCode": 200, "data": {"ts": )") + QByteArray::number(qlonglong(now_seconds())) +
                   R"(, "aimsid": "001.2.3:4", "fetchBaseURL": "https://127.0.0.1:1/fetchEvents?aimsid=001.2.3:4&x=1",
                       "myInfo": {"aimId": "me@corp.org", "tenantId": "t-1"}}}})";
        }

        static void password_sign_in(core::coll_helper& _c, bool _save)
        {
            _c.set_value_as_string("login", "me@corp.org");
            _c.set_value_as_string("password", "secret");
            _c.set_value_as_bool("save_auth_data", _save);
        }

        std::filesystem::path auth_file(const std::shared_ptr<im>& _im)
        {
            std::filesystem::path path;
            on_core([&] { path = _im->get_auth_file_path(); });
            return path;
        }
    };
} // namespace

TEST_F(im_login_test, a_password_sign_in_starts_the_session_and_keeps_the_authorisation)
{
    ASSERT_TRUE(service_->script_route("POST", wim_path("auth/clientLogin"), answer(signed_in())));
    ASSERT_TRUE(service_->script_route("POST", wim_path("aim/startSession"), answer(session_started())));

    send("login_by_password", 11, [](core::coll_helper& c) { password_sign_in(c, true); });
    ASSERT_TRUE(wait_for("auth_data"));

    const auto result = posted("login_result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].seq, 11);
    EXPECT_TRUE(result[0].params.get_value_as_bool("result"));
    EXPECT_FALSE(result[0].params.is_value_exist("error"));

    const auto started = posted("session_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].seq, 0);
    EXPECT_STREQ(started[0].params.get_value_as_string("aimId"), "me@corp.org");
    const auto auth = posted("auth_data");
    EXPECT_STREQ(auth[0].params.get_value_as_string("aimsid"), "001.2.3:4");
    EXPECT_STREQ(auth[0].params.get_value_as_string("tenantId"), "t-1");

    const auto session = current_im();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->get_login(), "me@corp.org");
    EXPECT_GT(session->get_id(), 0) << "the saved-login list gave the account its number";
    const auto path = auth_file(session);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(path) && std::filesystem::exists(path.parent_path() / "fetch"); })) << path;

    // what was stored is what the next start reads back, the fetch address with its session id
    auto reader = make_im(session->get_id());
    bool loaded = false;
    on_core([&] { loaded = reader->load_auth(); });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(reader->get_auth_parameters()->atoken, "A-TOKEN");
    EXPECT_EQ(reader->get_auth_parameters()->aimsid, "001.2.3:4");
    EXPECT_EQ(reader->get_fetch_parameters()->fetch_url, "https://127.0.0.1:1/fetchEvents?aimsid=001.2.3:4&x=1");
    destroy(reader);
}

TEST_F(im_login_test, a_sign_in_without_save_auth_data_writes_nothing)
{
    ASSERT_TRUE(service_->script_route("POST", wim_path("auth/clientLogin"), answer(signed_in())));
    ASSERT_TRUE(service_->script_route("POST", wim_path("aim/startSession"), answer(session_started())));
    send("login_by_password", 12, [](core::coll_helper& c) { password_sign_in(c, false); });
    ASSERT_TRUE(wait_for("auth_data"));
    const auto session = current_im();
    on_core([&] { session->store_auth_parameters(); });
    wait_for_session_tasks(session);
    EXPECT_FALSE(std::filesystem::exists(auth_file(session)));
}

TEST_F(im_login_test, sign_in_failures_map_to_the_pages_error_numbers)
{
    struct case_t
    {
        int32_t result;
        bool automatic;
        const char* message;
        int32_t error;
    };
    const std::vector<case_t> cases = {
        {6, false, "login_result", 1}, {38, false, "login_result", 9}, {2, false, "login_result", 2}, {23, false, "login_result", 2},
        {6, true, "need_login", -1},   {38, true, "need_login", -1},   {2, true, "login_result", 2},
    };
    auto session = make_im();
    int64_t seq = 100;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.result) + (c.automatic ? " automatic" : ""));
        const auto before = gui_->messages().size();
        on_core([&] { session->post_login_result(++seq, c.result, c.automatic, true); });
        on_core([] {});
        const auto all = gui_->messages();
        ASSERT_EQ(all.size(), before + 1);
        const auto& m = all.back();
        EXPECT_EQ(m.name, c.message);
        if (c.error < 0)
        {
            EXPECT_EQ(m.seq, 0);
            EXPECT_TRUE(m.params.get_value_as_bool("is_auth_error"));
        }
        else
        {
            EXPECT_EQ(m.seq, seq);
            EXPECT_FALSE(m.params.get_value_as_bool("result"));
            EXPECT_EQ(m.params.get_value_as_int("error"), c.error);
            EXPECT_TRUE(m.params.get_value_as_bool("need_fill_profile"));
        }
    }
    destroy(session);

    // through the service: a refused password with detail 3012 is 38
    ASSERT_TRUE(service_->script_route("POST", wim_path("auth/clientLogin"),
                                       answer(R"({"response": {"statusCode": 330, "statusDetailCode": 3012}})")));
    send("login_by_password", 13, [](core::coll_helper& c) { password_sign_in(c, true); });
    ASSERT_TRUE(wait_for("login_result", 6));
    const auto result = posted("login_result");
    EXPECT_EQ(result.back().seq, 13);
    EXPECT_EQ(result.back().params.get_value_as_int("error"), 9);
    EXPECT_TRUE(posted("session_started").empty());
}

TEST_F(im_login_test, a_session_destroyed_mid_sign_in_posts_nothing)
{
    auto slow = answer(signed_in());
    slow.delay_seconds = 0.3;
    ASSERT_TRUE(service_->script_route("POST", wim_path("auth/clientLogin"), slow));
    auto session = make_im();
    on_core(
        [&]
        {
            core::login_info info;
            info.login_type = 0;
            info.login = "me@corp.org";
            info.password = "secret";
            session->login(14, info);
        });
    destroy(session);
    std::this_thread::sleep_for(600ms);
    on_core([] {});
    EXPECT_TRUE(posted_names().empty());
}

TEST_F(im_login_test, a_token_sign_in_answers_and_starts_the_session)
{
    ASSERT_TRUE(service_->script_route("POST", wim_path("aim/startSession"), answer(session_started())));
    send("login_by_token", 15, [](core::coll_helper& c) { c.set_value_as_string("token", "TOKEN-1"); });
    ASSERT_TRUE(wait_for("session_started"));
    EXPECT_EQ(posted("login_result").at(0).seq, 15);
    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].body.indexOf("TOKEN-1"), -1);
}

TEST_F(im_login_test, the_stored_authorisation)
{
    common::encryption::set_master_key("master key of the test");
    auto session = make_im(21);
    const auto path = auth_file(session);

    {
        SCOPED_TRACE("an OAuth2 token and a device id are enough, without a service token; the file is enciphered");
        on_core(
            [&]
            {
                auto& auth = *session->get_auth_parameters();
                auth.aimid = "me@corp.org";
                auth.o2token = "O2";
                auth.devid = "dev";
                auth.aimsid = "001.2.3:4";
                auth.id_token = "IDT";
                session->store_auth_parameters();
            });
        ASSERT_TRUE(eventually([&] { return std::filesystem::exists(path); }));
        core::tools::binary_stream plain;
        ASSERT_TRUE(core::archive::storage::load_from_file(path, plain, core::archive::encryption_mode::none, std::string()));
        core::wim::auth_parameters probe;
        EXPECT_FALSE(probe.unserialize(plain));

        auto reader = make_im(21);
        bool loaded = false;
        on_core([&] { loaded = reader->load_auth(); });
        EXPECT_TRUE(loaded);
        EXPECT_EQ(reader->get_auth_parameters()->o2token.value_or(""), "O2");
        EXPECT_EQ(reader->get_auth_parameters()->id_token.value_or(""), "IDT");
        destroy(reader);
    }

    for (const uint32_t dropped : {4u, 5u})
    {
        SCOPED_TRACE(dropped);
        core::tools::tlvpack inner;
        for (const uint32_t type : {1u, 2u, 4u, 5u})
            if (type != dropped)
                inner.push_child(core::tools::tlv(type, std::string("x")));
        inner.push_child(core::tools::tlv(7, int64_t(1)));
        inner.push_child(core::tools::tlv(8, int64_t(0)));
        core::tools::tlvpack outer;
        outer.push_child(core::tools::tlv(0, inner));
        core::tools::binary_stream file;
        outer.serialize(file);
        ASSERT_TRUE(core::archive::storage::save_to_file(path, file, core::archive::encryption_mode::master_key, std::string()));

        testing_support::log_capture log;
        bool loaded = true;
        on_core([&] { loaded = session->load_auth(); });
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(log.contains(QStringLiteral("[load_auth] failed to unserialize auth")));
    }

    {
        SCOPED_TRACE("erasing removes the file");
        on_core([&] { session->erase_auth_data(); });
        EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(path); }));
        EXPECT_TRUE(session->get_auth_parameters()->aimid.empty());
    }
    destroy(session);
    common::encryption::set_master_key({});
}

TEST_F(im_login_test, a_browser_sign_in_posts_an_address_with_state_and_challenge)
{
    send("login_via_browser", 16);
    ASSERT_TRUE(wait_for("login/require_oauth_no_login"));
    const QUrl url(QString::fromUtf8(posted("login/require_oauth_no_login")[0].params.get_value_as_string("auth_url")));
    EXPECT_TRUE(url.path().endsWith(QStringLiteral("/auth/oidc/authorize"))) << url.toString().toStdString();
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("state")).size(), 43);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge")).size(), 43);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
}

TEST_F(im_login_test, connecting_with_a_stored_sign_in_waits_for_the_passcode_and_starts_the_session)
{
    ASSERT_TRUE(service_->script_route("POST", wim_path("aim/startSession"), answer(session_started())));
    auto writer = make_im(9);
    const auto path = auth_file(writer);
    on_core(
        [&]
        {
            auto& auth = *writer->get_auth_parameters();
            auth.aimid = "me@corp.org";
            auth.atoken = "STORED";
            auth.devid = "dev";
            auth.aimsid = "001.2.3:4";
            writer->store_auth_parameters();
        });
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(path); }));
    destroy(writer);

    // the organisation's configuration keeps every host on the fake service
    const auto host = QStringLiteral("127.0.0.1:%1").arg(service_->https_port());
    const QByteArray document = QStringLiteral(R"({"api-urls": {"main-api": "%1", "main-binary-api": "%1"},
        "templates-urls": {"files-parsing": "%1", "stickerpack-sharing": "%1", "profile": "%1"}})")
                                    .arg(host)
                                    .toUtf8();
    ASSERT_TRUE(service_->script_route("GET", QStringLiteral("/brixel-config.json"), answer(document)));
    const auto location = QStringLiteral("https://%1/brixel-config.json?domain=corp.org").arg(host).toStdString();
    on_core(
        [&]
        {
            core::g_core->set_external_config_url(location);
            core::g_core->set_local_pin("1234");
            core::g_core->set_locked(true);
        });
    auto session = make_im(9);
    on_core([&] { session->connect(); });
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(service_->requests().empty()) << "nothing before the passcode";

    on_core([&] { session->enter_local_pin(91, "0000"); });
    on_core([&] { session->enter_local_pin(92, "1234"); });
    ASSERT_TRUE(wait_for("session_started"));
    const auto checked = posted("localpin/checked");
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(checked[0].seq, 91);
    EXPECT_FALSE(checked[0].params.get_value_as_bool("result"));
    EXPECT_TRUE(checked[1].params.get_value_as_bool("result"));
    EXPECT_STREQ(posted("auth_data")[0].params.get_value_as_string("aimsid"), "001.2.3:4");
    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), 2u);
    // a sign-in stored by another version asks for the configuration of its login
    EXPECT_EQ(requests[0].query_item(QStringLiteral("email")), QStringLiteral("me@corp.org"));
    EXPECT_EQ(requests[0].query_item(QStringLiteral("domain")), QStringLiteral("corp.org"));
    EXPECT_NE(requests[1].body.indexOf("a=STORED"), -1);
    std::string saved;
    on_core([&] { saved = core::g_core->get_external_config_url(); });
    EXPECT_EQ(saved, location + "&email=me%40corp.org");
    destroy(session);

    // without a stored sign-in the account is signed out
    on_core([] { core::g_core->set_locked(false); });
    testing_support::log_capture log;
    auto empty = make_im(10);
    on_core([&] { empty->connect(); });
    EXPECT_TRUE(eventually([&] { return log.contains(QStringLiteral("force logout: !flag_auth")); }));
    EXPECT_TRUE(log.contains(QStringLiteral("[load_auth] failed to load auth")));
    destroy(empty);
}

TEST_F(im_login_test, a_set_passcode_locks_the_next_start_and_a_disabled_one_does_not)
{
    auto session = make_im(11);
    bool locked = false;
    bool right = false;
    bool wrong = true;
    on_core(
        [&]
        {
            core::g_core->set_locked(false);
            session->set_local_pin("2468");
            locked = core::g_core->is_locked();
            right = core::g_core->verify_local_pin("2468");
            wrong = core::g_core->verify_local_pin("1357");
        });
    EXPECT_TRUE(locked);
    EXPECT_TRUE(right);
    EXPECT_FALSE(wrong);
    on_core(
        [&]
        {
            session->disable_local_pin(12);
            locked = core::g_core->is_locked();
        });
    EXPECT_FALSE(locked);
    destroy(session);
}

TEST_F(im_login_test, signing_out_ends_the_session_on_the_service_and_forgets_the_authorisation)
{
    ASSERT_TRUE(service_->script_route("POST", wim_path("auth/clientLogin"), answer(signed_in())));
    ASSERT_TRUE(service_->script_route("POST", wim_path("aim/startSession"), answer(session_started())));
    ASSERT_TRUE(service_->script_route("GET", wim_path("aim/endSession"), answer(R"({"response": {"statusCode": 200}})")));
    send("login_by_password", 17, [](core::coll_helper& c) { password_sign_in(c, true); });
    ASSERT_TRUE(wait_for("auth_data"));
    const auto path = auth_file(current_im());
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(path); }));

    send("logout", 18);
    ASSERT_TRUE(wait_for("session_finished"));
    EXPECT_EQ(posted("need_login").size(), 1u);
    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].path, wim_path("aim/endSession"));
    EXPECT_EQ(requests[2].query_item(QStringLiteral("aimsid")), QStringLiteral("001.2.3:4"));
    EXPECT_EQ(requests[2].query_item(QStringLiteral("invalidateToken")), QStringLiteral("1"));
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(path); }));
    EXPECT_FALSE(current_im()) << "the container dropped the session";
}
