#include <limits>
#include <optional>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "core/configuration/url_config.h"
#include "core/connections/wim/packets/pin_message.h"
#include "core/connections/wim/packets/set_attention_attribute.h"
#include "core/tools/record_helpers.h"
#include "request_family_fixture.h"

namespace
{
    using core::wim::kestrum_packet;
    using family_testing::exchange;
    using wim_testing::session_params;

    class request_anatomy_test : public family_testing::request_family_test
    {
    };

    // A request of a later API generation.
    class late_probe : public kestrum_packet
    {
    public:
        using kestrum_packet::kestrum_packet;
        std::string_view get_method() const override { return "lateProbe"; }
        int32_t get_min_api_version() const override { return 121; }
    };

    std::vector<std::string> root_member_names(const rapidjson::Value& _object)
    {
        std::vector<std::string> names;
        for (const auto& member : _object.GetObject())
            names.emplace_back(member.name.GetString());
        return names;
    }
} // namespace

TEST_F(request_anatomy_test, the_first_request_is_number_one_and_the_dictionary_switch_sorts_every_object)
{
    set_versions(core::get_api_version_info().client_version(), core::get_api_version_info().server_version());
    set_dictionary_compression(true);
    auto pin = std::make_shared<core::wim::pin_message>(session_params(), "chat@x", 42, true);
    const auto e = run(*pin, ok());
    ASSERT_EQ(e.result, 0);
    ASSERT_TRUE(e.body.IsObject()) << e.received.body.constData();
    EXPECT_EQ(root_member_names(e.body), (std::vector<std::string>{"aimsid", "params", "reqId"}));
    EXPECT_EQ(e.params(), R"({"msgId":42,"sn":"chat@x","unpin":true})");
    EXPECT_EQ(std::string(e.body["reqId"].GetString()).substr(0, 2), "1-");
    EXPECT_EQ(std::make_shared<core::wim::pin_message>(session_params(), "c", 1, false)->get_request_number(), 2);
}

TEST_F(request_anatomy_test, the_effective_version_is_the_smaller_one_at_least_71_and_the_urls_follow_it)
{
    struct case_t
    {
        int32_t client;
        int32_t server;
        int32_t effective;
    };
    const case_t cases[] = {{118, 130, 118}, {130, 118, 118}, {60, 200, 71}, {71, 71, 71}, {121, 121, 121}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.client << "/" << c.server);
        set_versions(c.client, c.server);
        EXPECT_EQ(core::wim::effective_api_version(), c.effective);
        EXPECT_NE(core::urls::get_url(core::urls::url_type::rapi, 1).find("/api/v" + std::to_string(c.effective) + "/rapi/"),
                  std::string::npos);
        EXPECT_EQ(late_probe(session_params()).is_api_version_supported(), c.effective >= 121);
    }
}

TEST_F(request_anatomy_test, a_version_floor_raises_only_a_lower_effective_version)
{
    struct case_t
    {
        int32_t effective;
        std::string url;
        int32_t floor;
        std::string expected;
    };
    const case_t cases[] = {
        {71, "https://h/api/v71/rapi/conference/get", 103, "https://h/api/v103/rapi/conference/get"},
        {110, "https://h/api/v110/rapi/conference/get", 103, "https://h/api/v110/rapi/conference/get"},
        {103, "https://h/api/v103/rapi/x", 103, "https://h/api/v103/rapi/x"},
        {71, "https://h/api/v72/rapi/x", 108, "https://h/api/v72/rapi/x"},
        // only the first occurrence
        {71, "https://v71.h/api/v71/rapi/x", 108, "https://v108.h/api/v71/rapi/x"},
    };
    for (const auto& c : cases)
    {
        core::wim::set_effective_api_version_source([v = c.effective] { return v; });
        EXPECT_EQ(kestrum_packet::override_api_version(c.url, c.floor), c.expected) << c.url;
    }
}

TEST_F(request_anatomy_test, query_values_are_percent_encoded_except_unreserved_bytes)
{
    auto attention = std::make_shared<core::wim::set_attention_attribute>(session_params(), "a b+c/~-._Z9", false);
    const auto e = run(*attention, "not json at all");
    EXPECT_EQ(e.result, 0);
    EXPECT_NE(e.url.find("&sn=a%20b%2Bc%2F~-._Z9&r="), std::string::npos) << e.url;
}

TEST(strict_json_numbers_test, numbers_are_taken_only_as_integers_of_the_fields_width_and_sign)
{
    using core::tools::records::as_number;
    rapidjson::Document doc;
    doc.Parse(R"([1, -1, 1.5, 1e3, 2147483647, 2147483648, 4294967295, 4294967296, -9223372036854775808,
                  18446744073709551615, "5", true, null])");
    ASSERT_TRUE(doc.IsArray());
    struct expected_t
    {
        std::optional<int32_t> i32;
        std::optional<uint32_t> u32;
        std::optional<int64_t> i64;
        std::optional<uint64_t> u64;
    };
    constexpr auto i64_min = std::numeric_limits<int64_t>::min();
    const expected_t expected[] = {
        {1, 1u, 1, 1u},
        {-1, std::nullopt, -1, std::nullopt},
        {},
        {},
        {2147483647, 2147483647u, 2147483647, 2147483647u},
        {std::nullopt, 2147483648u, 2147483648, 2147483648u},
        {std::nullopt, 4294967295u, 4294967295, 4294967295u},
        {std::nullopt, std::nullopt, 4294967296, 4294967296u},
        {std::nullopt, std::nullopt, i64_min, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt, std::numeric_limits<uint64_t>::max()},
        {},
        {},
        {},
    };
    ASSERT_EQ(doc.Size(), std::size(expected));
    for (rapidjson::SizeType i = 0; i < doc.Size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "element " << i);
        EXPECT_EQ(as_number<int32_t>(doc[i]), expected[i].i32);
        EXPECT_EQ(as_number<uint32_t>(doc[i]), expected[i].u32);
        EXPECT_EQ(as_number<int64_t>(doc[i]), expected[i].i64);
        EXPECT_EQ(as_number<uint64_t>(doc[i]), expected[i].u64);
    }
}

TEST(strict_json_numbers_test, flags_come_from_booleans_and_32_bit_integers)
{
    rapidjson::Document doc;
    doc.Parse(R"({"t": true, "f": false, "one": 1, "zero": 0, "neg": -3, "big": 4294967296, "real": 1.0, "text": "true"})");
    struct case_t
    {
        const char* name;
        std::optional<bool> expected;
    };
    const case_t cases[] = {{"t", true},           {"f", false},           {"one", true},          {"zero", false},          {"neg", true},
                            {"big", std::nullopt}, {"real", std::nullopt}, {"text", std::nullopt}, {"missing", std::nullopt}};
    for (const auto& c : cases)
    {
        bool value = false;
        const bool read = core::tools::records::read_flag(doc, c.name, value);
        EXPECT_EQ(read ? std::optional<bool>(value) : std::nullopt, c.expected) << c.name;
    }
}
