#include "handler_table.h"

#include <chrono>

#include "core/archive/thread_parent_topic.h"
#include "tests/support/log_capture.h"

namespace
{
    using namespace core_testing;

    class threads_messages : public handler_table
    {
    };
    class threads_messages_without_session : public handler_table_without_session
    {
    };

    std::vector<handler_case> polls_and_reactions()
    {
        return {
            {"poll id", "poll/get", keys({{"id", "p1"}}), [](recording_im& m) { m.expect("get_poll", 42, "p1"); }},
            {"poll id before answer id", "poll/vote", keys({{"answer_id", "a7"}, {"id", "p1"}}),
             [](recording_im& m) { m.expect("vote_in_poll", 42, "p1", "a7"); }},
            {"revoke", "poll/revoke", keys({{"id", "p1"}}), [](recording_im& m) { m.expect("revoke_vote", 42, "p1"); }},
            {"stop", "poll/stop", keys({{"id", "p1"}}), [](recording_im& m) { m.expect("stop_poll", 42, "p1"); }},
            {"ids and first load", "reaction/get", keys({{"ids", ints64{{5, 7}}}, {"chat_id", "c@chat"}, {"first_load", true}}),
             [](recording_im& m) { m.expect("get_reactions", 42, "c@chat", list(5, 7), true); }},
            {"no ids: an empty list, never null", "reaction/get", keys({{"chat_id", "c@chat"}}),
             [](recording_im& m) { m.expect("get_reactions", 42, "c@chat", list(), false); }},
            {"reaction with the offered list", "reaction/add",
             keys({{"reactions", texts{{"+", "-"}}}, {"reaction", "+"}, {"chat_id", "c@chat"}, {"msg_id", int64_t{99}}}),
             [](recording_im& m) { m.expect("add_reaction", 42, 99, "c@chat", "+", list("+", "-")); }},
            {"reactions that are not an array", "reaction/add", keys({{"reactions", "+"}, {"reaction", "+"}}),
             [](recording_im& m) { m.expect("add_reaction", 42, 0, "", "+", list()); }},
            {"remove", "reaction/remove", keys({{"chat_id", "c@chat"}, {"msg_id", int64_t{99}}}),
             [](recording_im& m) { m.expect("remove_reaction", 42, 99, "c@chat"); }},
            {"newer before older", "reaction/list",
             keys({{"older_than", "o"},
                   {"newer_than", "n"},
                   {"reaction", "+"},
                   {"chat_id", "c"},
                   {"limit", int64_t{20}},
                   {"msg_id", int64_t{99}}}),
             [](recording_im& m) { m.expect("list_reactions", 42, 99, "c", "+", "n", "o", 20); }},
            {"no limit passes 0", "reaction/list", keys({{"chat_id", "c"}}),
             [](recording_im& m) { m.expect("list_reactions", 42, 0, "c", "", "", "", 0); }},
        };
    }

    std::vector<handler_case> tasks_and_threads()
    {
        return {
            {"initial tasks", "task/request_initial", {}, [](recording_im& m) { m.expect("request_initial_tasks", 42); }},
            {"last used", "task/update_last_used", keys({{"task_id", "t1"}}),
             [](recording_im& m) { m.expect("update_task_last_used", 42, "t1"); }},
            {"no sequence number", "tasks/get/aimsid", keys({{"force", true}, {"id", "app"}}),
             [](recording_im& m) { m.expect("get_tasks_miniapp_aimsid", "app", true); }},
            {"thread info", "threads/get", keys({{"thread_id", "th"}}), [](recording_im& m) { m.expect("get_thread_info", 42, "th"); }},
            {"feed", "threads/feed/get", keys({{"cursor", "cur"}}), [](recording_im& m) { m.expect("get_threads_feed", 42, "cur"); }},
            {"subscribe", "threads/subscribe", keys({{"thread_id", "th"}}), [](recording_im& m) { m.expect("thread_subscribe", 42, "th"); }},
            {"unsubscribe", "threads/unsubscribe", keys({{"thread_id", "th"}}),
             [](recording_im& m) { m.expect("thread_unsubscribe", 42, "th"); }},
            {"by role", "threads/subscribers/get", keys({{"thread_id", "th"}, {"page_size", 30}, {"role", "admin"}}),
             [](recording_im& m) { m.expect("get_thread_subscribers", 42, "th", "admin", 30u); }},
            {"neither cursor nor role nor page size", "threads/subscribers/get", keys({{"thread_id", "th"}}),
             [](recording_im& m) { m.expect("get_thread_subscribers", 42, "th", "", 0u); }},
            {"an empty cursor still pages", "threads/subscribers/get", keys({{"thread_id", "th"}, {"cursor", ""}, {"role", "admin"}}),
             [](recording_im& m) { m.expect("get_thread_subscribers_next_page", 42, "th", "", 0u); }},
            {"search", "threads/subscribers/search", keys({{"thread_id", "th"}, {"page_size", 5}, {"keyword", "bo"}, {"role", "member"}}),
             [](recording_im& m) { m.expect("search_thread_subscribers", 42, "th", "member", "bo", 5u); }},
            {"search next page", "threads/subscribers/search", keys({{"thread_id", "th"}, {"cursor", "cur"}, {"keyword", "bo"}}),
             [](recording_im& m) { m.expect("search_thread_subscribers_next_page", 42, "th", "cur", 0u); }},
            {"an empty keyword calls nothing", "threads/subscribers/search", keys({{"thread_id", "th"}, {"role", "member"}}), {}},
            {"autosubscribe", "thread/autosubscribe", keys({{"chat_id", "c@chat"}, {"enable", true}}),
             [](recording_im& m) { m.expect("set_thread_autosubscribe", 42, "c@chat", true); }},
            {"autosubscribe with neither key",
             "thread/autosubscribe",
             {},
             [](recording_im& m) { m.expect("set_thread_autosubscribe", 42, "", false); }},
            {"no sequence number", "chats/thread/add", keys({{"msg_id", int64_t{99}}, {"thread_id", "th"}, {"chat_id", "c"}}),
             [](recording_im& m) { m.expect("add_chat_thread", "c", 99, "th"); }},
            {"by message id, thread id unread", "chats/thread/remove",
             keys({{"chat_id", "c"}, {"msg_id", int64_t{99}}, {"thread_id", "th"}}),
             [](recording_im& m) { m.expect("remove_chat_thread", "c", 99); }},
            {"by thread id", "chats/thread/remove", keys({{"chat_id", "c"}, {"thread_id", "th"}}),
             [](recording_im& m) { m.expect("remove_chat_thread", "c", std::string_view("th")); }},
            {"an empty chat calls nothing", "chats/thread/remove", keys({{"msg_id", int64_t{99}}}), {}},
        };
    }

    core::tasks::time_point at_seconds(int64_t _seconds)
    {
        return core::tasks::time_point(std::chrono::seconds(_seconds));
    }

    auto topic_is(core::archive::thread_parent_topic::type _type, const char* _chat, int64_t _msg, const char* _task,
                  const char* _conference)
    {
        using topic = core::archive::thread_parent_topic;
        return where<topic>(
            [=](const topic& _t)
            {
                EXPECT_EQ(_t.get_type(), _type);
                EXPECT_EQ(_t.get_chat_id(), _chat);
                EXPECT_EQ(_t.get_message_id(), _msg);
                EXPECT_EQ(_t.get_task_id(), _task);
                EXPECT_EQ(_t.get_conference_id(), _conference);
            });
    }

    // Messages that carry a record in a sub-collection.
    std::vector<handler_case> records()
    {
        using core::tasks::task;
        using core::tasks::task_change;
        using core::tasks::task_data;
        using kind = core::archive::thread_parent_topic::type;
        return {
            {"the task's id and params", "task/create",
             [](core::coll_helper& c, message_builder&)
             {
                 core::coll_helper t(c.get()->create_collection(), true);
                 t.set_value_as_string("id", "t1");
                 put_collection(t, "params",
                                {{"title", "Buy milk"},
                                 {"assignee", "bob@x"},
                                 {"end_time", int64_t{1700000000}},
                                 {"creator", "me@x"},
                                 {"thread_id", "th"},
                                 {"create_time", int64_t{1600000000}},
                                 {"status", 2},
                                 {"priority", 1},
                                 {"allowed_statuses", ints{{3, 5}}},
                                 {"tags", texts{{"home", "shop"}}}});
                 c.set_value_as_collection("task", t.get());
             },
             [](recording_im& m)
             {
                 m.expect("create_task", 42,
                          where<task>(
                              [](const task& _t)
                              {
                                  EXPECT_EQ(_t.id, "t1");
                                  const task_data& d = _t.data;
                                  EXPECT_EQ(d.title, "Buy milk");
                                  EXPECT_EQ(d.assignee, "bob@x");
                                  EXPECT_TRUE(d.end_time == at_seconds(1700000000));
                                  EXPECT_EQ(d.creator, "me@x");
                                  EXPECT_EQ(d.thread_id, "th");
                                  EXPECT_TRUE(d.create_time == at_seconds(1600000000));
                                  EXPECT_EQ(d.status, 2);
                                  EXPECT_EQ(d.priority, std::optional<int32_t>(1));
                                  EXPECT_EQ(d.label, std::nullopt);
                                  EXPECT_EQ(d.allowed_statuses, (std::vector<int32_t>{3, 5}));
                                  EXPECT_EQ(d.tags, (std::vector<std::string>{"home", "shop"}));
                              }));
             }},
            {"a task without params has empty data", "task/create",
             [](core::coll_helper& c, message_builder&) { put_collection(c, "task", {{"id", "t1"}, {"title", "not here"}}); },
             [](recording_im& m)
             {
                 m.expect("create_task", 42,
                          where<task>(
                              [](const task& _t)
                              {
                                  EXPECT_EQ(_t.id, "t1");
                                  EXPECT_EQ(_t.data.title, "");
                                  EXPECT_EQ(_t.data.priority, std::nullopt);
                              }));
             }},
            {"a task that is not a collection calls nothing", "task/create", keys({{"task", "t1"}}), {}},
            {"no task calls nothing", "task/create", {}, {}},
            {"only what changes", "task/edit",
             [](core::coll_helper& c, message_builder&)
             {
                 put_collection(c, "task",
                                {{"id", "t1"},
                                 {"title", "Buy bread"},
                                 {"assignee", ""},
                                 {"end_time", int64_t{1700000000}},
                                 {"status", 3},
                                 {"label", 4},
                                 {"tags", texts{{"home", "shop"}}},
                                 {"removed_tags", texts{}},
                                 {"added_tags", "not a list"}});
             },
             [](recording_im& m)
             {
                 m.expect("edit_task", 42,
                          where<task_change>(
                              [](const task_change& _c)
                              {
                                  EXPECT_EQ(_c.id, "t1");
                                  EXPECT_EQ(_c.title, std::optional<std::string>("Buy bread"));
                                  // present though empty: clears the assignee
                                  EXPECT_EQ(_c.assignee, std::optional<std::string>(""));
                                  EXPECT_TRUE(_c.end_time == std::optional(at_seconds(1700000000)));
                                  EXPECT_EQ(_c.status, std::optional<int32_t>(3));
                                  EXPECT_EQ(_c.priority, std::nullopt);
                                  EXPECT_EQ(_c.label, std::optional<int32_t>(4));
                                  EXPECT_EQ(_c.tags, std::optional<std::vector<std::string>>({"home", "shop"}));
                                  EXPECT_EQ(_c.added_tags, std::nullopt);
                                  EXPECT_EQ(_c.removed_tags, std::optional<std::vector<std::string>>(std::vector<std::string>{}));
                              }));
             }},
            {"an edit that is not a collection calls nothing", "task/edit", keys({{"task", int64_t{7}}}), {}},
            {"no edit calls nothing", "task/edit", keys({{"id", "t1"}, {"title", "Buy bread"}}), {}},
            {"a message parent", "threads/add",
             [](core::coll_helper& c, message_builder&)
             { put_collection(c, "parentTopic", {{"type", 1}, {"chat", "c@chat"}, {"msgId", int64_t{99}}}); },
             [](recording_im& m) { m.expect("add_thread", 42, topic_is(kind::message, "c@chat", 99, "", "")); }},
            {"a task parent", "threads/add",
             [](core::coll_helper& c, message_builder&) { put_collection(c, "parentTopic", {{"type", 2}, {"taskId", "t1"}}); },
             [](recording_im& m) { m.expect("add_thread", 42, topic_is(kind::task, "", 0, "t1", "")); }},
            {"an invalid parent goes on unchanged", "threads/add",
             [](core::coll_helper& c, message_builder&) { put_collection(c, "parentTopic", {{"type", 3}, {"chat", "c@chat"}}); },
             [](recording_im& m) { m.expect("add_thread", 42, topic_is(kind::call, "c@chat", 0, "", "")); }},
            {"no parent: an empty one", "threads/add", keys({{"type", 1}, {"chat", "c@chat"}}),
             [](recording_im& m) { m.expect("add_thread", 42, topic_is(kind::unknown, "", 0, "", "")); }},
            {"a parent that is not a collection: an empty one", "threads/add", keys({{"parentTopic", "c@chat"}}),
             [](recording_im& m) { m.expect("add_thread", 42, topic_is(kind::unknown, "", 0, "", "")); }},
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

TEST_F(threads_messages, RecordsAreReadFromTheirSubCollections)
{
    run(records());
}

TEST_F(threads_messages_without_session, AreDroppedAndOnlyTheMiniAppIdLogs)
{
    testing_support::log_capture log;
    auto all = polls_and_reactions();
    for (auto more : {tasks_and_threads(), records()})
        all.insert(all.end(), more.begin(), more.end());
    run_without_session(all);
    EXPECT_EQ(log.lines().filter("on_tasks_get_aimsid: Failed to get im").size(), 1);
}
