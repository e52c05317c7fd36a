#include "handler_table.h"

#include "tests/support/log_capture.h"

namespace
{
    using namespace core_testing;
    using ::testing::_;
    using ::testing::ElementsAre;
    using ::testing::IsEmpty;
    using ::testing::NotNull;
    using ::testing::Pointee;

    class threads_messages : public handler_table
    {
    };
    class threads_messages_without_session : public handler_table_without_session
    {
    };

    std::vector<handler_case> polls_and_reactions()
    {
        return {
            {"poll id", "poll/get", keys({{"id", "p1"}}), [](mock_im& m) { EXPECT_CALL(m, get_poll(42, "p1")); }},
            {"poll id before answer id", "poll/vote", keys({{"answer_id", "a7"}, {"id", "p1"}}),
             [](mock_im& m) { EXPECT_CALL(m, vote_in_poll(42, "p1", "a7")); }},
            {"revoke", "poll/revoke", keys({{"id", "p1"}}), [](mock_im& m) { EXPECT_CALL(m, revoke_vote(42, "p1")); }},
            {"stop", "poll/stop", keys({{"id", "p1"}}), [](mock_im& m) { EXPECT_CALL(m, stop_poll(42, "p1")); }},
            {"ids and first load", "reaction/get", keys({{"ids", ints64{{5, 7}}}, {"chat_id", "c@chat"}, {"first_load", true}}),
             [](mock_im& m) { EXPECT_CALL(m, get_reactions(42, "c@chat", Pointee(ElementsAre(5, 7)), true)); }},
            {"no ids: an empty list, never null", "reaction/get", keys({{"chat_id", "c@chat"}}),
             [](mock_im& m) { EXPECT_CALL(m, get_reactions(42, "c@chat", Pointee(IsEmpty()), false)); }},
            {"reaction with the offered list", "reaction/add",
             keys({{"reactions", texts{{"+", "-"}}}, {"reaction", "+"}, {"chat_id", "c@chat"}, {"msg_id", int64_t{99}}}),
             [](mock_im& m) { EXPECT_CALL(m, add_reaction(42, 99, "c@chat", "+", ElementsAre("+", "-"))); }},
            {"reactions that are not an array", "reaction/add", keys({{"reactions", "+"}, {"reaction", "+"}}),
             [](mock_im& m) { EXPECT_CALL(m, add_reaction(42, 0, "", "+", IsEmpty())); }},
            {"remove", "reaction/remove", keys({{"chat_id", "c@chat"}, {"msg_id", int64_t{99}}}),
             [](mock_im& m) { EXPECT_CALL(m, remove_reaction(42, 99, "c@chat")); }},
            {"newer before older", "reaction/list",
             keys({{"older_than", "o"},
                   {"newer_than", "n"},
                   {"reaction", "+"},
                   {"chat_id", "c"},
                   {"limit", int64_t{20}},
                   {"msg_id", int64_t{99}}}),
             [](mock_im& m) { EXPECT_CALL(m, list_reactions(42, 99, "c", "+", "n", "o", 20)); }},
            {"no limit passes 0", "reaction/list", keys({{"chat_id", "c"}}),
             [](mock_im& m) { EXPECT_CALL(m, list_reactions(42, 0, "c", "", "", "", 0)); }},
        };
    }

    std::vector<handler_case> tasks_and_threads()
    {
        return {
            {"initial tasks", "task/request_initial", {}, [](mock_im& m) { EXPECT_CALL(m, request_initial_tasks(42)); }},
            {"last used", "task/update_last_used", keys({{"task_id", "t1"}}),
             [](mock_im& m) { EXPECT_CALL(m, update_task_last_used(42, "t1")); }},
            {"no sequence number", "tasks/get/aimsid", keys({{"force", true}, {"id", "app"}}),
             [](mock_im& m) { EXPECT_CALL(m, get_tasks_miniapp_aimsid("app", true)); }},
            {"thread info", "threads/get", keys({{"thread_id", "th"}}), [](mock_im& m) { EXPECT_CALL(m, get_thread_info(42, "th")); }},
            {"feed", "threads/feed/get", keys({{"cursor", "cur"}}), [](mock_im& m) { EXPECT_CALL(m, get_threads_feed(42, "cur")); }},
            {"subscribe", "threads/subscribe", keys({{"thread_id", "th"}}), [](mock_im& m) { EXPECT_CALL(m, thread_subscribe(42, "th")); }},
            {"unsubscribe", "threads/unsubscribe", keys({{"thread_id", "th"}}),
             [](mock_im& m) { EXPECT_CALL(m, thread_unsubscribe(42, "th")); }},
            {"by role", "threads/subscribers/get", keys({{"thread_id", "th"}, {"page_size", 30}, {"role", "admin"}}),
             [](mock_im& m) { EXPECT_CALL(m, get_thread_subscribers(42, "th", "admin", 30u)); }},
            {"neither cursor nor role nor page size", "threads/subscribers/get", keys({{"thread_id", "th"}}),
             [](mock_im& m) { EXPECT_CALL(m, get_thread_subscribers(42, "th", "", 0u)); }},
            {"an empty cursor still pages", "threads/subscribers/get", keys({{"thread_id", "th"}, {"cursor", ""}, {"role", "admin"}}),
             [](mock_im& m) { EXPECT_CALL(m, get_thread_subscribers_next_page(42, "th", "", 0u)); }},
            {"search", "threads/subscribers/search", keys({{"thread_id", "th"}, {"page_size", 5}, {"keyword", "bo"}, {"role", "member"}}),
             [](mock_im& m) { EXPECT_CALL(m, search_thread_subscribers(42, "th", "member", "bo", 5u)); }},
            {"search next page", "threads/subscribers/search", keys({{"thread_id", "th"}, {"cursor", "cur"}, {"keyword", "bo"}}),
             [](mock_im& m) { EXPECT_CALL(m, search_thread_subscribers_next_page(42, "th", "cur", 0u)); }},
            {"an empty keyword calls nothing", "threads/subscribers/search", keys({{"thread_id", "th"}, {"role", "member"}}), {}},
            {"autosubscribe", "thread/autosubscribe", keys({{"chat_id", "c@chat"}, {"enable", true}}),
             [](mock_im& m) { EXPECT_CALL(m, set_thread_autosubscribe(42, "c@chat", true)); }},
            {"autosubscribe with neither key",
             "thread/autosubscribe",
             {},
             [](mock_im& m) { EXPECT_CALL(m, set_thread_autosubscribe(42, "", false)); }},
            {"no sequence number", "chats/thread/add", keys({{"msg_id", int64_t{99}}, {"thread_id", "th"}, {"chat_id", "c"}}),
             [](mock_im& m) { EXPECT_CALL(m, add_chat_thread("c", 99, "th")); }},
            {"by message id, thread id unread", "chats/thread/remove",
             keys({{"chat_id", "c"}, {"msg_id", int64_t{99}}, {"thread_id", "th"}}),
             [](mock_im& m) { EXPECT_CALL(m, remove_chat_thread("c", 99)); }},
            {"by thread id", "chats/thread/remove", keys({{"chat_id", "c"}, {"thread_id", "th"}}),
             [](mock_im& m) { EXPECT_CALL(m, remove_chat_thread("c", std::string_view("th"))); }},
            {"an empty chat calls nothing", "chats/thread/remove", keys({{"msg_id", int64_t{99}}}), {}},
        };
    }
} // namespace

TEST_F(threads_messages, PollsAndReactions)
{
    run(polls_and_reactions());
}

TEST_F(threads_messages, TasksAndThreads)
{
    run(tasks_and_threads());
}

TEST_F(threads_messages_without_session, AreDroppedAndOnlyTheMiniAppIdLogs)
{
    testing_support::log_capture log;
    auto all = polls_and_reactions();
    const auto more = tasks_and_threads();
    all.insert(all.end(), more.begin(), more.end());
    run_without_session(all);
    EXPECT_EQ(log.lines().filter("on_tasks_get_aimsid: Failed to get im").size(), 1);
}
