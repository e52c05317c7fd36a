#include <chrono>

#include <rapidjson/document.h>

#include "core/connections/wim/kestrum_packet.h"
#include "core/http_request.h"
#include "service_request_fixture.h"

using core::wim::kestrum_packet;
using core::wim::wim_packet_params;
using wim_testing::session_params;

namespace
{
    // Sends {"params": {"z": 1, "a": {"y": 2, "b": 3}}} to "probeMethod" and notes how the answer was read.
    class probe_packet : public kestrum_packet
    {
    public:
        explicit probe_packet(wim_packet_params _params, bool _without_aimsid = false)
            : kestrum_packet(std::move(_params)), without_aimsid_(_without_aimsid)
        {
        }

        int32_t init_request(const std::shared_ptr<core::http_request_simple>& _request) override
        {
            rapidjson::Document doc(rapidjson::kObjectType);
            auto& a = doc.GetAllocator();
            rapidjson::Value params(rapidjson::kObjectType);
            params.AddMember("z", 1, a);
            rapidjson::Value inner(rapidjson::kObjectType);
            inner.AddMember("y", 2, a);
            inner.AddMember("b", 3, a);
            params.AddMember("a", inner, a);
            doc.AddMember("params", params, a);
            setup_request(doc, a, _request, "probeMethod", without_aimsid_);
            return 0;
        }

        int32_t parse_results(const rapidjson::Value&) override
        {
            ++results_read;
            return 0;
        }

        int32_t on_empty_results() override
        {
            ++empty_results;
            return 0;
        }

        std::string_view get_method() const override { return "probeMethod"; }
        int32_t get_min_api_version() const override { return 71; }

        int results_read = 0;
        int empty_results = 0;

    private:
        bool without_aimsid_;
    };

    class kestrum_packet_test : public wim_testing::service_request_test
    {
    protected:
        void TearDown() override
        {
            core::wim::set_effective_api_version_source({});
            service_request_test::TearDown();
        }

        QString probe_path() const { return path_of(core::urls::url_type::rapi, "probeMethod"); }
    };

    int64_t now_seconds()
    {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
} // namespace

TEST_F(kestrum_packet_test, the_answer_status_becomes_one_result_code)
{
    struct case_t
    {
        int http;
        QByteArray body;
        int32_t expected;
        int results_read;
        int empty_results;
    };
    const case_t cases[] = {
        {200, R"({"status": {"code": 20000}, "results": {"x": 1}})", 0, 1, 0},
        {200, R"({"status": {"code": 20000}})", 0, 0, 1},
        {200, R"({"status": {"code": 20000}, "results": [1]})", 0, 0, 1},
        {200, R"({"status": {"code": 40107}})", 1002, 0, 0},
        {200, R"({"status": {"code": 40200}})", 1000, 0, 0},
        {200, R"({"status": {"code": 40299}})", 1000, 0, 0},
        {200, R"({"status": {"code": 40300}})", 45, 0, 0},
        {200, R"({"status": {"code": 40401}})", 41, 0, 0},
        {200, R"({"status": {"code": 40500}})", 50, 0, 0},
        {200, R"({"status": {"code": 40501}})", 9003, 0, 0},
        {200, R"({"status": {"code": 40502}})", 9003, 0, 0},
        {200, R"({"status": {"code": 40504}})", 9003, 0, 0},
        {200, R"({"status": {"code": 40999}})", 50, 0, 0},
        {200, R"({"status": {"code": 50000}})", 500, 0, 0},
        {200, R"({"status": {"code": 30000}})", 20, 0, 0},
        {200, R"({"results": {}})", 15, 0, 0},
        {200, R"({"status": "fine"})", 15, 0, 0},
        {200, R"({"status": {"code": "20000"}})", 15, 0, 0},
        {200, R"({"status": {"code": -1}})", 15, 0, 0},
        {200, "no json", 15, 0, 0},
        {200, "", 4, 0, 0},
        {401, "", 3, 0, 0},
        {404, R"({"status": {"code": 20000}})", 3, 0, 0},
        {502, "", 39, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.http << " " << c.body.constData());
        ASSERT_TRUE(service_->script_route("POST", probe_path(), answer(c.body, c.http)));
        auto packet = std::make_shared<probe_packet>(session_params());
        EXPECT_EQ(packet->execute(), c.expected);
        EXPECT_EQ(packet->results_read, c.results_read);
        EXPECT_EQ(packet->empty_results, c.empty_results);
        EXPECT_EQ(packet->get_http_code(), c.http);
    }
}

TEST_F(kestrum_packet_test, the_body_carries_session_id_and_request_id)
{
    ASSERT_TRUE(service_->script_route("POST", probe_path(), answer(R"({"status": {"code": 20000}})")));
    auto params = session_params();
    params.timeoffset = 1000;
    auto packet = std::make_shared<probe_packet>(params);
    auto without = std::make_shared<probe_packet>(params, true);
    EXPECT_GT(without->get_request_number(), packet->get_request_number());
    const auto before = now_seconds();
    ASSERT_EQ(packet->execute(), 0);
    ASSERT_EQ(without->execute(), 0);
    const auto after = now_seconds();

    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_TRUE(received[0].header("Content-Type").startsWith("application/json;charset=utf-8"));
    EXPECT_EQ(received[0].header("Connection"), "keep-alive");

    rapidjson::Document body;
    body.Parse(received[0].body.constData(), size_t(received[0].body.size()));
    ASSERT_TRUE(body.IsObject()) << received[0].body.constData();
    EXPECT_STREQ(body["aimsid"].GetString(), "001.1234567890.0987654321:55555");
    EXPECT_EQ(body["params"]["z"].GetInt(), 1);

    const std::string req_id = body["reqId"].GetString();
    const auto dash = req_id.find('-');
    ASSERT_NE(dash, std::string::npos);
    EXPECT_EQ(req_id.substr(0, dash), std::to_string(packet->get_request_number()));
    const auto service_seconds = std::stoll(req_id.substr(dash + 1));
    EXPECT_GE(service_seconds, before - 1000);
    EXPECT_LE(service_seconds, after - 1000);

    rapidjson::Document second;
    second.Parse(received[1].body.constData(), size_t(received[1].body.size()));
    ASSERT_TRUE(second.IsObject());
    EXPECT_FALSE(second.HasMember("aimsid"));
    EXPECT_TRUE(second.HasMember("reqId"));
}

TEST_F(kestrum_packet_test, members_are_sorted_only_when_requests_are_compressed_with_the_dictionary)
{
    ASSERT_TRUE(service_->script_route("POST", probe_path(), answer(R"({"status": {"code": 20000}})")));
    auto params = session_params();
    params.aimsid = "sid";

    set_dictionary_compression(false);
    ASSERT_EQ(std::make_shared<probe_packet>(params)->execute(), 0);
    set_dictionary_compression(true);
    ASSERT_EQ(std::make_shared<probe_packet>(params)->execute(), 0);

    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(received[0].body.startsWith(R"({"params":{"z":1,"a":{"y":2,"b":3}},"aimsid":"sid","reqId":")"))
        << received[0].body.constData();
    EXPECT_TRUE(received[1].body.startsWith(R"({"aimsid":"sid","params":{"a":{"b":3,"y":2},"z":1},"reqId":")"))
        << received[1].body.constData();
}

TEST_F(kestrum_packet_test, the_api_version_in_a_url_is_lowered_to_the_effective_one)
{
    const std::string url = "https://host/api/v80/rapi/method";
    core::wim::set_effective_api_version_source([] { return 75; });
    EXPECT_EQ(kestrum_packet::replace_api_version_in_url(url, 80), "https://host/api/v75/rapi/method");
    EXPECT_EQ(kestrum_packet::replace_api_version_in_url(url, 90), url); // no "v90" in it
    core::wim::set_effective_api_version_source([] { return 80; });
    EXPECT_EQ(kestrum_packet::replace_api_version_in_url(url, 80), url);
}

TEST(kestrum_persons_test, persons_are_read_with_their_ids_names_and_official_mark)
{
    rapidjson::Document answer;
    answer.Parse(R"({"persons": [
        {"sn": "123@uin.vux", "friendly": "Anna", "nick": "anna"},
        {"sn": "no-name", "nick": "x"},
        {"friendly": "no id"},
        {"sn": "b@corp.org", "friendly": "Boris", "official": 0, "honours": ["official"]},
        {"sn": "c@corp.org", "friendly": "Clara", "official": true},
        {"sn": "d@corp.org", "friendly": "Dmitri", "official": "yes", "honours": ["official"]},
        {"sn": "e@corp.org", "friendly": "Elena", "official": 2},
        {"sn": "123", "friendly": "second entry of 123"}
    ]})");
    ASSERT_TRUE(answer.IsObject());
    const auto persons = core::wim::parse_persons(answer);
    ASSERT_TRUE(persons);

    ASSERT_EQ(persons->size(), 5u);
    const auto& anna = persons->at("123");
    EXPECT_EQ(anna.friendly, "Anna");
    EXPECT_EQ(anna.nick, "anna");
    EXPECT_EQ(anna.official, false);
    EXPECT_EQ(persons->count("no-name"), 0u);
    EXPECT_EQ(persons->at("b@corp.org").official, false);
    EXPECT_EQ(persons->at("c@corp.org").official, true);
    EXPECT_EQ(persons->at("d@corp.org").official, true);
    EXPECT_EQ(persons->at("e@corp.org").official, true);
    EXPECT_EQ(persons->at("e@corp.org").nick, "");

    rapidjson::Document none;
    none.Parse(R"({"persons": {}})");
    EXPECT_TRUE(core::wim::parse_persons(none)->empty());
}

TEST_F(kestrum_packet_test, the_asynchronous_send_maps_the_http_status_only)
{
    struct case_t
    {
        int http;
        int32_t expected;
    };
    const case_t cases[] = {{200, 0}, {404, 3}, {401, 3}, {503, 39}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.http);
        ASSERT_TRUE(service_->script_route("POST", probe_path(), answer("not even json", c.http)));
        auto packet = std::make_shared<probe_packet>(session_params());
        auto request = std::make_shared<core::http_request_simple>("test", 45);
        ASSERT_EQ(packet->init_request(request), 0);
        const auto result = wim_testing::execute_async(*packet, request);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.expected);
        EXPECT_EQ(packet->get_http_code(), c.http);
        EXPECT_EQ(service_->requests().back().method, "POST");
    }
}
