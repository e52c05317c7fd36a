#include <stdexcept>

#include <QLoggingCategory>
#include <gtest/gtest.h>

#include "core/connections/wim/wim_packet.h"
#include "core/http_request.h"
#include "core/tests/http_test_fixture.h"
#include "core/tools/strings.h"
#include "service_request_fixture.h"
#include "tests/support/log_capture.h"

using core::wim::wim_packet;
using core::wim::wim_packet_params;
using http_testing::http_service_test;
using testing_support::fake_response;

namespace
{
    fake_response answer(const QByteArray& _body, int _status = 200)
    {
        fake_response r;
        r.status = _status;
        r.body = _body;
        return r;
    }

    wim_packet_params packet_test_params()
    {
        wim_packet_params params;
        params.aimsid = "001.1111.2222:333";
        params.aimid = "tester";
        params.serial = wim_packet_params::next_serial();
        return params;
    }

    // A GET of one URL whose "data" reading the test can watch and break.
    class probe_packet : public wim_packet
    {
    public:
        probe_packet(wim_packet_params _params, std::string _url) : wim_packet(std::move(_params)), url_(std::move(_url)) {}

        int32_t init_request(const std::shared_ptr<core::http_request_simple>& _request) override
        {
            _request->set_url(url_);
            return 0;
        }

        int32_t read_response_data(const rapidjson::Value& _data) override
        {
            ++data_reads;
            if (throw_in_data)
                throw std::runtime_error("broken member");
            return _data.IsObject() ? 0 : 5;
        }

        std::string_view get_method() const override { return "probeMethod"; }
        int32_t get_min_api_version() const override { return 71; }

        int data_reads = 0;
        bool throw_in_data = false;

    private:
        std::string url_;
    };

    class wim_packet_test : public http_service_test
    {
    protected:
        std::shared_ptr<probe_packet> make(const char* _path = "/wim/probe", wim_packet_params _params = packet_test_params())
        {
            return std::make_shared<probe_packet>(std::move(_params), url(_path));
        }
    };
} // namespace

TEST_F(wim_packet_test, the_answer_becomes_one_result_code)
{
    struct case_t
    {
        int http;
        QByteArray body;
        int32_t expected;
        int32_t status_code;
    };
    const case_t cases[] = {
        {200, "", 4, -1},
        {200, "not json {", 15, -1},
        {200, "[1, 2]", 5, -1},
        {200, R"({"other": 1})", 5, -1},
        {200, R"({"response": "text"})", 5, -1},
        {200, R"({"response": {"statusText": "OK"}})", 5, -1},
        {200, R"({"response": {"statusCode": -1}})", 5, -1},
        {200, R"({"response": {"statusCode": "200"}})", 5, -1},
        {200, R"({"response": {"statusCode": 200}})", 5, 200},
        {200, R"({"response": {"statusCode": 200, "data": {}}})", 0, 200},
        {200, R"({"response": {"statusCode": 400, "data": {}}})", 31, 400},
        {200, R"({"response": {"statusCode": 401}})", 1000, 401},
        {200, R"({"response": {"statusCode": 460}})", 1000, 460},
        {200, R"({"response": {"statusCode": 430}})", 17, 430},
        {200, R"({"response": {"statusCode": 607}})", 17, 607},
        {200, R"({"response": {"statusCode": 500}})", 20, 500},
        {200, R"({"status": {"code": 40107}})", 1002, 40107},
        {200, R"({"response": {"statusCode": 40107, "data": {}}})", 1002, 40107},
        {302, R"({"response": {"statusCode": 200, "data": {}}})", 3, -1},
        {400, "", 3, -1},
        {401, "", 400, -1},
        {404, R"({"response": {"statusCode": 200, "data": {}}})", 400, -1},
        {499, "", 400, -1},
        {500, "", 39, -1},
        {503, "", 39, -1},
        {600, "", 3, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.http << " " << c.body.constData());
        ASSERT_TRUE(service_->script_route("GET", "/wim/probe", answer(c.body, c.http)));
        auto packet = make();
        EXPECT_EQ(packet->execute(), c.expected);
        EXPECT_EQ(packet->get_http_code(), c.http);
        EXPECT_EQ(packet->get_status_code(), c.status_code);
        EXPECT_EQ(packet->get_repeat_count(), 1);
        // an expired access token is reported before the envelope is read
        if (c.expected == 1002)
        {
            EXPECT_EQ(packet->data_reads, 0);
        }
    }
}

TEST_F(wim_packet_test, envelope_texts_and_a_second_run_are_kept)
{
    ASSERT_TRUE(service_->script_route(
        "GET", "/wim/probe",
        answer(R"({"response": {"statusCode": 200, "statusText": "Fine", "statusDetailCode": 7, "data": {"x": 1}}})")));
    auto packet = make();
    EXPECT_EQ(packet->execute(), 0);
    EXPECT_EQ(packet->get_status_text(), "Fine");
    EXPECT_EQ(packet->get_status_detail_code(), 7);
    EXPECT_EQ(packet->data_reads, 1);
    EXPECT_EQ(packet->get_url(), url("/wim/probe"));
    EXPECT_NE(packet->get_response_text().find("Fine"), std::string::npos);

    EXPECT_EQ(packet->execute(), 0);
    EXPECT_EQ(packet->get_repeat_count(), 2);
}

TEST_F(wim_packet_test, an_exception_while_reading_ends_with_5_and_logs_no_body)
{
    ASSERT_TRUE(
        service_->script_route("GET", "/wim/probe", answer(R"({"response": {"statusCode": 200, "data": {"secret": "hush-hush"}}})")));
    testing_support::log_capture log;
    auto packet = make();
    packet->throw_in_data = true;
    EXPECT_EQ(packet->execute(), 5);
    const auto lines = log.lines().filter(QStringLiteral("probeMethod"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("broken member"));
    EXPECT_FALSE(lines[0].contains("hush-hush"));
}

TEST_F(wim_packet_test, transport_failures_never_pass_the_transport_code_on)
{
    auto packet = std::make_shared<probe_packet>(packet_test_params(), "https://127.0.0.1:1/wim/probe");
    EXPECT_EQ(packet->execute(), 2);
    EXPECT_EQ(packet->get_http_code(), -1);

    using core::curl_easy::completion_code;
    EXPECT_EQ(wim_packet::make_send_error(completion_code::success), std::nullopt);
    EXPECT_EQ(wim_packet::make_send_error(completion_code::resolve_failed), 44);
    EXPECT_EQ(wim_packet::make_send_error(completion_code::failed), 2);
    EXPECT_EQ(wim_packet::make_send_error(completion_code::cancelled), 2);
}

TEST_F(wim_packet_test, the_access_token_goes_in_a_header_that_no_log_shows)
{
    ASSERT_TRUE(service_->script_route("GET", "/wim/probe", answer(R"({"response": {"statusCode": 200, "data": {}}})")));
    auto params = packet_test_params();
    params.full_log = true;
    params.access_token = "tok-SECRET-123";
    params.token_type = "Bearer";

    testing_support::log_capture log;
    QLoggingCategory::setFilterRules(QStringLiteral("curl.info=true"));
    EXPECT_EQ(make("/wim/probe", params)->execute(), 0);
    EXPECT_EQ(make()->execute(), 0);
    QLoggingCategory::setFilterRules(QString());

    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].header("Authorization"), "Bearer tok-SECRET-123");
    EXPECT_EQ(received[1].header("Authorization"), "");
    EXPECT_TRUE(log.contains("Authorization: ****** "));
    EXPECT_FALSE(log.contains("tok-SECRET-123"));
}

TEST_F(wim_packet_test, the_asynchronous_send_maps_the_status_only)
{
    ASSERT_TRUE(service_->script_route("GET", "/wim/probe", answer("not even json", 503)));
    auto packet = make();
    auto request = std::make_shared<core::http_request_simple>("test", 45);
    request->set_url(url("/wim/probe"));
    const auto result = wim_testing::execute_async(*packet, request);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 39);
    EXPECT_EQ(packet->get_http_code(), 503);
}

TEST(wim_packet_functions_test, percent_encoding_and_error_classes)
{
    EXPECT_EQ(core::tools::percent_encode("a b/\xC3\xA9~"), "a%20b%2F%C3%A9~");
    EXPECT_EQ(core::tools::percent_encode(std::string_view("Az09-._\0&", 9)), "Az09-._%00%26");
    EXPECT_EQ(core::tools::percent_encode(""), "");

    for (int32_t code : {0, 2, 3, 39, 44, 500, 1002, 2000})
    {
        EXPECT_EQ(core::wim::is_network_error(code), code == 2 || code == 44) << code;
        EXPECT_EQ(core::wim::is_temporary_error(code), code == 2 || code == 39 || code == 44 || code == 500 || code == 2000) << code;
    }
}

TEST_F(wim_packet_test, the_entity_tag_is_read_from_the_answer_headers)
{
    struct case_t
    {
        const char* header;
        std::string tag;
    };
    const case_t cases[] = {
        {"W/\"AbC-1\"", "abc-1"},
        {"\"Plain\"", "plain"},
        {"\"unterminated", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases)
    {
        auto r = answer(R"({"response": {"statusCode": 200, "data": {}}})");
        if (c.header)
            r.headers.push_back({QStringLiteral("ETag"), QString::fromLatin1(c.header)});
        ASSERT_TRUE(service_->script_route("GET", "/wim/probe", r));
        auto packet = make();
        EXPECT_EQ(packet->execute(), 0);
        EXPECT_EQ(packet->extract_etag(), c.tag) << (c.header ? c.header : "none");
    }
}
