#include <algorithm>
#include <optional>

#include <QLoggingCategory>

#include "core/connections/login_info.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/glenta/openid_auth_token_packet.h"
#include "core/connections/wim/packets/client_login.h"
#include "core/connections/wim/packets/end_session.h"
#include "core/connections/wim/packets/normalize_phone.h"
#include "core/connections/wim/packets/oauth2_login.h"
#include "core/connections/wim/packets/phone_login.h"
#include "core/connections/wim/packets/start_session.h"
#include "core/connections/wim/packets/validate_phone.h"
#include "im_fixture.h"
#include "tests/support/log_capture.h"

// Every sign-in, a token refresh and a session end run against the fake service, and no log line,
// the transfer log included, shows any of their secrets, with the normal and with the full log.
namespace
{
    using namespace im_testing;
    using core::urls::url_type;

    struct secret
    {
        const char* what;
        std::string value;
    };

    // The forms a secret takes on its way: as it is, percent-encoded as in a query or a form, base64.
    QStringList forms_of(const std::string& _value)
    {
        const auto raw = QByteArray::fromStdString(_value);
        return {QString::fromUtf8(raw), QString::fromLatin1(raw.toPercentEncoding()),
                QString::fromLatin1(raw.toBase64(QByteArray::OmitTrailingEquals))};
    }

    class secrets_in_log_test : public im_session_test, public testing::WithParamInterface<bool>
    {
    protected:
        void SetUp() override
        {
            im_session_test::SetUp();
            if (full_log())
                load_app_ini("[General]\nfulllog=true\ncurl_log=true\n[dev]\ncurl_timeout=2\ncurl_connection_timeout=2\n");
            // the curl category carries the headers and the transfer details of every request
            QLoggingCategory::setFilterRules(QStringLiteral("curl.info=true"));
        }

        void TearDown() override
        {
            QLoggingCategory::setFilterRules(QString());
            im_session_test::TearDown();
        }

        bool full_log() const { return GetParam(); }

        core::wim::wim_packet_params sign_in_params() const
        {
            auto params = wim_testing::session_params();
            params.aimsid.clear();
            params.full_log = full_log();
            return params;
        }

        static QString wim_path(const std::string& _tail) { return path_of(url_type::wim, _tail); }
        static QString sms_path(const std::string& _tail) { return path_of(url_type::smsreg, _tail); }

        static QByteArray now_text()
        {
            return QByteArray::number(
                qlonglong(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count()));
        }

        static QByteArray tokens(const std::string& _access, const std::string& _refresh, const std::string& _id)
        {
            return QByteArray::fromStdString(R"({"access_token": ")" + _access + R"(", "refresh_token": ")" + _refresh +
                                             R"(", "id_token": ")" + _id + R"(", "token_type": "Bearer", "expires_in": 3600})");
        }
    };
} // namespace

TEST_P(secrets_in_log_test, no_secret_of_a_sign_in_reaches_any_log_line)
{
    const std::string password = "Pass word+/=Secret&1";
    const std::string installation_token = "Inst+Token/Secret=2";
    const std::string a_token = "A-Token.Secret_3";
    const std::string session_secret = "Session-Secret_4";
    const std::string session_id_part = "SidSecret5";
    const std::string aimsid = "001.1234567890." + session_id_part + ":me@corp.org";
    const std::string phone = "5550104321";
    const std::string sms_code = "7429183650";
    const std::string phone_token = "Phone-A-Token_6";
    const std::string session_key = "Phone-Session-Key_7";
    const std::string provider_code = "Provider+Code/Secret=8";
    const std::string code_verifier = "Verifier-Secret_9.abc~def";
    const std::string access_1 = "Access-Secret_10", refresh_1 = "Refresh-Secret_11", id_1 = "Id-Secret_12";
    const std::string access_2 = "Access-Secret_13", refresh_2 = "Refresh-Secret_14", id_2 = "Id-Secret_15";
    const std::string oauth2_code = "OAuth2+Code/Secret=16";
    const std::string oauth2_access = "OAuth2-Access_17", oauth2_refresh = "OAuth2-Refresh_18", oauth2_id = "OAuth2-Id_19";

    const QByteArray signed_in = "{\"response\": {\"statusCode\": 200, \"data\": {\"hostTime\": " + now_text() +
                                 R"(, "token": {"expiresIn": 86400, "a": ")" + QByteArray::fromStdString(a_token) +
                                 R"("}, "sessionSecret": ")" + QByteArray::fromStdString(session_secret) + "\"}}}";
    const QByteArray session_started = "{\"response\": {\"statusCode\": 200, \"data\": {\"ts\": " + now_text() + R"(, "aimsid": ")" +
                                       QByteArray::fromStdString(aimsid) +
                                       R"(", "fetchBaseURL": "https://127.0.0.1:1/fetchEvents?aimsid=)" +
                                       QByteArray::fromStdString(aimsid) + R"(&x=1", "myInfo": {"aimId": "me@corp.org"}}}})";
    const QByteArray normalized =
        R"({"response": {"statusCode": 200, "data": {"msisdn": "+1)" + QByteArray::fromStdString(phone) + R"(", "smsEnabled": true}}})";
    const QByteArray phone_signed_in =
        "{\"response\": {\"statusCode\": 200, \"data\": {\"phone_verified\": true, \"hostTime\": " + now_text() +
        R"(, "token": {"expiresIn": 60, "a": ")" + QByteArray::fromStdString(phone_token) + R"("}, "sessionKey": ")" +
        QByteArray::fromStdString(session_key) + "\"}}}";
    const QByteArray expired = R"({"response": {"statusCode": 40107}})";

    ASSERT_TRUE(service_->script_route("POST", wim_path("auth/clientLogin"), answer(signed_in)));
    ASSERT_TRUE(service_->script_route("POST", wim_path("aim/startSession"), answer(session_started)));
    ASSERT_TRUE(service_->script_route("GET", sms_path("/normalizePhoneNumber.php"), answer(normalized)));
    ASSERT_TRUE(service_->script_route("GET", sms_path("/requestPhoneValidation.php"),
                                       answer(R"({"response": {"statusCode": 200, "data": {"trans_id": "T-1", "code_length": 10}}})")));
    ASSERT_TRUE(service_->script_route("GET", sms_path("/loginWithPhoneNumber.php"), answer(phone_signed_in)));
    ASSERT_TRUE(service_->script_route("POST", idm_path("auth/token"),
                                       {answer(tokens(access_1, refresh_1, id_1)), answer(tokens(access_2, refresh_2, id_2))}));
    ASSERT_TRUE(service_->script_route("POST", "/oauth/token", answer(tokens(oauth2_access, oauth2_refresh, oauth2_id))));
    // the session end meets an expired access token, which the session refreshes
    ASSERT_TRUE(service_->script_route("GET", wim_path("aim/endSession"), answer(expired)));

    testing_support::log_capture log;

    {
        SCOPED_TRACE("password sign-in and session start");
        auto login =
            std::make_shared<core::wim::client_login>(sign_in_params(), "me@corp.org", password, core::wim::client_login_type::longterm);
        login->set_installation_token(installation_token);
        ASSERT_EQ(login->execute(), 0);
        EXPECT_EQ(login->get_a_token(), a_token);

        auto params = sign_in_params();
        params.atoken = login->get_a_token();
        ASSERT_EQ(std::make_shared<core::wim::start_session>(params, "device/1", "en-us", 0, nullptr)->execute(), 0);
    }
    {
        SCOPED_TRACE("phone sign-in");
        auto normalize = std::make_shared<core::wim::normalize_phone>(sign_in_params(), "+1", phone);
        ASSERT_EQ(normalize->execute(), 0);
        ASSERT_EQ(std::make_shared<core::wim::validate_phone>(sign_in_params(), "+1" + phone, "en")->execute(), 0);
        core::phone_info info;
        info.phone = "+1" + phone;
        info.trans_id = "T-1";
        info.sms_code = sms_code;
        ASSERT_EQ(std::make_shared<core::wim::phone_login>(sign_in_params(), info)->execute(), 0);
    }
    {
        SCOPED_TRACE("identity-provider sign-ins");
        auto exchange = std::make_shared<core::wim::glenta::openid_auth_token_packet>(sign_in_params(), provider_code);
        exchange->set_code_verifier(code_verifier);
        ASSERT_EQ(exchange->execute(), 0);
        ASSERT_EQ(
            std::make_shared<core::wim::oauth2_login>(sign_in_params(), oauth2_code, core::wim::oauth2_login_type::keycloak)->execute(), 0);
    }
    {
        SCOPED_TRACE("session end with a token refresh");
        auto session = make_im();
        on_core(
            [&]
            {
                auto& auth = *session->get_auth_parameters();
                auth.aimid = "me@corp.org";
                auth.aimsid = aimsid;
                auth.access_token = access_1;
                auth.refresh_token = refresh_1;
                auth.token_type = "Bearer";
                session->post_packet(std::make_shared<core::wim::end_session>(session->make_wim_params()));
            });
        ASSERT_TRUE(eventually(
            [&]
            {
                std::optional<std::string> access;
                on_core([&] { access = session->get_auth_parameters()->access_token; });
                return access == access_2;
            }));
        destroy(session);
    }

    const std::vector<secret> secrets = {
        {"password", password},
        {"installation token", installation_token},
        {"sign-in token", a_token},
        {"session secret", session_secret},
        {"session id", session_id_part},
        {"phone number", phone},
        {"SMS code", sms_code},
        {"phone sign-in token", phone_token},
        {"phone session key", session_key},
        {"provider code", provider_code},
        {"PKCE code verifier", code_verifier},
        {"access token", access_1},
        {"refresh token", refresh_1},
        {"id token", id_1},
        {"refreshed access token", access_2},
        {"refreshed refresh token", refresh_2},
        {"refreshed id token", id_2},
        {"OAuth2 code", oauth2_code},
        {"OAuth2 access token", oauth2_access},
        {"OAuth2 refresh token", oauth2_refresh},
        {"OAuth2 id token", oauth2_id},
    };

    // each secret really went over the wire, so its absence from the log means something
    QString wire;
    for (const auto& body : {signed_in, session_started, normalized, phone_signed_in, tokens(access_1, refresh_1, id_1),
                             tokens(access_2, refresh_2, id_2), tokens(oauth2_access, oauth2_refresh, oauth2_id)})
        wire += QString::fromUtf8(body) + QLatin1Char('\n');
    for (const auto& r : service_->requests())
    {
        wire += r.path + QLatin1Char('?') + r.query + QLatin1Char('\n') + QString::fromUtf8(r.body) + QLatin1Char('\n');
        for (const auto& [name, value] : r.headers)
            wire += name + QStringLiteral(": ") + value + QLatin1Char('\n');
    }
    for (const auto& s : secrets)
    {
        const auto forms = forms_of(s.value);
        EXPECT_TRUE(std::any_of(forms.begin(), forms.end(), [&](const QString& _form) { return wire.contains(_form); }))
            << s.what << " was never sent";
    }

    const auto lines = log.lines();
    // the traffic itself is logged, masked
    for (const auto* fragment :
         {"auth/clientLogin", "aim/startSession", "normalizePhoneNumber.php", "requestPhoneValidation.php", "loginWithPhoneNumber.php",
          "auth/token", "oauth/token", "aim/endSession", "Invalid access token", "pwd=*****", "sms_code=**********", "aimsid=001.*"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(fragment))) << fragment;

    for (const auto& s : secrets)
    {
        for (const auto& form : forms_of(s.value))
        {
            for (const auto& line : lines)
                EXPECT_FALSE(line.contains(form)) << s.what << " as " << form.toStdString() << " in: " << line.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(log_modes, secrets_in_log_test, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& _info) { return _info.param ? "full_log" : "normal_log"; });
