#include <gtest/gtest.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/packets/lastseen.h"
#include "tests/support/json_text.h"

namespace
{
    using core::wim::lastseen;
    using testing_support::json_text;
    using testing_support::parse_json;

    std::string cache_form(const lastseen& _record)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        _record.to_json(doc, doc.GetAllocator());
        return json_text(doc);
    }
} // namespace

TEST(lastseen_test, reading_and_cache_form)
{
    const struct
    {
        const char* json;
        lastseen::state state;
        std::optional<int64_t> time;
        const char* cache;
    } cases[] = {
        {R"({"userState":{"state":"absent","lastseen":5}})", lastseen::state::absent, 5, R"({"userState":{"state":"absent"}})"},
        {R"({"userState":{"lastseen":1600000000}})", lastseen::state::none, 1600000000, R"({"userState":{"lastseen":1600000000}})"},
        {R"({"userState":"bot","lastseen":7})", lastseen::state::bot, std::nullopt, R"({"userState":{"state":"bot"}})"},
        {R"({"userState":{"state":"blocked"}})", lastseen::state::blocked, std::nullopt, R"({"userState":{"state":"blocked"}})"},
        {R"({"userState":{"state":"active"}})", lastseen::state::none, std::nullopt, R"({})"},
        {R"({"lastseen":0})", lastseen::state::none, 0, R"({"userState":{"lastseen":0}})"},
        {R"({"lastseen":-3})", lastseen::state::none, -3, R"({})"},
        {R"({"lastseen":"soon"})", lastseen::state::none, std::nullopt, R"({})"},
        {R"({"userState":17,"lastseen":9})", lastseen::state::none, std::nullopt, R"({})"},
    };
    for (const auto& c : cases)
    {
        lastseen record(lastseen::state::blocked, 1);
        record.unserialize(parse_json(c.json));
        EXPECT_EQ(record.get_state(), c.state) << c.json;
        EXPECT_EQ(record.get_time(), c.time) << c.json;
        EXPECT_EQ(cache_form(record), c.cache) << c.json;

        // the cache form reads back to the same cache form
        lastseen again;
        again.unserialize(parse_json(c.cache));
        EXPECT_EQ(cache_form(again), c.cache) << c.json;
    }
}

TEST(lastseen_test, gui_form)
{
    const struct
    {
        lastseen record;
        const char* state;
        std::optional<int64_t> time;
    } cases[] = {
        {lastseen(lastseen::state::bot, 4), "bot", std::nullopt},
        {lastseen(static_cast<lastseen::state>(9), std::nullopt), "active", std::nullopt},
        {lastseen(lastseen::state::none, 1600000000), nullptr, 1600000000},
        {lastseen(), nullptr, std::nullopt},
    };
    for (const auto& c : cases)
    {
        core::coll_helper coll(new core::collection(), true);
        c.record.serialize(coll);
        ASSERT_TRUE(coll.is_value_exist("lastseen"));
        const core::coll_helper child(coll.get_value_as_collection("lastseen"), false);
        EXPECT_EQ(child.is_value_exist("state"), c.state != nullptr);
        if (c.state)
        {
            EXPECT_STREQ(child.get_value_as_string("state"), c.state);
        }
        EXPECT_EQ(child.is_value_exist("time"), c.time.has_value());
        if (c.time)
        {
            EXPECT_EQ(child.get_value_as_int64("time"), *c.time);
        }
    }
}
