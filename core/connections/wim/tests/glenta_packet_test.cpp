#include <stdexcept>

#include "core/connections/wim/glenta/glenta_packet.h"
#include "core/http_request.h"
#include "service_request_fixture.h"
#include "tests/support/log_capture.h"

using core::wim::glenta::glenta_packet;
using core::wim::glenta::http_method;
using wim_testing::session_params;

namespace
{
    // A request to "/glenta/probe" with the chosen method that notes what reached parse_results.
    class probe_packet : public glenta_packet
    {
    public:
        probe_packet(core::wim::wim_packet_params _params, std::string _url, http_method _method)
            : glenta_packet(std::move(_params)), url_(std::move(_url)), method_(_method)
        {
        }

        int32_t init_request(const std::shared_ptr<core::http_request_simple>& _request) override
        {
            _request->set_url(url_);
            setup_request(_request, "probe");
            if (with_body)
            {
                rapidjson::Document doc(rapidjson::kObjectType);
                auto& a = doc.GetAllocator();
                doc.AddMember("zeta", 1, a);
                doc.AddMember("alpha", "x+y&z", a);
                set_json_body(_request, doc, a);
            }
            return 0;
        }

        int32_t parse_results(const rapidjson::Value& _results) override
        {
            if (throw_in_results)
                throw std::runtime_error("broken member");
            seen_member = _results.IsObject() && _results.HasMember("seen") ? _results["seen"].GetString() : "(none)";
            return 0;
        }

        http_method get_http_method() const override { return method_; }
        std::string_view get_method() const override { return "probe"; }

        std::string seen_member;
        bool throw_in_results = false;
        bool with_body = false;

    private:
        std::string url_;
        http_method method_;
    };

    const char* method_name(http_method _method)
    {
        switch (_method)
        {
        case http_method::post:
            return "POST";
        case http_method::get:
            return "GET";
        default:
            return "DELETE";
        }
    }

    class glenta_packet_test : public wim_testing::service_request_test
    {
    protected:
        std::shared_ptr<probe_packet> make(http_method _method = http_method::post)
        {
            return std::make_shared<probe_packet>(session_params(), url("/glenta/probe"), _method);
        }
    };
} // namespace

TEST_F(glenta_packet_test, answers_become_result_codes)
{
    struct case_t
    {
        http_method method;
        int http;
        QByteArray body;
        int32_t expected;
        std::string seen;
    };
    const case_t cases[] = {
        {http_method::del, 200, "", 0, ""},
        {http_method::get, 200, "", 0, ""},
        {http_method::post, 200, "", 4, ""},
        {http_method::post, 200, R"({"access_token": "t", "expires_in": 60, "seen": "whole"})", 0, "whole"},
        {http_method::post, 200, R"({"status": {"code": 20000}, "seen": "whole"})", 0, "whole"},
        {http_method::post, 200, R"({"status": {"code": 20000}, "results": {"seen": "results"}, "seen": "whole"})", 0, "results"},
        {http_method::post, 200, R"({"status": {"code": 20000}, "results": [], "seen": "whole"})", 0, "whole"},
        {http_method::post, 200, R"({"status": {"code": 40000}})", 50, ""},
        {http_method::post, 200, R"({"status": {"code": 40107}})", 1002, ""},
        {http_method::post, 200, R"({"status": {"code": 50000}})", 500, ""},
        {http_method::post, 200, R"({"status": {"code": 40400}})", 20, ""},
        {http_method::post, 200, R"({"status": 1})", 15, ""},
        {http_method::post, 200, R"({"status": {"code": "x"}})", 15, ""},
        {http_method::post, 200, "not json", 15, ""},
        {http_method::post, 401, R"({"status": {"code": 20000}})", 1003, ""},
        {http_method::get, 503, "", 39, ""},
        {http_method::del, 404, "", 3, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << method_name(c.method) << " " << c.http << " " << c.body.constData());
        ASSERT_TRUE(service_->clear());
        ASSERT_TRUE(service_->script_route(method_name(c.method), "/glenta/probe", answer(c.body, c.http)));
        auto packet = make(c.method);
        EXPECT_EQ(packet->execute(), c.expected);
        EXPECT_EQ(packet->seen_member, c.seen);
        const auto received = service_->requests();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].method, method_name(c.method));
        EXPECT_TRUE(received[0].header("Content-Type").startsWith("application/json;charset=utf-8"));
    }
}

TEST_F(glenta_packet_test, an_answer_that_throws_while_read_is_logged_and_fails)
{
    ASSERT_TRUE(service_->script_route("POST", "/glenta/probe", answer(R"({"seen": "x"})")));
    testing_support::log_capture log;
    auto packet = make();
    packet->throw_in_results = true;
    EXPECT_EQ(packet->execute(), 5);
    EXPECT_TRUE(log.contains(QString::fromStdString(url("/glenta/probe")) + ": parse response error - broken member"));
}

TEST_F(glenta_packet_test, the_client_api_version_never_holds_it_back)
{
    core::wim::set_effective_api_version_source([] { return 1; });
    EXPECT_TRUE(make()->is_api_version_supported());
    core::wim::set_effective_api_version_source({});
}

TEST_F(glenta_packet_test, a_json_body_is_sorted_only_with_dictionary_compression)
{
    ASSERT_TRUE(service_->script_route("POST", "/glenta/probe", answer(R"({"seen": "x"})")));
    for (const bool on : {false, true})
    {
        set_dictionary_compression(on);
        auto packet = make();
        packet->with_body = true;
        EXPECT_EQ(packet->execute(), 0);
    }
    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].body, R"({"zeta":1,"alpha":"x+y&z"})");
    EXPECT_EQ(received[1].body, R"({"alpha":"x+y&z","zeta":1})");
}

TEST_F(glenta_packet_test, the_asynchronous_send_uses_the_method_and_maps_the_status)
{
    struct case_t
    {
        http_method method;
        int http;
        int32_t expected;
    };
    const case_t cases[] = {
        {http_method::del, 200, 0},
        {http_method::get, 401, 1003},
        {http_method::post, 502, 39},
        {http_method::post, 404, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.http);
        ASSERT_TRUE(service_->clear());
        ASSERT_TRUE(service_->script_route(method_name(c.method), "/glenta/probe", answer("", c.http)));
        auto packet = make(c.method);
        auto request = std::make_shared<core::http_request_simple>("test", 45);
        ASSERT_EQ(packet->init_request(request), 0);
        const auto result = wim_testing::execute_async(*packet, request);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.expected);
        EXPECT_EQ(packet->get_http_code(), c.http);
        const auto received = service_->requests();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].method, method_name(c.method));
    }
}
