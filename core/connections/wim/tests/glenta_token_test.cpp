#include <functional>

#include <QLoggingCategory>

#include "common.shared/config/config.h"
#include "core/connections/wim/glenta/once_auth_token_packet.h"
#include "core/connections/wim/glenta/openid_auth_token_packet.h"
#include "core/connections/wim/glenta/openid_refresh_token_packet.h"
#include "core/connections/wim/glenta/silent_auth_token_packet.h"
#include "service_request_fixture.h"
#include "tests/support/log_capture.h"

using namespace core::wim::glenta;
using core::urls::url_type;
using wim_testing::form_fields;
using wim_testing::session_params;

namespace
{
    class glenta_token_test : public wim_testing::service_request_test
    {
    protected:
        static QString token_path() { return path_of(url_type::glenta_idm, "auth/token"); }
        static QString silent_path() { return path_of(url_type::glenta_idm, "auth/token/silent"); }
        static std::string dev_id() { return std::string(config::get_dev_id()); }

        static core::wim::wim_packet_params refresh_params()
        {
            auto params = session_params();
            params.refresh_token = "refresh+tok=en&1";
            return params;
        }
    };

    constexpr const char* openid_answer = R"({"access_token": "acc", "refresh_token": "ref", "id_token": "idt", "token_type": "Bearer"})";
} // namespace

TEST_F(glenta_token_test, each_exchange_posts_its_form_to_the_token_endpoint)
{
    ASSERT_TRUE(service_->script_route("POST", token_path(), answer(openid_answer)));
    ASSERT_TRUE(service_->script_route("POST", silent_path(), answer(R"({"silent_token": "s", "token_type": "Bearer"})")));

    struct case_t
    {
        const char* name;
        std::function<std::shared_ptr<auth_token_packet>()> make;
        QString path;
        form_fields fields;
    };
    const std::string id = dev_id();
    const case_t cases[] = {
        {"once",
         [] { return std::make_shared<once_auth_token_packet>(session_params(), "c+d&e=f", "corp", true); },
         token_path(),
         {{"client_id", id}, {"code", "c+d&e=f"}, {"grant_type", "authorization_code"}, {"scope", "token.once"}, {"client_secret", id}}},
        {"openid",
         [] { return std::make_shared<openid_auth_token_packet>(core::wim::wim_packet_params(), "the-code"); },
         token_path(),
         {{"code", "the-code"}, {"grant_type", "authorization_code"}, {"scope", "openid"}, {"client_id", id}, {"client_secret", id}}},
        {"refresh",
         [] { return std::make_shared<openid_refresh_token_packet>(refresh_params()); },
         token_path(),
         {{"refresh_token", "refresh+tok=en&1"},
          {"grant_type", "refresh_token"},
          {"scope", "refresh"},
          {"client_id", id},
          {"client_secret", id}}},
        {"silent",
         [] { return std::make_shared<silent_auth_token_packet>(session_params(), "mini.app"); },
         silent_path(),
         {{"client_id", "mini.app"}, {"grant_type", "silent_token"}, {"client_secret", id}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(service_->clear());
        ASSERT_TRUE(service_->script_route("POST", token_path(), answer(openid_answer)));
        ASSERT_TRUE(service_->script_route("POST", silent_path(), answer(R"({"silent_token": "s", "token_type": "Bearer"})")));
        auto packet = c.make();
        EXPECT_TRUE(packet->is_valid());
        EXPECT_EQ(packet->execute(), 0);
        EXPECT_EQ(packet->get_token_type(), "Bearer");
        const auto received = service_->requests();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].path, c.path);
        EXPECT_EQ(received[0].header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(wim_testing::parse_form(received[0].body), c.fields);
    }
}

TEST_F(glenta_token_test, tokens_are_read_from_the_answer_or_its_results)
{
    struct case_t
    {
        int http;
        QByteArray body;
        int32_t openid;
        int32_t once;
        int32_t silent;
    };
    const case_t cases[] = {
        {200, openid_answer, 0, 0, 5},
        {200, R"({"access_token": "acc", "refresh_token": "ref", "token_type": "Bearer"})", 5, 0, 5},
        {200, R"({"access_token": "acc", "token_type": "Bearer"})", 5, 0, 5},
        {200, R"({"access_token": "acc", "token_type": 7})", 5, 5, 5},
        {200, R"({"silent_token": "s", "token_type": "Bearer"})", 5, 5, 0},
        {200,
         R"({"status": {"code": 20000}, "results": {"access_token": "acc", "refresh_token": "ref", "id_token": "idt", "silent_token": "s", "token_type": "Bearer"}})",
         0, 0, 0},
        {200, R"({"status": {"code": 40000}, "results": {}})", 50, 50, 50},
        {200, R"({"status": {"code": 40107}})", 1002, 1002, 1002},
        {200, "{", 15, 15, 15},
        {200, "", 4, 4, 4},
        {401, "", 1003, 1003, 3},
        {500, "", 39, 39, 3},
        {404, "", 3, 3, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.http << " " << c.body.constData());
        ASSERT_TRUE(service_->script_route("POST", token_path(), answer(c.body, c.http)));
        ASSERT_TRUE(service_->script_route("POST", silent_path(), answer(c.body, c.http)));

        auto openid = std::make_shared<openid_auth_token_packet>(session_params(), "code");
        EXPECT_EQ(openid->execute(), c.openid);
        auto once = std::make_shared<once_auth_token_packet>(session_params(), "code", "corp", false);
        EXPECT_EQ(once->execute(), c.once);
        auto silent = std::make_shared<silent_auth_token_packet>(session_params(), "app");
        EXPECT_EQ(silent->execute(), c.silent);
        EXPECT_EQ(silent->get_http_code(), c.http);

        if (c.openid == 0)
        {
            EXPECT_EQ(openid->get_access_token(), "acc");
            EXPECT_EQ(openid->get_refresh_token(), "ref");
            EXPECT_EQ(openid->get_id_token(), "idt");
        }
        if (c.once == 0)
        {
            EXPECT_EQ(once->get_access_token(), "acc");
            EXPECT_EQ(once->get_provider_type(), "corp");
            EXPECT_FALSE(once->get_unlink());
        }
        if (c.silent == 0)
        {
            EXPECT_EQ(silent->get_silent_token(), "s");
        }
    }
}

TEST_F(glenta_token_test, members_read_before_a_missing_one_stay_set)
{
    ASSERT_TRUE(service_->script_route("POST", token_path(), answer(R"({"access_token": "acc", "refresh_token": "ref"})")));
    auto openid = std::make_shared<openid_auth_token_packet>(session_params(), "code");
    EXPECT_EQ(openid->execute(), 5);
    EXPECT_EQ(openid->get_access_token(), "acc");
    EXPECT_EQ(openid->get_refresh_token(), "ref");
}

TEST_F(glenta_token_test, a_refresh_without_a_refresh_token_sends_nothing)
{
    ASSERT_TRUE(service_->script_route("POST", token_path(), answer(openid_answer)));
    auto params = session_params();
    params.access_token = "only-access";
    params.token_type = "Bearer";
    auto packet = std::make_shared<openid_refresh_token_packet>(params);
    EXPECT_EQ(packet->execute(), 1);
    EXPECT_TRUE(service_->requests().empty());
}

TEST_F(glenta_token_test, a_silent_token_transport_failure_resets_the_http_status)
{
    ASSERT_TRUE(service_->script_route("POST", silent_path(), answer(R"({"silent_token": "s", "token_type": "B"})")));
    auto packet = std::make_shared<silent_auth_token_packet>(session_params(), "app");
    ASSERT_EQ(packet->execute(), 0);
    ASSERT_EQ(packet->get_http_code(), 200);

    testing_support::fake_response dropped;
    dropped.drop = testing_support::fake_response::drop_mode::before_headers;
    ASSERT_TRUE(service_->script_route("POST", silent_path(), dropped));
    EXPECT_EQ(packet->execute(), 2);
    EXPECT_EQ(packet->get_http_code(), -1);
}

TEST_F(glenta_token_test, client_secret_codes_and_tokens_stay_out_of_the_log)
{
    ASSERT_TRUE(service_->script_route(
        "POST", token_path(),
        std::vector<testing_support::fake_response>{
            answer(R"({"access_token": "acc-SECRET", "refresh_token": "ref-SECRET", "id_token": "id-SECRET", "token_type": "Bearer"})"),
            answer(openid_answer)}));
    testing_support::log_capture log;
    QLoggingCategory::setFilterRules(QStringLiteral("curl.info=true"));
    EXPECT_EQ(std::make_shared<openid_auth_token_packet>(session_params(), "code-SECRET")->execute(), 0);
    auto full = session_params();
    full.full_log = true;
    EXPECT_EQ(std::make_shared<openid_auth_token_packet>(full, "code-FULL")->execute(), 0);
    QLoggingCategory::setFilterRules(QString());

    EXPECT_FALSE(log.contains(QStringLiteral("SECRET")));
    EXPECT_FALSE(log.contains(QString::fromStdString("client_secret=" + dev_id())));
    EXPECT_TRUE(log.contains(QStringLiteral("client_secret=***")));
    // the full log shows the exchange, not its code
    EXPECT_TRUE(log.contains(QStringLiteral("grant_type=authorization_code")));
    EXPECT_FALSE(log.contains(QStringLiteral("code-FULL")));
}
