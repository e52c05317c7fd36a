#include <gtest/gtest.h>

#include "core/connections/wim/packets/folder_requests.h"
#include "core/connections/wim/packets/scheduled_requests.h"
#include "request_family_fixture.h"
#include "tests/support/log_capture.h"

namespace
{
    using namespace core::wim;
    using wim_testing::session_params;
    using strings = std::vector<std::string>;

    class folder_requests_test : public family_testing::request_family_test
    {
    };

    class scheduled_requests_test : public family_testing::request_family_test
    {
    };
} // namespace

TEST_F(folder_requests_test, bodies_carry_their_params_in_order)
{
    set_versions(125, 125);
    struct case_t
    {
        const char* what;
        std::shared_ptr<wim_packet> packet;
        const char* params;
        int32_t min_version;
    };
    const case_t cases[] = {
        {"create, no chats", std::make_shared<folder_create>(session_params(), "Work", strings{}), R"({"title":"Work","chats":[]})", 107},
        {"create", std::make_shared<folder_create>(session_params(), "Work", strings{"b", "a"}), R"({"title":"Work","chats":["b","a"]})",
         107},
        {"delete", std::make_shared<folder_delete>(session_params(), -3), R"({"folderId":-3})", 107},
        {"rename", std::make_shared<folder_rename>(session_params(), 4, "New"), R"({"folderId":4,"title":"New"})", 107},
        {"reorder, empty", std::make_shared<folders_reorder>(session_params(), std::vector<int32_t>{}), R"({"newFolderIdsOrder":[]})", 107},
        {"reorder", std::make_shared<folders_reorder>(session_params(), std::vector<int32_t>{3, 1, 2}), R"({"newFolderIdsOrder":[3,1,2]})",
         107},
        {"modify, nothing", std::make_shared<folder_chats_modify>(session_params(), strings{}, strings{}, 4), R"({"folderId":4})", 107},
        {"modify, removals only", std::make_shared<folder_chats_modify>(session_params(), strings{}, strings{"x"}, 4),
         R"({"delChats":["x"],"folderId":4})", 107},
        {"modify", std::make_shared<folder_chats_modify>(session_params(), strings{"a"}, strings{"x"}, 4),
         R"({"addChats":["a"],"delChats":["x"],"folderId":4})", 107},
        {"content", std::make_shared<folder_get_content>(session_params(), 4), R"({"folderId":4})", 107},
        {"request folders", std::make_shared<folders_request>(session_params()), R"({})", 107},
        {"folder pin", std::make_shared<folder_pin_contact>(session_params(), 4, "c", true), R"({"folderId":4,"chat":"c","pin":true})",
         121},
        {"archive content", std::make_shared<get_archived_chats>(session_params()), "<none>", 112},
        {"archive modify, nothing", std::make_shared<edit_archived_chats>(session_params(), strings{}, strings{}), R"({})", 112},
        {"archive modify, removals", std::make_shared<edit_archived_chats>(session_params(), strings{}, strings{"x"}),
         R"({"delChats":["x"]})", 112},
        {"archive pin", std::make_shared<archive_pin_contact>(session_params(), "c", false), R"({"chat":"c","pin":false})", 121},
        {"scheduled history", std::make_shared<scheduled_get_history>(session_params(), "c", ""), R"({"sn":"c","historyVersion":""})", 118},
        {"cancel all", std::make_shared<scheduled_message_cancel>(session_params(), "c", true, std::vector<int64_t>{1}),
         R"({"sn":"c","cancelAll":true})", 118},
        {"cancel none", std::make_shared<scheduled_message_cancel>(session_params(), "c", false, std::vector<int64_t>{}),
         R"({"sn":"c","scheduledMsgIds":[]})", 118},
        {"flush", std::make_shared<scheduled_message_flush>(session_params(), "c", std::vector<int64_t>{5, 2}),
         R"({"sn":"c","scheduledMsgIds":[5,2]})", 118},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto e = run(*c.packet, ok(R"({"folderId": 1, "historyVersion": "v", "queuedMessagesCount": 0})"));
        EXPECT_EQ(e.result, 0);
        EXPECT_TRUE(e.received.path.endsWith(QString::fromUtf8("/rapi/") + QString::fromUtf8(c.packet->get_method().data())))
            << e.received.path.toStdString();
        EXPECT_EQ(e.params(), c.params);
        EXPECT_EQ(c.packet->get_min_api_version(), c.min_version);
    }
}

TEST_F(folder_requests_test, refusals_map_to_each_requests_own_codes)
{
    struct case_t
    {
        const char* what;
        std::function<std::shared_ptr<wim_packet>()> make;
        int status;
        int32_t result;
    };
    const auto create = [] { return std::make_shared<folder_create>(session_params(), "t", strings{}); };
    const auto modify = [] { return std::make_shared<folder_chats_modify>(session_params(), strings{}, strings{}, 1); };
    const auto pin = [] { return std::make_shared<folder_pin_contact>(session_params(), 1, "c", true); };
    const auto archive_pin = [] { return std::make_shared<archive_pin_contact>(session_params(), "c", true); };
    const auto archive_edit = [] { return std::make_shared<edit_archived_chats>(session_params(), strings{}, strings{}); };
    const auto history = [] { return std::make_shared<scheduled_get_history>(session_params(), "c", "v"); };
    const auto cancel = [] { return std::make_shared<scheduled_message_cancel>(session_params(), "c", true, std::vector<int64_t>{}); };
    const case_t cases[] = {
        {"create 40001", create, 40001, 10001},
        {"create 40006 (base)", create, 40006, 50},
        {"delete 40002", [] { return std::make_shared<folder_delete>(session_params(), 1); }, 40002, 10007},
        {"rename 40003", [] { return std::make_shared<folder_rename>(session_params(), 1, "t"); }, 40003, 10008},
        {"reorder 40002", [] { return std::make_shared<folders_reorder>(session_params(), std::vector<int32_t>{}); }, 40002, 10010},
        {"modify 40007", modify, 40007, 10013},
        {"content 40002", [] { return std::make_shared<folder_get_content>(session_params(), 1); }, 40002, 10014},
        {"folder pin 40002", pin, 40002, 10021},
        {"folder pin 40001", pin, 40001, 10009},
        {"folder pin 40000", pin, 40000, 10006},
        {"archive pin 40001 (base)", archive_pin, 40001, 50},
        {"archive pin 40002", archive_pin, 40002, 10021},
        {"archive modify 40001", archive_edit, 40001, 10015},
        {"archive modify 40000 (base)", archive_edit, 40000, 50},
        {"archive modify 40006", archive_edit, 40006, 10018},
        {"history 40001", history, 40001, 10103},
        {"cancel 40001 (base)", cancel, 40001, 50},
        {"cancel 40000", cancel, 40000, 10102},
        {"folders request 40001 (base)", [] { return std::make_shared<folders_request>(session_params()); }, 40001, 50},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto packet = c.make();
        EXPECT_EQ(run(*packet, status(c.status)).result, c.result);
    }
}

TEST_F(folder_requests_test, the_pin_limit_answer_carries_the_limit)
{
    auto limited = std::make_shared<folder_pin_contact>(session_params(), 1, "c", true);
    EXPECT_EQ(run(*limited, R"({"status": {"code": 40003}, "results": {"pinLimit": 5}})").result, 10020);
    EXPECT_EQ(limited->get_pin_limit(), 5);
    EXPECT_EQ(limited->get_content_version(), -1);

    auto pinned = std::make_shared<archive_pin_contact>(session_params(), "c", true);
    EXPECT_EQ(run(*pinned, ok(R"({"contentVersion": 8})")).result, 0);
    EXPECT_EQ(pinned->get_content_version(), 8);

    testing_support::log_capture log;
    auto bare = std::make_shared<archive_pin_contact>(session_params(), "c", true);
    EXPECT_EQ(run(*bare, status(40003)).result, 0) << "no results: no limit to tell";
    EXPECT_TRUE(log.contains(QStringLiteral("Parse error: archive/chatPin no 'results' key found")));

    auto empty = std::make_shared<folder_pin_contact>(session_params(), 1, "c", true);
    EXPECT_EQ(run(*empty, QByteArray()).result, 4);
}

TEST_F(folder_requests_test, content_lists_keep_strings_and_stop_at_a_malformed_list)
{
    auto content = std::make_shared<folder_get_content>(session_params(), 1);
    ASSERT_EQ(run(*content, ok(R"({"contentVersion": 3, "chats": ["a", 7, "b"], "pins": ["b"],)"
                               R"( "persons": [{"sn": "a", "friendly": "A1"}, {"sn": "a", "friendly": "A2", "nick": 5}, "x"]})"))
                  .result,
              0);
    EXPECT_EQ(content->get_content_version(), 3);
    EXPECT_EQ(content->get_chats(), (strings{"a", "b"}));
    EXPECT_EQ(content->get_pins(), strings{"b"});
    const auto persons = content->get_persons();
    ASSERT_EQ(persons.size(), 1);
    const auto a = persons.value(QStringLiteral("a")).toMap();
    EXPECT_EQ(a.value(QStringLiteral("friendly")).toString(), QStringLiteral("A2")) << "the later entry wins";
    EXPECT_EQ(a.size(), 4);
    EXPECT_TRUE(a.value(QStringLiteral("nick")).toString().isEmpty());

    auto broken = std::make_shared<folder_get_content>(session_params(), 1);
    EXPECT_EQ(run(*broken, ok(R"({"chats": ["a"], "persons": "x", "pins": ["p"]})")).result, 15);
    EXPECT_EQ(broken->get_chats(), strings{"a"});
    EXPECT_TRUE(broken->get_pins().empty());

    auto archive = std::make_shared<get_archived_chats>(session_params());
    EXPECT_EQ(run(*archive, ok(R"({"chats": {"a": 1}, "pins": ["p"]})")).result, 5);
    EXPECT_TRUE(archive->get_chats().empty());
    EXPECT_EQ(archive->get_content_version(), -1);
    auto archive_pins = std::make_shared<get_archived_chats>(session_params());
    EXPECT_EQ(run(*archive_pins, ok(R"({"chats": ["a"], "pins": "p"})")).result, 15);
    EXPECT_EQ(archive_pins->get_chats(), strings{"a"});

    auto created = std::make_shared<folder_create>(session_params(), "t", strings{});
    EXPECT_EQ(run(*created, ok(R"({"folderId": "7"})")).result, 15);
    EXPECT_EQ(created->get_folder_id(), -1);
}

TEST_F(scheduled_requests_test, history_reads_versions_lists_and_deleted_ids)
{
    auto unchanged = std::make_shared<scheduled_get_history>(session_params(), "c", "v1");
    EXPECT_EQ(run(*unchanged, status(20002)).result, 0);
    EXPECT_EQ(unchanged->get_history_version(), "v1");
    auto empty = std::make_shared<scheduled_get_history>(session_params(), "c", "v1");
    EXPECT_EQ(run(*empty, status(20000)).result, 5);
    auto no_count = std::make_shared<scheduled_get_history>(session_params(), "c", "v1");
    EXPECT_EQ(run(*no_count, ok(R"({"historyVersion": "v2"})")).result, 5);

    struct flag_case
    {
        const char* value;
        bool deleted_all;
    };
    for (const auto& c : {flag_case{"1", true}, flag_case{"0", false}, flag_case{R"("yes")", false}, flag_case{"true", true}})
    {
        SCOPED_TRACE(c.value);
        auto request = std::make_shared<scheduled_get_history>(session_params(), "c", "v1");
        const auto answer = std::string(R"({"historyVersion": "v2", "queuedMessagesCount": 2, "deletedAll": )") + c.value +
                            R"(, "messages": {"deleted": [7, "8", 9], "new": [{"msgId": 3, "time": 5, "text": "later"}], "failed": {}}})";
        ASSERT_EQ(run(*request, ok(answer.c_str())).result, 0);
        EXPECT_EQ(request->is_deleted_all(), c.deleted_all);
        EXPECT_EQ(request->get_history_version(), "v2");
        EXPECT_EQ(request->get_queued_messages_count(), 2);
        EXPECT_EQ(request->get_deleted_ids(), (std::vector<int64_t>{7, 9}));
        ASSERT_EQ(request->get_new_messages().size(), 1u);
        EXPECT_TRUE(request->get_new_messages()[0]->is_outgoing());
        EXPECT_TRUE(request->get_edited_messages().empty());
        EXPECT_TRUE(request->get_failed_messages().empty());
    }

    testing_support::log_capture log;
    auto partial = std::make_shared<scheduled_message_cancel>(session_params(), "c", true, std::vector<int64_t>{});
    EXPECT_EQ(run(*partial, status(20001)).result, 0);
    EXPECT_EQ(log.count(QStringLiteral("partial success in response")), 1);
    auto done = std::make_shared<scheduled_message_flush>(session_params(), "c", std::vector<int64_t>{1});
    EXPECT_EQ(run(*done, status(20000)).result, 0);
    EXPECT_EQ(log.count(QStringLiteral("partial success in response")), 1);
}
