#include "im_container_fixture.h"

#include "core/connections/login_info.h"

namespace
{
    using core_testing::im_container_fixture;
    using core_testing::message_builder;
    using core_testing::recorded_call;
    using core_testing::where;
    using session = core_testing::recording_im;

    constexpr int64_t seq = 42;

    struct login_case
    {
        const char* name;
        core_testing::message_fill fill;
        std::function<void(session&)> expect;
    };

    auto signs_in(int32_t _type, const std::string& _login, const std::string& _password, bool _save, int32_t _token_type)
    {
        return where<core::login_info>(
            [=](const core::login_info& _i)
            {
                EXPECT_EQ(_i.login_type, _type);
                EXPECT_EQ(_i.login, _login);
                EXPECT_EQ(_i.password, _password);
                EXPECT_EQ(_i.save_auth_data, _save);
                EXPECT_EQ(_i.token_type, _token_type);
            });
    }

    auto phone(const std::string& _phone, const std::string& _code)
    {
        return where<core::phone_info>(
            [=](const core::phone_info& _i)
            {
                EXPECT_EQ(_i.phone, _phone);
                EXPECT_EQ(_i.sms_code, _code);
            });
    }

    class im_container_login : public im_container_fixture
    {
    protected:
        // Rows on the current session.
        void run(const std::vector<login_case>& _cases)
        {
            for (const auto& c : _cases)
            {
                SCOPED_TRACE(c.name);
                c.expect(im());
                send(c.name, seq, c.fill);
                im().verify();
                EXPECT_EQ(made_.size(), 1u) << "no session is made";
            }
        }

        // Rows that replace the session: the new one gets the call and becomes current.
        void run_replacing(const std::vector<login_case>& _cases)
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
                made_.back()->verify();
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
         [](session& m) { m.expect("login_get_sms_code", seq, "US", "+100", "en", false); }},
        {"login_by_phone",
         [](auto& c, auto&)
         {
             c.set_value_as_string("phone", "+100");
             c.set_value_as_string("sms_code", "1234");
             c.set_value_as_bool("is_login", true);
         },
         [](session& m) { m.expect("login_by_phone", seq, phone("+100", "1234")); }},
        {"login_by_phone",
         [](auto& c, auto&)
         {
             c.set_value_as_string("phone", "+100");
             c.set_value_as_string("sms_code", "1234");
         },
         [](session& m) { m.expect("attach_phone", seq, phone("+100", "1234")); }},
        {"phoneinfo",
         [](auto& c, auto&)
         {
             c.set_value_as_string("phone", "+100");
             c.set_value_as_string("gui_locale", "de");
         },
         [](session& m) { m.expect("phoneinfo", seq, "+100", "de"); }},
        {"ostim/get_key", [](auto& c, auto&) { c.set_value_as_string("email", "e@x"); },
         [](session& m) { m.expect("get_ostim_key", seq, "e@x"); }},
        {"get_code_by_phone_call", [](auto& c, auto&) { c.set_value_as_string("ivr_url", "https://ivr"); },
         [](session& m) { m.expect("get_code_by_phone_call", "https://ivr"); }},
        {"localpin/set", [](auto& c, auto&) { c.set_value_as_string("password", "0000"); },
         [](session& m) { m.expect("set_local_pin", "0000"); }},
        {"localpin/entered", [](auto& c, auto&) { c.set_value_as_string("password", "0000"); },
         [](session& m) { m.expect("enter_local_pin", seq, "0000"); }},
        {"localpin/disable", {}, [](session& m) { m.expect("disable_local_pin", seq); }},
        {"localpin/state", [](auto& c, auto&) { c.set_value_as_bool("locked", true); }, [](session&) {}},
        {"sessions/get", {}, [](session& m) { m.expect("get_sessions"); }},
        {"sessions/reset", [](auto& c, auto&) { c.set_value_as_string("hash", "h1"); },
         [](session& m) { m.expect("reset_session", "h1"); }},
        {"sessions/resetall", [](auto& c, auto&) { c.set_value_as_string("hash", "h1"); },
         [](session& m) { m.expect("reset_session", "h1"); }},
        {"sessions/reset", {}, [](session& m) { m.expect("reset_session", ""); }},
        {"sessions/resetall", {}, [](session& m) { m.expect("reset_session", ""); }},
        {"restart_session", {}, [](session& m) { m.expect("restart_session", false); }},
        {"glenta/providers", {}, [](session& m) { m.expect("get_providers_list", seq); }},
        {"glenta/auth/provider_edit/callback",
         [](auto& c, auto&)
         {
             c.set_value_as_string("type", "t");
             c.set_value_as_string("action", "link");
             c.set_value_as_string("code", "c");
             c.set_value_as_string("state", "s");
         },
         [](session& m) { m.expect("provider_edit_auth_callback", seq, "c", "s", "link", "t"); }},
        {"silent_token/get", [](auto& c, auto&) { c.set_value_as_string("miniapp_id", "app"); },
         [](session& m) { m.expect("get_silent_token", seq, "app"); }},
        {"send_notify_sms", [](auto& c, auto&) { c.set_value_as_string("smsNotifyContext", "ctx"); },
         [](session& m) { m.expect("send_notify_sms", "ctx"); }},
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
         [](session& m) { m.expect("login", seq, signs_in(0, "name@org.example", "secret", true, 0)); }},
        {"login_via_browser", [](auto& c, auto&) { c.set_value_as_bool("save_auth_data", true); },
         [](session& m) { m.expect("login", seq, signs_in(3, "", "", true, 0)); }},
        {"login_by_oauth2", [](auto& c, auto&) { c.set_value_as_string("authcode", "code1"); },
         [](session& m) { m.expect("login_by_oauth2", seq, "code1"); }},
        {"login_by_token", [](auto& c, auto&) { c.set_value_as_string("token", "tok"); },
         [](session& m) { m.expect("login_by_token", seq, "tok"); }},
        {"login_get_sms_code",
         [](auto& c, auto&)
         {
             c.set_value_as_string("phone", "+100");
             c.set_value_as_bool("is_login", true);
         },
         [](session& m) { m.expect("login_get_sms_code", seq, "", "+100", "", true); }},
        {"glenta/auth/callback",
         [](auto& c, auto&)
         {
             c.set_value_as_string("code", "c");
             c.set_value_as_string("state", "s");
         },
         [](session& m) { m.expect("provider_auth_callback", seq, "c", "s"); }},
        {"connect_after_migration", {}, [](session& m) { m.expect("connect"); }},
    });
}

TEST_F(im_container_login, TheOldSessionIsDroppedBeforeTheNewOneIsCalled)
{
    std::weak_ptr<core::base_im> old = made_.front();
    made_.clear(); // the container holds the only reference now
    bool old_alive_at_call = true;
    on_made_ = [&](session& m)
    {
        m.expect("login_by_token", seq, "tok");
        m.on_call = [&](const recorded_call& _c)
        {
            if (_c.name == "login_by_token")
                old_alive_at_call = !old.expired();
        };
    };
    send("login_by_token", seq, [](auto& c, auto&) { c.set_value_as_string("token", "tok"); });
    EXPECT_FALSE(old_alive_at_call);

    // later requests reach the new session
    made_.back()->expect("get_draft", "a@x");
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
    im().login_result = "me@x";
    im().on_call = [](const recorded_call& _c)
    {
        if (_c.name == "logout")
            (*_c.arg<core::base_im::completion>(0))();
    };
    im().expect("get_login");
    im().expect("logout", core_testing::_);
    im().expect("erase_auth_data");
    send("logout", 1);
    ASSERT_EQ(container_->get_im(), nullptr);
    im().verify();

    on_made_ = [](session& m) { m.expect("phoneinfo", 2, "+1", ""); };
    send("phoneinfo", 2, [](auto& c, auto&) { c.set_value_as_string("phone", "+1"); });
    ASSERT_EQ(made_.size(), 2u);
    on_made_ = {};
    made_.back()->verify();

    made_.back()->expect("phoneinfo", 3, "+1", "");
    send("phoneinfo", 3, [](auto& c, auto&) { c.set_value_as_string("phone", "+1"); });
    EXPECT_EQ(made_.size(), 2u) << "the second one reuses it";
}

TEST_F(im_container_login, LogoutSignsOutAtTheServiceThenErasesAndDrops)
{
    core::base_im::completion signed_out;
    im().login_result = "me@x";
    im().on_call = [&](const recorded_call& _c)
    {
        if (_c.name == "logout")
            signed_out = *_c.arg<core::base_im::completion>(0);
    };
    im().expect("get_login");
    im().expect("logout", core_testing::_);
    send("logout", 1, [](auto& c, auto&) { c.set_value_as_bool("clear", true); });
    EXPECT_EQ(container_->get_im(), made_.front()) << "the session answers until it has signed out";
    im().verify();

    im().expect("erase_auth_data");
    ASSERT_TRUE(signed_out);
    signed_out();
    EXPECT_EQ(container_->get_im(), nullptr);
    im().verify();

    // a second logout without a session does nothing
    send("logout", 2);
}
