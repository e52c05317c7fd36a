#include <QLoggingCategory>

#include "common.shared/config/client_credentials.h"
#include "common.shared/config/config.h"
#include "core/connections/wim/packets/oauth2_login.h"
#include "service_request_fixture.h"
#include "tests/support/log_capture.h"

using core::wim::oauth2_login;
using core::wim::oauth2_login_type;
using wim_testing::form_fields;
using wim_testing::session_params;

namespace
{
    class oauth2_login_test : public wim_testing::service_request_test
    {
    protected:
        static core::wim::wim_packet_params refresh_params(bool _full_log = false)
        {
            auto params = session_params();
            params.aimsid.clear();
            params.o2refresh_token = "o2-refresh+1";
            params.full_log = _full_log;
            return params;
        }

        static std::shared_ptr<oauth2_login> exchange(oauth2_login_type _type, std::string _code = "the+code&x")
        {
            return std::make_shared<oauth2_login>(refresh_params(), std::move(_code), _type);
        }

        static constexpr const char* tokens = R"({"access_token": "acc", "refresh_token": "ref", "expires_in": 3600})";
    };
} // namespace

TEST_F(oauth2_login_test, each_flavour_posts_its_form_to_the_token_endpoint)
{
    struct case_t
    {
        const char* name;
        std::shared_ptr<oauth2_login> packet;
        form_fields fields;
        QString authorization;
    };
    const auto& cfg = config::get();
    const auto redirect = core::urls::get_url(core::urls::url_type::oauth2_redirect, 1);
    const QString basic = QStringLiteral("Basic ") + QString::fromStdString(std::string(cfg.string_value(config::values::client_b64)));
    const case_t cases[] = {
        {"keycloak code",
         exchange(oauth2_login_type::keycloak),
         {{"client_id", config::oauth2_client_id()},
          {"grant_type", "authorization_code"},
          {"code", "the+code&x"},
          {"redirect_uri", redirect},
          {"client_secret", config::oauth2_client_secret()}},
         {}},
        {"keycloak refresh",
         std::make_shared<oauth2_login>(refresh_params(), "", oauth2_login_type::keycloak),
         {{"client_id", config::oauth2_client_id()}, {"grant_type", "refresh_token"}, {"refresh_token", "o2-refresh+1"}},
         {}},
        {"mail code",
         exchange(oauth2_login_type::oauth2_mail),
         {{"grant_type", "authorization_code"}, {"code", "the+code&x"}, {"redirect_uri", "http://localhost"}},
         basic},
        {"mail refresh",
         std::make_shared<oauth2_login>(refresh_params(), "", oauth2_login_type::oauth2_mail),
         {{"client_id", std::string(cfg.string_value(config::values::client_id))},
          {"grant_type", "refresh_token"},
          {"refresh_token", "o2-refresh+1"}},
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(service_->clear());
        ASSERT_TRUE(service_->script_route("POST", "/oauth/token", answer(tokens)));
        EXPECT_TRUE(c.packet->is_valid());
        EXPECT_EQ(c.packet->execute(), 0);
        const auto received = service_->requests();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(received[0].header("Authorization"), c.authorization);
        EXPECT_EQ(wim_testing::parse_form(received[0].body), c.fields);
    }
}

TEST_F(oauth2_login_test, a_refresh_without_a_refresh_token_sends_nothing)
{
    ASSERT_TRUE(service_->script_route("POST", "/oauth/token", answer(tokens)));
    auto params = refresh_params();
    params.o2refresh_token.reset();
    params.o2token = "still-stored";
    EXPECT_EQ(std::make_shared<oauth2_login>(params)->execute(), 1);
    EXPECT_EQ(std::make_shared<oauth2_login>(params, "", oauth2_login_type::keycloak)->execute(), 1);
    EXPECT_EQ(exchange(static_cast<oauth2_login_type>(7))->execute(), 1);
    EXPECT_TRUE(service_->requests().empty());
}

TEST_F(oauth2_login_test, answers_become_result_codes)
{
    struct case_t
    {
        bool code_exchange;
        int http;
        QByteArray body;
        int32_t expected;
        std::string access_token;
    };
    const case_t cases[] = {
        {true, 200, tokens, 0, "acc"},
        {false, 200, R"({"access_token": "acc", "expires_in": 60})", 0, "acc"},
        {true, 200, R"({"access_token": "acc", "expires_in": 60})", 5, ""},
        {true, 200, R"({"access_token": "acc", "refresh_token": "ref", "expires_in": "60"})", 5, "acc"},
        {false, 200, R"({"expires_in": 60})", 5, ""},
        {false, 200, R"({"error_code": 1})", 400, ""},
        {false, 200, R"({"error_code": 2, "access_token": "acc", "expires_in": 60})", 31, ""},
        {false, 200, R"({"error_code": 3})", 47, ""},
        {false, 200, R"({"error_code": 6})", 8, ""},
        {false, 200, R"({"error_code": 5, "access_token": "acc", "expires_in": 60})", 0, "acc"},
        {false, 200, R"({"error_code": "2", "access_token": "acc", "expires_in": 60})", 0, "acc"},
        {false, 200, R"([1])", 5, ""},
        {false, 200, "<html>", 15, ""},
        {false, 200, "", 4, ""},
        {false, 401, "", 6, ""},
        {false, 403, "", 400, ""},
        {false, 503, "", 39, ""},
        {false, 302, "", 3, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.http << " " << c.body.constData() << (c.code_exchange ? " exchange" : " refresh"));
        ASSERT_TRUE(service_->script_route("POST", "/oauth/token", answer(c.body, c.http)));
        auto packet = c.code_exchange ? exchange(oauth2_login_type::keycloak) : std::make_shared<oauth2_login>(refresh_params());
        EXPECT_EQ(packet->execute(), c.expected);
        EXPECT_EQ(packet->get_access_token(), c.access_token);
        if (c.expected == 0)
        {
            EXPECT_EQ(packet->get_refresh_token(), c.code_exchange ? "ref" : "");
            EXPECT_GT(packet->get_expired_in(), 0u);
        }
    }
}

TEST(oauth2_login_type_test, only_the_exact_text_selects_keycloak)
{
    EXPECT_EQ(core::wim::get_oauth2_login_type("keycloak"), oauth2_login_type::keycloak);
    EXPECT_EQ(core::wim::get_oauth2_login_type("Keycloak"), oauth2_login_type::oauth2_mail);
    EXPECT_EQ(core::wim::get_oauth2_login_type("oauth2_mail"), oauth2_login_type::oauth2_mail);
    EXPECT_EQ(core::wim::get_oauth2_login_type(""), oauth2_login_type::oauth2_mail);
}

TEST_F(oauth2_login_test, client_credentials_codes_and_tokens_never_reach_the_log)
{
    ASSERT_TRUE(service_->script_route("POST", "/oauth/token", answer(tokens)));
    testing_support::log_capture log;
    QLoggingCategory::setFilterRules(QStringLiteral("curl.info=true"));
    auto full = refresh_params(true);
    EXPECT_EQ(std::make_shared<oauth2_login>(full, "CODE-FULL", oauth2_login_type::keycloak)->execute(), 0);
    EXPECT_EQ(std::make_shared<oauth2_login>(refresh_params(), "CODE-SECRET", oauth2_login_type::keycloak)->execute(), 0);
    QLoggingCategory::setFilterRules(QString());

    // the full log shows the exchange, not its code
    EXPECT_TRUE(log.contains(QStringLiteral("grant_type=authorization_code")));
    EXPECT_FALSE(log.contains(QStringLiteral("CODE-")));
    EXPECT_FALSE(log.contains(QString::fromStdString(config::oauth2_client_secret())));
    EXPECT_FALSE(log.contains(QString::fromStdString(config::oauth2_client_id())));
}
