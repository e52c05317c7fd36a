#include <gtest/gtest.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/cl_presence.h"
#include "tests/support/json_text.h"

namespace
{
    using core::wim::cl_presence;
    using core::wim::lastseen;
    using testing_support::json_text;
    using testing_support::parse_json;

    std::string cache_form(const cl_presence& _p, int32_t _api_version = 110)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        _p.serialize(doc, doc.GetAllocator(), _api_version);
        return json_text(doc);
    }

    cl_presence read(std::string_view _json)
    {
        cl_presence p;
        p.unserialize(parse_json(_json));
        return p;
    }

    core::coll_helper gui_form(const cl_presence& _p)
    {
        core::coll_helper coll(new core::collection(), true);
        _p.serialize(coll);
        return coll;
    }
} // namespace

TEST(cl_presence_test, reads_every_member)
{
    const auto p = read(R"({"userType":"icq","statusMsg":"hi","otherNumber":"+1","smsNumber":"+2","friendly":"Ann Lee",
        "nick":"ann","abContactName":"Annie","iconId":"i1","bigIconId":"i2","largeIconId":"i3","official":1,"livechat":true,
        "public":0,"deleted":true,"mute":true,"counterEnabled":false,"outgoingCount":7,"bot":true,"fedUsers":5,
        "chatType":"channel","userState":{"state":"absent"},"capabilities":["b","a",3,"a"],
        "status":{"status":"busy","text":"meeting","startTime":100},"autoAddition":"yes"})");

    EXPECT_EQ(p.user_type, "icq");
    EXPECT_EQ(p.status_msg, "hi");
    EXPECT_EQ(p.other_number, "+1");
    EXPECT_EQ(p.sms_number, "+2");
    EXPECT_EQ(p.friendly, "Ann Lee");
    EXPECT_EQ(p.nick, "ann");
    EXPECT_EQ(p.ab_contact_name, "Annie");
    EXPECT_EQ(p.icon_id, "i1");
    EXPECT_EQ(p.big_icon_id, "i2");
    EXPECT_EQ(p.large_icon_id, "i3");
    EXPECT_TRUE(p.official) << "an integer stands for a flag";
    EXPECT_TRUE(p.is_live_chat);
    EXPECT_FALSE(p.is_public);
    EXPECT_TRUE(p.deleted);
    EXPECT_TRUE(p.muted);
    EXPECT_FALSE(p.is_counter_enabled);
    EXPECT_EQ(p.outgoing_count, 7);
    EXPECT_TRUE(p.is_bot);
    EXPECT_TRUE(p.fed_users);
    EXPECT_TRUE(p.is_channel);
    EXPECT_EQ(p.user_state.get_state(), lastseen::state::absent);
    EXPECT_EQ(p.capabilities, (std::set<std::string>{"a", "b"})) << "numbers skipped, duplicates collapse";
    EXPECT_EQ(p.status.get_status(), "busy");
    EXPECT_EQ(p.status.get_text(), "meeting");
    EXPECT_TRUE(p.auto_added);
    EXPECT_FALSE(p.is_chat) << "derived from the id by the list, never read";
}

TEST(cl_presence_test, absent_or_mistyped_members_keep_values)
{
    auto p = read(R"({"friendly":"A","mute":true,"outgoingCount":3,"autoAddition":"x","chatType":"channel"})");
    p.unserialize(parse_json(R"({"friendly":5,"mute":"no","outgoingCount":4294967296,"autoAddition":true,"bot":1.5})"));
    EXPECT_EQ(p.friendly, "A");
    EXPECT_TRUE(p.muted);
    EXPECT_EQ(p.outgoing_count, 3) << "a count beyond 32 bits is not taken";
    EXPECT_TRUE(p.auto_added) << "a non-string autoAddition leaves the flag";
    EXPECT_FALSE(p.is_bot);
    EXPECT_TRUE(p.is_channel) << "the kept chat type still decides";

    p.unserialize(parse_json(R"({"autoAddition":"","chatType":"group"})"));
    EXPECT_FALSE(p.auto_added) << "an empty string clears it";
    EXPECT_FALSE(p.is_channel);
}

TEST(cl_presence_test, cache_form_of_a_contact)
{
    auto p = read(R"({"userType":"icq","friendly":"Ann","iconId":"i1","nick":"ann","abContactName":"Annie","smsNumber":"+2",
        "otherNumber":"+1","mute":true,"official":true,"outgoingCount":2,"userState":{"lastseen":50},
        "status":{"status":"busy","text":"t","startTime":100},"autoAddition":"1","capabilities":["z","a"],
        "public":true,"livechat":true,"chatType":"group"})");

    EXPECT_EQ(cache_form(p), R"({"userType":"icq","friendly":"Ann","iconId":"i1","nick":"ann","mute":true,"counterEnabled":true,)"
                             R"("official":true,"outgoingCount":2,"userState":{"lastseen":50},"abContactName":"Annie",)"
                             R"("smsNumber":"+2","otherNumber":"+1","status":{"status":"busy","text":"t","startTime":100,)"
                             R"("isSending":false},"autoAddition":"autoAddSaved","bot":false,"fedUsers":false,"capabilities":["a","z"]})")
        << "a contact loses public, livechat and chat type";

    // the written form reads back to the same record
    const auto again = read(cache_form(p));
    EXPECT_EQ(cache_form(again), cache_form(p));
}

TEST(cl_presence_test, cache_form_of_a_chat)
{
    auto p = read(R"({"friendly":"Team","abContactName":"Annie","smsNumber":"+2","otherNumber":"+1","userState":"absent",
        "public":true,"livechat":true,"chatType":"channel"})");
    p.is_chat = true;
    EXPECT_EQ(cache_form(p), R"({"friendly":"Team","counterEnabled":true,"public":true,"livechat":true,"chatType":"channel",)"
                             R"("bot":false,"fedUsers":false})");
}

TEST(cl_presence_test, counter_enabled_follows_api_version)
{
    const struct
    {
        const char* json;
        int32_t api_version;
        bool written;
    } cases[] = {
        {R"({})", 110, true},
        {R"({})", 105, true},
        {R"({"mute":true})", 105, false},
        {R"({"mute":true})", 106, true},
        {R"({"counterEnabled":false})", 106, false},
        {R"({"counterEnabled":false})", 105, true},
    };
    for (const auto& c : cases)
    {
        const auto doc = parse_json(cache_form(read(c.json), c.api_version));
        ASSERT_TRUE(doc.HasMember("counterEnabled")) << c.json;
        EXPECT_EQ(doc["counterEnabled"].GetBool(), c.written) << c.json << " v" << c.api_version;
    }
}

TEST(cl_presence_test, outgoing_count_only_positive_in_cache_always_in_gui)
{
    for (const int32_t count : {-5, 0, 1})
    {
        cl_presence p;
        p.outgoing_count = count;
        EXPECT_EQ(parse_json(cache_form(p)).HasMember("outgoingCount"), count > 0) << count;
        EXPECT_EQ(gui_form(p).get_value_as_int("outgoingCount"), count);
    }
}

TEST(cl_presence_test, gui_form)
{
    auto p = read(R"({"friendly":"Ann","nick":"","counterEnabled":false,"mute":true,"chatType":"channel","iconId":"i",
        "userState":{"state":"bot"},"status":{"status":"busy","text":"t","startTime":3}})");
    p.is_chat = true;
    const auto coll = gui_form(p);
    EXPECT_STREQ(coll.get_value_as_string("friendly"), "Ann");
    EXPECT_FALSE(coll.is_value_exist("nick")) << "empty texts are left out";
    EXPECT_FALSE(coll.get_value_as_bool("counterEnabled")) << "the stored flag, no version rule";
    EXPECT_TRUE(coll.get_value_as_bool("mute"));
    EXPECT_TRUE(coll.get_value_as_bool("is_chat"));
    EXPECT_TRUE(coll.get_value_as_bool("channel"));
    EXPECT_STREQ(coll.get_value_as_string("iconId"), "i");
    for (const auto name : {"public", "autoAddition", "deleted", "bot", "fedUsers", "livechat", "official"})
        EXPECT_TRUE(coll.is_value_exist(name)) << name;

    const core::coll_helper seen(coll.get_value_as_collection("lastseen"), false);
    EXPECT_STREQ(seen.get_value_as_string("state"), "bot");
    const core::coll_helper status(coll.get_value_as_collection("status"), false);
    EXPECT_STREQ(status.get_value_as_string("status"), "busy");
    EXPECT_STREQ(status.get_value_as_string("description"), "t");

    EXPECT_FALSE(gui_form(cl_presence()).is_value_exist("status")) << "no status without a status value";
}

TEST(cl_presence_test, icons_equal_and_search_cache)
{
    const auto a = read(R"({"iconId":"1","bigIconId":"2","largeIconId":"3"})");
    for (const auto json : {R"({"iconId":"x"})", R"({"bigIconId":"x"})", R"({"largeIconId":"x"})"})
    {
        auto b = a;
        b.unserialize(parse_json(json));
        EXPECT_FALSE(cl_presence::icons_equal(a, b)) << json;
    }
    EXPECT_TRUE(cl_presence::icons_equal(a, a));

    auto p = read(R"({"friendly":"  ann  lee\t","abContactName":"Bo","smsNumber":"+7"})");
    p.fill_search_cache("ann@x.org");
    auto copy = p;
    p.friendly.clear();
    EXPECT_EQ(copy.search.aimid, "ANN@X.ORG");
    ASSERT_EQ(copy.search.friendly_words.size(), 2u);
    EXPECT_EQ(cl_presence::search_cache::get_word(copy.search.friendly, copy.search.friendly_words[1]), "LEE") << "copies keep valid words";
    EXPECT_EQ(copy.search.sms_number, "+7");

    p.unserialize(parse_json("{}"));
    EXPECT_FALSE(p.search.is_filled()) << "every read clears the cache";
}
