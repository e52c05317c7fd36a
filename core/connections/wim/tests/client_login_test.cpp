#include <chrono>

#include <QLoggingCategory>

#include "common.shared/config/config.h"
#include "common.shared/versioninfo.h"
#include "core/connections/wim/packets/client_login.h"
#include "service_request_fixture.h"
#include "tests/support/log_capture.h"

using core::urls::url_type;
using core::wim::client_login;
using core::wim::client_login_type;
using wim_testing::form_fields;
using wim_testing::session_params;

namespace
{
    class client_login_test : public wim_testing::service_request_test
    {
    protected:
        static QString login_path() { return path_of(url_type::wim, "auth/clientLogin"); }

        static std::shared_ptr<client_login> make(std::string _login, std::string _password,
                                                  client_login_type _type = client_login_type::longterm, bool _full_log = false)
        {
            auto params = session_params();
            params.aimsid.clear(); // signing in happens before any session
            params.full_log = _full_log;
            return std::make_shared<client_login>(std::move(params), std::move(_login), std::move(_password), _type);
        }

        static int64_t now_seconds()
        {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        }

        static QByteArray signed_in(int64_t _host_time, const char* _extra = "")
        {
            return QByteArray(R"({"response": {"statusCode": 200, "data": {"hostTime": )") + QByteArray::number(qlonglong(_host_time)) +
                   R"(, "token": {"expiresIn": 86400, "a": "A-TOKEN"})" + _extra + "}}}";
        }
    };
} // namespace

TEST_F(client_login_test, the_form_carries_the_sign_in_fields)
{
    ASSERT_TRUE(service_->script_route("POST", login_path(), answer(signed_in(now_seconds()))));
    auto longterm = make("a.b-c_d~e+f@corp.org", "p&ss=w+rd");
    longterm->set_installation_token("inst+tok");
    EXPECT_TRUE(longterm->is_valid());
    ASSERT_EQ(longterm->execute(), 0);
    ASSERT_EQ(make("user@corp.org", "", client_login_type::otp_via_email)->execute(), 0);

    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 2u);
    // the login's at and plus signs are escaped, "-._~" are not
    EXPECT_NE(received[0].body.indexOf("s=a.b-c_d~e%2Bf%40corp.org"), -1) << received[0].body.constData();

    auto fields = wim_testing::parse_form(received[0].body);
    const auto uuid = fields["r"];
    EXPECT_EQ(uuid.size(), 36u) << uuid;
    fields.erase("r");
    const auto& cfg = config::get();
    const form_fields expected = {
        {"f", "json"},
        {"devId", "dev-Id_1"},
        {"s", "a.b-c_d~e+f@corp.org"},
        {"pwd", "p&ss=w+rd"},
        {"service", std::string(cfg.string_value(config::values::client_rapi))},
        {"installationToken", "inst+tok"},
        {"clientName", std::string(cfg.string_value(config::values::app_name_win))},
        {"clientVersion", VersionInfo().toString()},
        {"tokenType", "longterm"},
    };
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(received[0].header("Connection"), "keep-alive");

    auto otp = wim_testing::parse_form(received[1].body);
    EXPECT_EQ(otp["pwd"], "none");
    EXPECT_EQ(otp["tokenType"], "otp_via_email");
    EXPECT_EQ(otp.count("installationToken"), 0u);
    EXPECT_NE(otp["r"], uuid);
}

TEST_F(client_login_test, without_login_or_password_nothing_is_sent)
{
    EXPECT_EQ(make("", "secret")->execute(), 1);
    EXPECT_EQ(make("user@corp.org", "")->execute(), 1);
    EXPECT_EQ(make("", "", client_login_type::otp_via_email)->execute(), 1);
    EXPECT_TRUE(service_->requests().empty());
}

TEST_F(client_login_test, answers_become_result_codes)
{
    struct case_t
    {
        client_login_type type;
        int http;
        QByteArray body;
        int32_t expected;
    };
    const auto now = now_seconds();
    const auto longterm = client_login_type::longterm;
    const auto otp = client_login_type::otp_via_email;
    const case_t cases[] = {
        {longterm, 200, signed_in(now), 0},
        {otp, 200, R"({"response": {"statusCode": 200}})", 0},
        {otp, 200, R"({"response": {"statusCode": 200, "data": {}}})", 0},
        {longterm, 200, R"({"response": {"statusCode": 200}})", 5},
        {longterm, 200, R"({"response": {"statusCode": 200, "data": {"hostTime": "1", "token": {"expiresIn": 1, "a": "x"}}}})", 5},
        {longterm, 200, R"({"response": {"statusCode": 200, "data": {"hostTime": 1, "token": "x"}}})", 5},
        {longterm, 200, R"({"response": {"statusCode": 200, "data": {"hostTime": 1, "token": {"expiresIn": 1}}}})", 5},
        {longterm, 200, R"({"response": {"statusCode": 200, "data": {"hostTime": 4294967296, "token": {"expiresIn": 1, "a": "x"}}}})", 5},
        {longterm, 200, R"({"response": {"statusCode": 330, "statusDetailCode": 3012}})", 38},
        {longterm, 200, R"({"response": {"statusCode": 330, "statusDetailCode": 3011}})", 6},
        {longterm, 200, R"({"response": {"statusCode": 330}})", 6},
        {otp, 200, R"({"response": {"statusCode": 408}})", 7},
        {longterm, 200, R"({"response": {"statusCode": 400}})", 8},
        {longterm, 200, R"({"response": {"statusCode": 401}})", 8},
        {longterm, 200, R"({"response": {"statusCode": 40107}})", 1002},
        {longterm, 200, R"({"other": {}})", 5},
        {longterm, 200, "<html>", 15},
        {longterm, 200, "", 4},
        {longterm, 401, "", 3},
        {longterm, 500, signed_in(now), 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.http << " " << c.body.constData());
        ASSERT_TRUE(service_->script_route("POST", login_path(), answer(c.body, c.http)));
        auto packet = make("user@corp.org", "secret", c.type);
        EXPECT_EQ(packet->execute(), c.expected);
        if (c.expected != 0 || c.type == otp)
        {
            EXPECT_EQ(packet->get_a_token(), "");
            EXPECT_EQ(packet->get_expired_in(), 0u);
            EXPECT_EQ(packet->get_time_offset(), 0);
        }
    }
}

TEST_F(client_login_test, the_token_and_the_clock_offset_are_learnt)
{
    struct case_t
    {
        int64_t host_shift; // service clock minus local clock
        const char* extra;
        bool fill_profile;
    };
    const case_t cases[] = {
        {-3600, "", false},
        {+7200, R"(, "settings": {"needFillProfile": true})", true},
        {0, R"(, "settings": {"needFillProfile": 1})", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.host_shift);
        ASSERT_TRUE(service_->script_route("POST", login_path(), answer(signed_in(now_seconds() + c.host_shift, c.extra))));
        auto packet = make("user@corp.org", "secret");
        ASSERT_EQ(packet->execute(), 0);
        EXPECT_EQ(packet->get_a_token(), "A-TOKEN");
        EXPECT_EQ(packet->get_expired_in(), 86400u);
        EXPECT_NEAR(double(packet->get_time_offset()), double(-c.host_shift), 2.0);
        EXPECT_EQ(packet->get_need_fill_profile(), c.fill_profile);
    }
}

TEST_F(client_login_test, neither_the_password_nor_the_token_reaches_the_log_even_the_full_one)
{
    ASSERT_TRUE(service_->script_route("POST", login_path(), answer(signed_in(now_seconds()))));
    testing_support::log_capture log;
    QLoggingCategory::setFilterRules(QStringLiteral("curl.info=true"));
    ASSERT_EQ(make("user@corp.org", "PASSWORD-1")->execute(), 0);
    ASSERT_EQ(make("user@corp.org", "PASSWORD-2", client_login_type::longterm, true)->execute(), 0);
    QLoggingCategory::setFilterRules(QString());

    EXPECT_TRUE(log.contains(QStringLiteral("user%40corp.org")));
    EXPECT_FALSE(log.contains(QStringLiteral("PASSWORD")));
    EXPECT_FALSE(log.contains(QStringLiteral("A-TOKEN")));
}
