#include "im_container_fixture.h"

#include "core/connections/login_info.h"

namespace
{
    using core_testing::im_container_fixture;
    using core_testing::message_builder;
    using ::testing::_;
    using ::testing::AllOf;
    using ::testing::Eq;
    using ::testing::Field;
    using ::testing::InSequence;
    using session = ::testing::StrictMock<core_testing::mock_im>;

    constexpr int64_t seq = 42;

    struct handler_case
    {
        const char* name;
        core_testing::message_fill fill;
        std::function<void(session&)> expect;
    };

    auto signs_in(int32_t _type, const std::string& _login, const std::string& _password, bool _save, int32_t _token_type)
    {
        return AllOf(Field(&core::login_info::login_type, _type), Field(&core::login_info::login, _login),
                     Field(&core::login_info::password, _password), Field(&core::login_info::save_auth_data, _save),
                     Field(&core::login_info::token_type, _token_type));
    }

    auto phone(const std::string& _phone, const std::string& _code)
    {
        return AllOf(Field(&core::phone_info::phone, _phone), Field(&core::phone_info::sms_code, _code));
    }

    class im_container_login : public im_container_fixture
    {
    protected:
        // Rows on the current session.
        void run(const std::vector<handler_case>& _cases)
        {
            for (const auto& c : _cases)
            {
                SCOPED_TRACE(c.name);
                c.expect(im());
                send(c.name, seq, c.fill);
                ::testing::Mock::VerifyAndClearExpectations(&im());
                EXPECT_EQ(made_.size(), 1u) << "no session is made";
            }
        }

        // Rows that replace the session: the new one gets the call and becomes current.
        void run_replacing(const std::vector<handler_case>& _cases)
        {
            for (const auto& c : _cases)
            {
                SCOPED_TRACE(c.name);
                const auto before = made_.size();
                on_made_ = c.expect;
                send(c.name, seq, c.fill);
                on_made_ = {};
                ASSERT_EQ(made_.size(), before + 1) << "one new session";
                EXPECT_EQ(container_->get_im(), made_.back()) << "the new session is the current one";
                ::testing::Mock::VerifyAndClearExpectations(made_.back().get());
            }
        }
    };
} // namespace

TEST_F(im_container_login, CurrentSessionNamesCallTheirOperation)
{
    run({
        {"login_get_sms_code",
         [](auto& c, auto&)
         {
             c.set_value_as_string("phone", "+100");
             c.set_value_as_string("locale", "en");
             c.set_value_as_string("country", "US");
         },
         [](session& m) { EXPECT_CALL(m, login_get_sms_code(seq, "US", "+100", "en", false)); }},
        {"login_by_phone",
         [](auto& c, auto&)
         {
             c.set_value_as_string("phone", "+100");
             c.set_value_as_string("sms_code", "1234");
             c.set_value_as_bool("is_login", true);
         },
         [](session& m) { EXPECT_CALL(m, login_by_phone(seq, phone("+100", "1234"))); }},
        {"login_by_phone",
         [](auto& c, auto&)
         {
             c.set_value_as_string("phone", "+100");
             c.set_value_as_string("sms_code", "1234");
         },
         [](session& m) { EXPECT_CALL(m, attach_phone(seq, phone("+100", "1234"))); }},
        {"phoneinfo",
         [](auto& c, auto&)
         {
             c.set_value_as_string("phone", "+100");
             c.set_value_as_string("gui_locale", "de");
         },
         [](session& m) { EXPECT_CALL(m, phoneinfo(seq, "+100", "de")); }},
        {"ostim/get_key", [](auto& c, auto&) { c.set_value_as_string("email", "e@x"); },
         [](session& m) { EXPECT_CALL(m, get_ostim_key(seq, "e@x")); }},
        {"get_code_by_phone_call", [](auto& c, auto&) { c.set_value_as_string("ivr_url", "https://ivr"); },
         [](session& m) { EXPECT_CALL(m, get_code_by_phone_call("https://ivr")); }},
        {"localpin/set", [](auto& c, auto&) { c.set_value_as_string("password", "0000"); },
         [](session& m) { EXPECT_CALL(m, set_local_pin("0000")); }},
        {"localpin/entered", [](auto& c, auto&) { c.set_value_as_string("password", "0000"); },
         [](session& m) { EXPECT_CALL(m, enter_local_pin(seq, "0000")); }},
        {"localpin/disable", {}, [](session& m) { EXPECT_CALL(m, disable_local_pin(seq)); }},
        {"localpin/state", [](auto& c, auto&) { c.set_value_as_bool("locked", true); }, [](session&) {}},
        {"sessions/get", {}, [](session& m) { EXPECT_CALL(m, get_sessions()); }},
        {"sessions/reset", [](auto& c, auto&) { c.set_value_as_string("hash", "h1"); },
         [](session& m) { EXPECT_CALL(m, reset_session(Eq("h1"))); }},
        {"sessions/resetall", [](auto& c, auto&) { c.set_value_as_string("hash", "h1"); },
         [](session& m) { EXPECT_CALL(m, reset_session(Eq("h1"))); }},
        {"sessions/reset", {}, [](session& m) { EXPECT_CALL(m, reset_session(Eq(""))); }},
        {"sessions/resetall", {}, [](session& m) { EXPECT_CALL(m, reset_session(Eq(""))); }},
        {"restart_session", {}, [](session& m) { EXPECT_CALL(m, restart_session(false)); }},
        {"glenta/providers", {}, [](session& m) { EXPECT_CALL(m, get_providers_list(seq)); }},
        {"glenta/auth/provider_edit/callback",
         [](auto& c, auto&)
         {
             c.set_value_as_string("type", "t");
             c.set_value_as_string("action", "link");
             c.set_value_as_string("code", "c");
             c.set_value_as_string("state", "s");
         },
         [](session& m) { EXPECT_CALL(m, provider_edit_auth_callback(seq, "c", "s", "link", "t")); }},
        {"silent_token/get", [](auto& c, auto&) { c.set_value_as_string("miniapp_id", "app"); },
         [](session& m) { EXPECT_CALL(m, get_silent_token(seq, "app")); }},
        {"send_notify_sms", [](auto& c, auto&) { c.set_value_as_string("smsNotifyContext", "ctx"); },
         [](session& m) { EXPECT_CALL(m, send_notify_sms(Eq("ctx"))); }},
    });
}

TEST_F(im_container_login, SignInNamesReplaceTheSession)
{
    run_replacing({
        {"login_by_password",
         [](auto& c, auto&)
         {
             c.set_value_as_string("login", "name@org.example#host.example");
             c.set_value_as_string("password", "secret");
             c.set_value_as_bool("save_auth_data", true);
         },
         // without the external-configuration step the host part is cut off at once
         [](session& m) { EXPECT_CALL(m, login(seq, signs_in(0, "name@org.example", "secret", true, 0))); }},
        {"login_via_browser", [](auto& c, auto&) { c.set_value_as_bool("save_auth_data", true); },
         [](session& m) { EXPECT_CALL(m, login(seq, signs_in(3, "", "", true, 0))); }},
        {"login_by_oauth2", [](auto& c, auto&) { c.set_value_as_string("authcode", "code1"); },
         [](session& m) { EXPECT_CALL(m, login_by_oauth2(seq, Eq("code1"))); }},
        {"login_by_token", [](auto& c, auto&) { c.set_value_as_string("token", "tok"); },
         [](session& m) { EXPECT_CALL(m, login_by_token(seq, Eq("tok"))); }},
        {"login_get_sms_code",
         [](auto& c, auto&)
         {
             c.set_value_as_string("phone", "+100");
             c.set_value_as_bool("is_login", true);
         },
         [](session& m) { EXPECT_CALL(m, login_get_sms_code(seq, "", "+100", "", true)); }},
        {"glenta/auth/callback",
         [](auto& c, auto&)
         {
             c.set_value_as_string("code", "c");
             c.set_value_as_string("state", "s");
         },
         [](session& m) { EXPECT_CALL(m, provider_auth_callback(seq, "c", "s")); }},
        {"connect_after_migration", {}, [](session& m) { EXPECT_CALL(m, connect()); }},
    });
}

TEST_F(im_container_login, TheOldSessionIsDroppedBeforeTheNewOneIsCalled)
{
    std::weak_ptr<core::base_im> old = made_.front();
    made_.clear(); // the container holds the only reference now
    bool old_alive_at_call = true;
    on_made_ = [&](session& m)
    { EXPECT_CALL(m, login_by_token(seq, Eq("tok"))).WillOnce([&](int64_t, std::string_view) { old_alive_at_call = !old.expired(); }); };
    send("login_by_token", seq, [](auto& c, auto&) { c.set_value_as_string("token", "tok"); });
    EXPECT_FALSE(old_alive_at_call);

    // later requests reach the new session
    EXPECT_CALL(*made_.back(), get_draft("a@x"));
    send("draft/get", 1, [](auto& c, auto&) { c.set_value_as_string("contact", "a@x"); });
}

TEST_F(im_container_login, ExternalConfigurationStepRefusesLoginsWithoutAHost)
{
    // with the product's "external_url_config" on, token type 1 asks the organisation first
    for (const char* login : {"", "name", "name@", "name@org.example#"})
    {
        SCOPED_TRACE(login);
        send("login_by_password", seq,
             [login](auto& c, auto&)
             {
                 c.set_value_as_string("login", login);
                 c.set_value_as_int("token_type", 1);
             });
        EXPECT_EQ(made_.size(), 1u) << "no session is made";
        EXPECT_EQ(container_->get_im(), made_.front());
    }
}

TEST_F(im_container_login, PhoneinfoMakesASessionOnlyWhenThereIsNone)
{
    EXPECT_CALL(im(), get_login()).WillOnce(::testing::Return("me@x"));
    EXPECT_CALL(im(), logout(_)).WillOnce([](core::base_im::completion _done) { _done(); });
    EXPECT_CALL(im(), erase_auth_data());
    send("logout", 1);
    ASSERT_EQ(container_->get_im(), nullptr);

    on_made_ = [](session& m) { EXPECT_CALL(m, phoneinfo(2, "+1", "")).Times(1); };
    send("phoneinfo", 2, [](auto& c, auto&) { c.set_value_as_string("phone", "+1"); });
    ASSERT_EQ(made_.size(), 2u);
    on_made_ = {};

    EXPECT_CALL(*made_.back(), phoneinfo(3, "+1", ""));
    send("phoneinfo", 3, [](auto& c, auto&) { c.set_value_as_string("phone", "+1"); });
    EXPECT_EQ(made_.size(), 2u) << "the second one reuses it";
}

TEST_F(im_container_login, LogoutSignsOutAtTheServiceThenErasesAndDrops)
{
    core::base_im::completion signed_out;
    {
        InSequence order;
        EXPECT_CALL(im(), get_login()).WillOnce(::testing::Return("me@x"));
        EXPECT_CALL(im(), logout(_)).WillOnce([&](core::base_im::completion _done) { signed_out = std::move(_done); });
    }
    send("logout", 1, [](auto& c, auto&) { c.set_value_as_bool("clear", true); });
    EXPECT_EQ(container_->get_im(), made_.front()) << "the session answers until it has signed out";

    EXPECT_CALL(im(), erase_auth_data());
    ASSERT_TRUE(signed_out);
    signed_out();
    EXPECT_EQ(container_->get_im(), nullptr);

    // a second logout without a session does nothing
    send("logout", 2);
}
