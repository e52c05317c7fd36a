#include <QJsonDocument>
#include <QJsonObject>

#include "core/connections/login_info.h"
#include "core/connections/wim/auth_parameters.h"
#include "im_fixture.h"
#include "tests/support/log_capture.h"

namespace
{
    using namespace im_testing;
    using core::wim::im;

    class im_phone_test : public im_session_test
    {
    protected:
        static QString sms_path(const std::string& _tail) { return path_of(core::urls::url_type::smsreg, _tail); }

        static QByteArray normalized()
        {
            return R"({"response": {"statusCode": 200, "data": {"msisdn": "+15550100", "smsEnabled": true}}})";
        }
        static QByteArray code_sent(const char* _extra = "")
        {
            return QByteArray(R"({"response": {"statusCode": 200, "data": {"trans_id": "T-1", "code_length": 6)") + _extra + "}}}";
        }

        void ask_code(int64_t _seq, const char* _phone = "5550100", const char* _country = "+1")
        {
            send("login_get_sms_code", _seq,
                 [&](core::coll_helper& c)
                 {
                     c.set_value_as_string("phone", _phone);
                     c.set_value_as_string("country", _country);
                     c.set_value_as_string("locale", "en");
                     c.set_value_as_bool("is_login", true);
                 });
        }

        core_testing::test_gui_connector::message last_code_result(size_t _count)
        {
            EXPECT_TRUE(wait_for("login_get_sms_code_result", _count));
            return posted("login_get_sms_code_result").back();
        }
    };
} // namespace

TEST_F(im_phone_test, a_code_request_and_the_sign_in_with_the_code)
{
    ASSERT_TRUE(service_->script_route("GET", sms_path("/normalizePhoneNumber.php"), answer(normalized())));
    ASSERT_TRUE(service_->script_route("GET", sms_path("/requestPhoneValidation.php"), answer(code_sent())));
    ASSERT_TRUE(service_->script_route(
        "GET", sms_path("/loginWithPhoneNumber.php"),
        answer(
            R"({"response": {"statusCode": 200, "data": {"phone_verified": true, "hostTime": 1000, "token": {"expiresIn": 60, "a": "PA"}}}})")));
    ASSERT_TRUE(service_->script_route("POST", path_of(core::urls::url_type::wim, "aim/startSession"), answer("{}", 500)));

    ask_code(61);
    const auto result = last_code_result(1);
    EXPECT_EQ(result.seq, 61);
    EXPECT_TRUE(result.params.get_value_as_bool("result"));
    EXPECT_EQ(result.params.get_value_as_int("code_length"), 6);
    EXPECT_FALSE(result.params.is_value_exist("ivr_url"));
    EXPECT_FALSE(result.params.is_value_exist("checks"));

    send("login_by_phone", 62,
         [](core::coll_helper& c)
         {
             c.set_value_as_string("phone", "ignored");
             c.set_value_as_string("sms_code", "123456");
             c.set_value_as_bool("is_login", true);
         });
    ASSERT_TRUE(wait_for("login_result"));
    EXPECT_EQ(posted("login_result")[0].seq, 62);
    EXPECT_TRUE(posted("login_result")[0].params.get_value_as_bool("result"));

    const auto requests = service_->wait_for_requests(4);
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[0].query_item(QStringLiteral("countryCode")), QStringLiteral("+1"));
    EXPECT_EQ(requests[1].query_item(QStringLiteral("msisdn")), QStringLiteral("+15550100")) << "the normalised number is asked for";
    EXPECT_EQ(requests[2].query_item(QStringLiteral("trans_id")), QStringLiteral("T-1"));
    EXPECT_EQ(requests[2].query_item(QStringLiteral("sms_code")), QStringLiteral("123456"));
    EXPECT_NE(requests[3].body.indexOf("a=PA"), -1);
}

TEST_F(im_phone_test, code_request_failures_map_to_the_pages_error_numbers)
{
    {
        SCOPED_TRACE("no phone or no country: no request");
        ask_code(70, "", "+1");
        EXPECT_EQ(last_code_result(1).params.get_value_as_int("error"), 7);
        ask_code(71, "5550100", "");
        EXPECT_EQ(last_code_result(2).params.get_value_as_int("error"), 7);
        EXPECT_TRUE(service_->requests().empty());
    }

    struct case_t
    {
        const char* name;
        testing_support::fake_response normalize;
        testing_support::fake_response validate;
        int32_t error;
    };
    testing_support::fake_response dropped;
    dropped.drop = testing_support::fake_response::drop_mode::before_headers;
    const auto ok_code = answer(code_sent());
    const std::vector<case_t> cases = {
        {"normalising refused by HTTP 404 (400)", answer("", 404), ok_code, 7},
        {"normalising with HTTP 302 (3)", answer("", 302), ok_code, 2},
        {"normalising without a connection (2)", dropped, ok_code, 2},
        {"code request with status 471 (34)", answer(normalized()), answer(R"({"response": {"statusCode": 471}})"), 8},
        {"code request with status 400 (22)", answer(normalized()), answer(R"({"response": {"statusCode": 400}})"), 5},
        {"code request with HTTP 302 (3)", answer(normalized()), answer("", 302), 5},
        {"code request without a connection (2)", answer(normalized()), dropped, 2},
    };
    size_t count = 2;
    int64_t seq = 72;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(service_->script_route("GET", sms_path("/normalizePhoneNumber.php"), c.normalize));
        ASSERT_TRUE(service_->script_route("GET", sms_path("/requestPhoneValidation.php"), c.validate));
        ask_code(++seq);
        const auto result = last_code_result(++count);
        EXPECT_EQ(result.seq, seq);
        EXPECT_FALSE(result.params.get_value_as_bool("result"));
        EXPECT_EQ(result.params.get_value_as_int("error"), c.error);
    }

    // results the code request can end with that the service's answers above do not produce
    const std::vector<std::pair<int32_t, int32_t>> mapping = {{2, 2}, {44, 2}, {12, 4}, {23, 6}, {34, 8}, {22, 5}, {3, 5}};
    for (const auto& [result, error] : mapping)
        EXPECT_EQ(im::sms_code_error(result), error) << result;
}

TEST_F(im_phone_test, a_phone_sign_in_without_a_code_request_sends_nothing)
{
    testing_support::log_capture log;
    auto session = make_im();
    on_core(
        [&]
        {
            core::phone_info info;
            info.sms_code = "1";
            session->login_by_phone(81, info);
        });
    EXPECT_TRUE(log.contains(QStringLiteral("phone registration data is empty")));
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(service_->requests().empty());
    EXPECT_TRUE(posted_names().empty());
    destroy(session);
}

TEST_F(im_phone_test, attaching_a_phone_to_the_signed_in_account)
{
    ASSERT_TRUE(service_->script_route("GET", sms_path("/normalizePhoneNumber.php"), answer(normalized())));
    ASSERT_TRUE(service_->script_route("GET", sms_path("/requestPhoneValidation.php"), answer(code_sent())));
    ASSERT_TRUE(service_->script_route("POST", path_of(core::urls::url_type::rapi, "auth/attachPhone"),
                                       {answer(R"({"status": {"code": 40020}})"), answer(R"({"status": {"code": 20000}})")}));
    auto session = make_im();
    on_core(
        [&]
        {
            auto& auth = *session->get_auth_parameters();
            auth.aimid = "me@corp.org";
            auth.aimsid = "001.2.3:4";
            session->login_get_sms_code(101, "+1", "5550100", "en", false);
        });
    EXPECT_TRUE(last_code_result(1).params.get_value_as_bool("result"));

    core::phone_info code;
    code.sms_code = "4321";
    on_core([&] { session->attach_phone(102, code); });
    ASSERT_TRUE(wait_for("login_result_attach_phone"));
    on_core([&] { session->attach_phone(103, code); });
    ASSERT_TRUE(wait_for("login_result_attach_phone", 2));

    const auto results = posted("login_result_attach_phone");
    EXPECT_EQ(results[0].seq, 102);
    EXPECT_FALSE(results[0].params.get_value_as_bool("result"));
    EXPECT_EQ(results[0].params.get_value_as_int("error"), 8);
    EXPECT_EQ(results[1].seq, 103);
    EXPECT_TRUE(results[1].params.get_value_as_bool("result"));

    const auto requests = service_->requests();
    ASSERT_EQ(requests.size(), 4u);
    const auto params = QJsonDocument::fromJson(requests[2].body).object().value(QStringLiteral("params")).toObject();
    EXPECT_EQ(params.value(QStringLiteral("sessionId")).toString(), QStringLiteral("T-1"));
    EXPECT_EQ(params.value(QStringLiteral("smsCode")).toString(), QStringLiteral("4321"));
    EXPECT_EQ(params.value(QStringLiteral("phone")).toString(), QStringLiteral("+15550100"));
    EXPECT_EQ(params.value(QStringLiteral("sn")).toString(), QStringLiteral("me@corp.org"));

    // after attaching, the number signs in too
    testing_support::log_capture log;
    on_core([&] { session->login_by_phone(104, code); });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(log.contains(QStringLiteral("phone registration data is empty")));
    destroy(session);
}

TEST_F(im_phone_test, phone_information_is_posted_on_success_only)
{
    ASSERT_TRUE(service_->script_route(
        "GET", path_of(core::urls::url_type::smsapi, "/fcgi-bin/smsphoneinfo"),
        {answer(R"({"info": {"operator": "Op", "phone": "15550100", "iso_country_code": "us"}, "printable": ["+1 555", 7],
                    "status": "OK", "typing_check": {"remaining_lengths": [3, "x", 4]}})"),
         answer("not json")}));
    send("phoneinfo", 111,
         [](core::coll_helper& c)
         {
             c.set_value_as_string("phone", "+1555");
             c.set_value_as_string("gui_locale", "en-US");
         });
    ASSERT_TRUE(wait_for("phoneinfo/result"));
    send("phoneinfo", 112, [](core::coll_helper& c) { c.set_value_as_string("phone", "+1555"); });
    ASSERT_TRUE(eventually([&] { return service_->requests().size() == 2; }));
    std::this_thread::sleep_for(200ms);

    const auto results = posted("phoneinfo/result");
    ASSERT_EQ(results.size(), 1u) << "a failed request is not answered";
    const auto& r = results[0];
    EXPECT_EQ(r.seq, 111);
    EXPECT_STREQ(r.params.get_value_as_string("operator"), "Op");
    EXPECT_STREQ(r.params.get_value_as_string("iso_country"), "us");
    EXPECT_EQ(r.params.get_value_as_array("printable")->size(), 1);
    EXPECT_TRUE(r.params.get_value_as_bool("is_phone_valid"));
    EXPECT_EQ(r.params.get_value_as_array("remaining_lengths")->size(), 2);
    EXPECT_FALSE(r.params.is_value_exist("trunk_code"));
    EXPECT_FALSE(r.params.is_value_exist("error"));
    const auto requests = service_->requests();
    EXPECT_EQ(requests[0].query_item(QStringLiteral("lang")), QStringLiteral("en")) << "only a two-letter language is sent";
    EXPECT_EQ(requests[0].query_item(QStringLiteral("phone")), QStringLiteral("+1555"));
}
