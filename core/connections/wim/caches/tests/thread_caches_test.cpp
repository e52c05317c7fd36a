#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/connections/wim/caches/chats_threads_cache.h"
#include "core/connections/wim/caches/threads_unread_cache.h"
#include "tests/support/json_text.h"

namespace
{
    using core::wim::chats_threads_cache;
    using core::wim::threads_unread_cache;
    using testing_support::parse_json;
    using testing_support::to_json;
    using ids = std::set<std::string>;

    chats_threads_cache load_threads(std::string_view _json, int32_t _expected_result)
    {
        chats_threads_cache cache;
        EXPECT_EQ(cache.load(parse_json(_json)), _expected_result) << _json;
        return cache;
    }
} // namespace

TEST(chats_threads_cache_test, pairs_are_kept_per_chat_and_chats_without_pairs_are_forgotten)
{
    chats_threads_cache cache;
    cache.add_thread("a@chat", 10, "t1");
    cache.add_thread("a@chat", 10, "t-other");
    cache.add_thread("a@chat", 11, "t2");
    cache.add_thread("a@chat", 12, "t2");
    cache.add_thread("b@chat", 20, "t3");

    EXPECT_EQ(cache.get_thread_ids("a@chat"), (ids{"t1", "t2"})) << "a message keeps its first thread";
    EXPECT_TRUE(cache.get_thread_ids("nobody").empty());

    cache.remove_thread("a@chat", "t2");
    EXPECT_EQ(cache.get_thread_ids("a@chat"), (ids{"t1", "t2"})) << "only the first pair of the thread goes";
    cache.remove_thread("a@chat", "t2");
    cache.remove_thread("a@chat", "t");
    EXPECT_EQ(cache.get_thread_ids("a@chat"), (ids{"t1"}));

    cache.remove_thread_by_message("a@chat", 99);
    EXPECT_TRUE(cache.has_chat("a@chat"));
    cache.remove_thread_by_message("a@chat", 10);
    EXPECT_FALSE(cache.has_chat("a@chat"));

    cache.remove_thread("b@chat", "t3");
    EXPECT_FALSE(cache.has_chat("b@chat"));
    EXPECT_EQ(to_json(cache), R"({"chats":[]})") << "a chat without threads is gone from the file";

    cache.add_thread("c@chat", 1, "t4");
    cache.remove_chat("c@chat");
    EXPECT_FALSE(cache.has_chat("c@chat"));
}

TEST(chats_threads_cache_test, the_all_chats_id_always_means_every_chat)
{
    chats_threads_cache cache;
    cache.add_thread("a@chat", 1, "t1");
    cache.add_thread("b@chat", 2, "t2");
    cache.add_thread("b@chat", 3, "t1");
    cache.add_thread(std::string(chats_threads_cache::all_chats), 4, "t9");

    EXPECT_EQ(cache.get_thread_ids("~threads~"), (ids{"t1", "t2", "t9"}));
}

TEST(chats_threads_cache_test, file_round_trip)
{
    chats_threads_cache cache;
    cache.add_thread("a@chat", 1, "t1");
    cache.add_thread("a@chat", -5, "");
    cache.add_thread("b@chat", 9007199254740993, "t2");

    auto loaded = load_threads(to_json(cache), 0);
    EXPECT_EQ(loaded.get_thread_ids("a@chat"), (ids{"", "t1"}));
    EXPECT_EQ(loaded.get_thread_ids("b@chat"), (ids{"t2"}));
    loaded.remove_thread_by_message("a@chat", -5);
    EXPECT_EQ(loaded.get_thread_ids("a@chat"), (ids{"t1"}));
    loaded.remove_thread_by_message("b@chat", 9007199254740993);
    EXPECT_FALSE(loaded.has_chat("b@chat")) << "64-bit message ids survive the file";
}

TEST(chats_threads_cache_test, reading_stops_at_the_first_damaged_chat)
{
    const auto cache = load_threads(R"({"chats":[
        {"aimId":"a","threads":[{"thread_id":"t1","msg_id":1}]},
        {"aimId":"b","threads":[]},
        {"threads":[{"thread_id":"t3","msg_id":3}]},
        {"aimId":"d","threads":[{"thread_id":"t4","msg_id":4}]}]})",
                                    -1);
    EXPECT_TRUE(cache.has_chat("a"));
    EXPECT_TRUE(cache.has_chat("b"));
    EXPECT_FALSE(cache.has_chat("d"));
    EXPECT_EQ(cache.get_thread_ids("~threads~"), (ids{"t1"}));

    struct bad_case
    {
        const char* json;
    };
    for (const auto c : {bad_case{R"({})"}, bad_case{R"({"chats":{}})"}, bad_case{R"([])"},
                         bad_case{R"({"chats":[{"aimId":5,"threads":[]}]})"}, bad_case{R"({"chats":[{"aimId":"a","threads":{}}]})"}})
        load_threads(c.json, -1);
}

TEST(chats_threads_cache_test, reading_keeps_the_first_of_duplicates_and_skips_pairs_without_message_id)
{
    const auto cache = load_threads(R"({"chats":[
        {"aimId":"a","threads":[{"thread_id":"t1","msg_id":1},{"thread_id":"t2","msg_id":1},{"msg_id":2,"thread_id":7},
                                {"thread_id":"t3"},{"thread_id":"t4","msg_id":"4"},{"thread_id":"t5","msg_id":1.5}]},
        {"aimId":"a","threads":[{"thread_id":"t6","msg_id":6}]}]})",
                                    0);
    EXPECT_EQ(cache.get_thread_ids("a"), (ids{"", "t1"}));
}

TEST(threads_unread_cache_test, setters_mark_the_cache_changed_even_for_the_same_value)
{
    threads_unread_cache cache;
    EXPECT_FALSE(cache.is_changed());
    cache.set_unread_count(0);
    EXPECT_TRUE(cache.is_changed());
    cache.set_changed(false);
    cache.set_unread_mentions_count(0);
    EXPECT_TRUE(cache.is_changed());
}

TEST(threads_unread_cache_test, file_round_trip_and_mistyped_values)
{
    threads_unread_cache cache;
    cache.set_unread_count(3);
    cache.set_unread_mentions_count(-2);
    EXPECT_EQ(to_json(cache), R"({"unreadCount":3,"unreadMentionsCount":-2})");

    threads_unread_cache loaded;
    EXPECT_EQ(loaded.load(parse_json(to_json(cache))), 0);
    EXPECT_EQ(loaded.unread_count(), 3);
    EXPECT_EQ(loaded.unread_mentions_count(), -2);
    EXPECT_FALSE(loaded.is_changed());

    struct mistyped
    {
        const char* json;
        int32_t count;
        int32_t mentions;
    };
    for (const auto c : {mistyped{R"({"unreadCount":3.5,"unreadMentionsCount":1})", 3, 1},
                         mistyped{R"({"unreadCount":"7"})", 3, -2},
                         mistyped{R"({"unreadCount":4294967296,"unreadMentionsCount":null})", 3, -2},
                         mistyped{R"([1,2])", 3, -2},
                         mistyped{R"({"unreadMentionsCount":9})", 3, 9}})
    {
        threads_unread_cache target = loaded;
        EXPECT_EQ(target.load(parse_json(c.json)), 0) << c.json;
        EXPECT_EQ(target.unread_count(), c.count) << c.json;
        EXPECT_EQ(target.unread_mentions_count(), c.mentions) << c.json;
    }
}
