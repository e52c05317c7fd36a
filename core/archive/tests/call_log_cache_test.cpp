#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/archive/call_log_cache.h"
#include "core/archive/storage.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/call_room_info.h"
#include "core/connections/wim/events/fetch_event_call_room_info.h"
#include "core/connections/wim/events/fetch_event_recent_call.h"
#include "core/connections/wim/events/fetch_event_recent_call_log.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "tests/support/json_text.h"
#include "tests/support/temp_dir.h"

namespace
{
    using core::archive::call_log_cache;
    using core::archive::call_log_entry;
    using testing_support::parse_json;

    // One element of "recentCalls" for a call of _aimid with message id _msgid.
    std::string call_json(const std::string& _aimid, int64_t _msgid, int _duration = 30)
    {
        return R"({"sn":")" + _aimid + R"(","message":{"msgId":)" + std::to_string(_msgid) +
               R"(,"time":1700000000,"voip":{"type":"terminate","sid":"s)" + std::to_string(_msgid) +
               R"(","inCall":true,"duration":)" + std::to_string(_duration) + R"(,"conference":{"partyList":[{"sn":"m1"},{"sn":"m2"}]}}}})";
    }

    call_log_entry make_call(const std::string& _aimid, int64_t _msgid, int _duration = 30)
    {
        call_log_entry entry;
        auto persons = std::make_shared<std::map<std::string, core::archive::person>>();
        (*persons)[_aimid] = {"Name of " + _aimid, "", std::nullopt};
        entry.unserialize(parse_json(call_json(_aimid, _msgid, _duration)), persons);
        return entry;
    }

    // "aimid:msgid" per call.
    std::vector<std::string> ids(const call_log_cache& _cache)
    {
        std::vector<std::string> result;
        for (const auto& call : _cache.get_calls())
            result.push_back(call.aimid + ":" + std::to_string(call.message.get_msgid()));
        return result;
    }

    using strings = std::vector<std::string>;

    class call_log_cache_test : public ::testing::Test
    {
    protected:
        std::filesystem::path file() const { return std::filesystem::path(dir_.path().toStdString()) / "calls" / "call_log.cache"; }

        testing_support::temp_data_dir dir_;
    };
} // namespace

TEST_F(call_log_cache_test, entry_reads_the_call_and_names_the_chat)
{
    const auto entry = make_call("alice", 7);
    EXPECT_EQ(entry.aimid, "alice");
    EXPECT_EQ(entry.message.get_msgid(), 7);
    const auto& voip = entry.message.get_voip();
    ASSERT_TRUE(voip.has_value());
    EXPECT_EQ(voip->type, 3);
    EXPECT_EQ(voip->sender_aimid, "alice");
    EXPECT_EQ(voip->sender_friendly, "Name of alice");

    call_log_entry odd;
    odd.unserialize(parse_json(R"([1])"), nullptr);
    EXPECT_EQ(odd.aimid, "");
    EXPECT_EQ(odd.message.get_msgid(), -1);
}

TEST_F(call_log_cache_test, file_round_trip_keeps_calls_and_order)
{
    {
        call_log_cache cache(file());
        EXPECT_FALSE(cache.load());
        EXPECT_TRUE(cache.merge(make_call("bob", 2)));
        EXPECT_TRUE(cache.merge(make_call("alice", 1)));
    }

    call_log_cache loaded(file());
    ASSERT_TRUE(loaded.load());
    EXPECT_EQ(ids(loaded), (strings{"bob:2", "alice:1"}));
    const auto& voip = loaded.get_calls()[1].message.get_voip();
    ASSERT_TRUE(voip.has_value());
    EXPECT_EQ(voip->sender_friendly, "Name of alice");
    EXPECT_EQ(voip->duration_sec, 30);
    EXPECT_EQ(voip->is_incoming, 1);
    EXPECT_EQ(voip->sid, "s1");
    EXPECT_EQ(voip->conf_members, (strings{"m1", "m2"}));
    EXPECT_EQ(loaded.get_calls()[1].message.get_time(), 1700000000);
}

TEST_F(call_log_cache_test, merge_replaces_the_same_call_in_place)
{
    call_log_cache cache(file());
    cache.merge(make_call("a", 1));
    cache.merge(make_call("b", 2));
    cache.merge(make_call("c", 3));

    EXPECT_FALSE(cache.merge(make_call("b", 2, 99)));
    EXPECT_EQ(ids(cache), (strings{"a:1", "b:2", "c:3"}));
    EXPECT_EQ(cache.get_calls()[1].message.get_voip()->duration_sec, 99);

    // The same message id of another contact is another call.
    EXPECT_TRUE(cache.merge(make_call("c", 2)));
    EXPECT_EQ(ids(cache), (strings{"a:1", "b:2", "c:3", "c:2"}));

    call_log_cache loaded(file());
    ASSERT_TRUE(loaded.load());
    EXPECT_EQ(ids(loaded), ids(cache));
}

TEST_F(call_log_cache_test, removals_keep_the_order_and_other_contacts)
{
    call_log_cache cache(file());
    for (const auto& [aimid, msgid] : std::vector<std::pair<std::string, int64_t>>{{"a", 5}, {"b", 1}, {"a", 1}, {"a", 9}, {"b", 7}, {"a", 3}})
        cache.merge(make_call(aimid, msgid));

    EXPECT_TRUE(cache.del_up_to("a", 5));
    EXPECT_EQ(ids(cache), (strings{"b:1", "a:9", "b:7"}));
    EXPECT_FALSE(cache.del_up_to("a", 8));

    EXPECT_FALSE(cache.remove_messages("b", 9));
    EXPECT_TRUE(cache.remove_messages("b", 7));
    EXPECT_EQ(ids(cache), (strings{"b:1", "a:9"}));

    EXPECT_TRUE(cache.remove_contact("a"));
    EXPECT_FALSE(cache.remove_contact("a"));

    call_log_cache loaded(file());
    ASSERT_TRUE(loaded.load());
    EXPECT_EQ(ids(loaded), (strings{"b:1"}));
}

TEST_F(call_log_cache_test, an_event_without_a_list_empties_the_log)
{
    call_log_cache cache(file());
    cache.merge(make_call("a", 1));

    core::wim::fetch_event_recent_call_log event;
    EXPECT_EQ(event.parse(parse_json(R"({"persons":[]})")), 0);
    EXPECT_TRUE(event.get_log().get_calls().empty());
    cache.replace_all(event.get_log());
    EXPECT_TRUE(cache.get_calls().empty());

    call_log_cache loaded(file());
    EXPECT_TRUE(loaded.load());
    EXPECT_TRUE(loaded.get_calls().empty());
}

TEST_F(call_log_cache_test, damaged_files_keep_what_was_read)
{
    call_log_cache cache(file());
    cache.merge(make_call("a", 1));

    // A second block holding a truncated pack.
    {
        core::archive::storage store(file());
        ASSERT_TRUE(store.open({}, core::archive::encryption_mode::master_key_if_enabled, std::string(), true));
        core::tools::binary_stream broken;
        const char bytes[] = {0, 0, 0, 0, 100, 0, 0, 0, 'x'};
        broken.write(bytes, sizeof(bytes));
        int64_t offset = 0;
        ASSERT_TRUE(store.write_data_block(broken, offset).success);
        store.close();
    }
    call_log_cache loaded(file());
    EXPECT_FALSE(loaded.load());
    EXPECT_EQ(ids(loaded), strings{"a:1"});

    call_log_cache no_file;
    EXPECT_FALSE(no_file.load());
    EXPECT_FALSE(no_file.save());
}

TEST_F(call_log_cache_test, gui_collections)
{
    core::wim::fetch_event_recent_call_log event;
    event.parse(parse_json("{\"recentCalls\":[" + call_json("a", 1) + R"(,5]})"));
    ASSERT_EQ(event.get_log().get_calls().size(), 2u);

    core::coll_helper coll(new core::collection(), true);
    event.get_log().serialize(coll, -100);
    const auto calls = core::tools::records::get_collection_array(coll, "calls");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_STREQ(calls[0].get_value_as_string("aimid"), "a");
    core::coll_helper message(calls[0].get_value_as_collection("message"), false);
    EXPECT_EQ(message.get_value_as_int64("id"), 1);
    EXPECT_EQ(message.get_value_as_int("time"), 1700000000 - 100);
    EXPECT_EQ(message.get_value_as_int("server_time"), 1700000000);
    EXPECT_FALSE(message.get_value_as_bool("outgoing"));
    core::coll_helper voip(message.get_value_as_collection("voip"), false);
    EXPECT_EQ(voip.get_value_as_int("type"), 3);
    EXPECT_STREQ(voip.get_value_as_string("sender_friendly"), "a");
    EXPECT_TRUE(voip.get_value_as_bool("is_incoming"));
    EXPECT_EQ(voip.get_value_as_int("duration_sec"), 30);

    // The element that was no object: no "aimid", a default message.
    EXPECT_FALSE(calls[1].is_value_exist("aimid"));
    core::coll_helper empty_message(calls[1].get_value_as_collection("message"), false);
    EXPECT_EQ(empty_message.get_value_as_int64("id"), -1);
    EXPECT_EQ(empty_message.get_value_as_int("time"), 0);
}

TEST(message_archive_form_test, default_message_round_trip_and_companion)
{
    core::archive::history_message message;
    core::tools::binary_stream data;
    message.serialize(data);

    core::tools::binary_stream copy = data;
    core::tools::tlvpack pack;
    ASSERT_TRUE(pack.unserialize(copy));
    std::vector<uint32_t> tags;
    for (auto r = pack.get_first(); r; r = pack.get_next())
        tags.push_back(r->get_type());
    EXPECT_EQ(tags, (std::vector<uint32_t>{1, 13, 2, 3, 135, 68, 89}));

    core::archive::history_message back;
    back.set_msgid(77);
    std::string companion = "old";
    ASSERT_EQ(back.unserialize(data, companion), 0);
    EXPECT_EQ(back.get_msgid(), -1);
    EXPECT_EQ(back.get_prev_msgid(), -1);
    EXPECT_EQ(companion, "old");

    // A pack that runs past its end changes nothing.
    core::tools::binary_stream broken;
    const char bytes[] = {1, 0, 0, 0, 8, 0, 0, 0, 1};
    broken.write(bytes, sizeof(bytes));
    back.set_msgid(5);
    EXPECT_EQ(back.unserialize(broken), -1);
    EXPECT_EQ(back.get_msgid(), 5);
}

TEST(message_archive_form_test, call_data_without_a_name_is_dropped)
{
    call_log_entry entry;
    entry.unserialize(parse_json(call_json("a", 1)), nullptr);
    // No persons: the chat id stands for its name, so the call survives.
    ASSERT_TRUE(entry.message.get_voip().has_value());
    EXPECT_EQ(entry.message.get_voip()->sender_friendly, "a");

    core::tools::tlvpack call;
    call.push_child(core::tools::tlv(27, int32_t(6)));
    call.push_child(core::tools::tlv(29, std::string("a")));
    call.push_child(core::tools::tlv(28, std::string("A")));
    core::tools::tlvpack message;
    message.push_child(core::tools::tlv(1, int64_t(3)));
    message.push_child(core::tools::tlv(9, call));
    message.push_child(core::tools::tlv(200, std::string("unknown")));
    core::tools::binary_stream data;
    message.serialize(data);

    core::archive::history_message back;
    ASSERT_EQ(back.unserialize(data), 0);
    EXPECT_EQ(back.get_msgid(), 3);
    EXPECT_FALSE(back.get_voip().has_value());
}

TEST(call_room_info_test, reads_the_event)
{
    const struct
    {
        const char* json;
        int32_t parse_result;
        bool failed;
        const char* room;
        int64_t members;
    } cases[] = {
        {R"({"roomId":"r1","membersCount":3})", 1, false, "r1", 3},
        {R"({"roomId":"r1","error":null})", 0, true, "r1", 0},
        {R"({"membersCount":"3"})", 0, false, "", 0},
        {R"([])", 0, false, "", 0},
    };
    for (const auto& c : cases)
    {
        core::wim::fetch_event_call_room_info event;
        EXPECT_EQ(event.parse(parse_json(c.json)), c.parse_result) << c.json;
        EXPECT_EQ(event.get_info().failed, c.failed) << c.json;
        EXPECT_EQ(event.get_info().room_id, c.room) << c.json;
        EXPECT_EQ(event.get_info().members_count, c.members) << c.json;
    }

    core::wim::call_room_info info;
    info.failed = true;
    core::coll_helper coll(new core::collection(), true);
    info.serialize(coll);
    EXPECT_FALSE(coll.is_value_exist("room_id"));
    EXPECT_EQ(coll.get_value_as_int64("members_count"), 0);
    EXPECT_TRUE(coll.get_value_as_bool("failed"));
}

TEST(recent_call_event_test, reads_persons_and_the_call)
{
    core::wim::fetch_event_recent_call event;
    auto json = call_json("a", 4);
    json.insert(json.size() - 1, R"(,"persons":[{"sn":"a","friendly":"Alice"}])");
    EXPECT_EQ(event.parse(parse_json(json)), 0);
    ASSERT_NE(event.get_persons(), nullptr);
    EXPECT_EQ(event.get_persons()->at("a").friendly, "Alice");
    EXPECT_EQ(event.get_call().aimid, "a");
    ASSERT_TRUE(event.get_call().message.get_voip().has_value());
    EXPECT_EQ(event.get_call().message.get_voip()->sender_friendly, "Alice");
}
