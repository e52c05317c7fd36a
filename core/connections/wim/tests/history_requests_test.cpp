#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/connections/wim/packets/get_history.h"
#include "core/connections/wim/packets/get_history_batch.h"
#include "service_request_fixture.h"

using core::wim::get_history;
using core::wim::get_history_batch;
using core::wim::get_history_batch_params;
using core::wim::get_history_params;
using core::wim::history_patch_type;

namespace
{
    std::vector<std::pair<int64_t, int64_t>> ids_of(const core::archive::history_block& _messages)
    {
        std::vector<std::pair<int64_t, int64_t>> ids;
        for (const auto& m : _messages)
        {
            if (!m->is_patch())
                ids.emplace_back(m->get_msgid(), m->get_prev_msgid());
        }
        return ids;
    }

    // Fixed UUIDs: "uuid-1", "uuid-2", ...
    core::wim::wim_packet_params stable_params()
    {
        auto params = wim_testing::session_params();
        auto counter = std::make_shared<int>(0);
        params.uuid_source = [counter] { return "uuid-" + std::to_string(++*counter); };
        params.clock_source = [] { return int64_t(1700000000); };
        params.timeoffset = 100;
        return params;
    }

    class history_requests_test : public wim_testing::service_request_test
    {
    protected:
        static QString method_path(const char* _method) { return path_of(core::urls::url_type::rapi, _method); }

        static QByteArray ok(const QByteArray& _results) { return R"({"status": {"code": 20000}, "results": )" + _results + "}"; }

        // Runs the request against _answer; the JSON body as the service got it.
        QJsonObject run(core::wim::wim_packet& _packet, const char* _method, const QByteArray& _answer, int32_t _expected = 0)
        {
            service_->clear();
            EXPECT_TRUE(service_->script_route("POST", method_path(_method), answer(_answer)));
            EXPECT_EQ(_packet.execute(), _expected);
            const auto received = service_->requests();
            return received.empty() ? QJsonObject() : received.back().json.toObject();
        }
    };
} // namespace

TEST_F(history_requests_test, get_history_sends_only_the_bounds_it_has)
{
    struct row
    {
        int64_t till;
        int32_t count;
        std::string locale;
        QJsonObject expected;
    };
    const QJsonObject no_resolve{{"resolve", false}};
    const std::vector<row> rows = {
        {0, -30, "", {{"sn", "chat@corp.org"}, {"fromMsgId", 500}, {"count", -30}, {"patchVersion", "pv1"}, {"mentions", no_resolve}}},
        {-4, 0, "", {{"sn", "chat@corp.org"}, {"fromMsgId", 500}, {"count", 0}, {"patchVersion", "pv1"}, {"mentions", no_resolve}}},
        {700,
         30,
         "en",
         {{"sn", "chat@corp.org"},
          {"fromMsgId", 500},
          {"tillMsgId", 700},
          {"count", 30},
          {"patchVersion", "pv1"},
          {"lang", "en"},
          {"mentions", no_resolve}}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.till);
        get_history packet(stable_params(), get_history_params("chat@corp.org", 500, r.till, r.count, "pv1"), r.locale);
        const auto body = run(packet, "getHistory", ok("{}"));
        EXPECT_EQ(body.value("params").toObject(), r.expected);
        EXPECT_EQ(body.value("aimsid").toString(), "001.1234567890.0987654321:55555");
        // the request number, then the service clock
        EXPECT_TRUE(body.value("reqId").toString().endsWith("-1699999900")) << body.value("reqId").toString().toStdString();
    }
    get_history packet(stable_params(), get_history_params("c", 1, 0, 1, ""), "");
    EXPECT_EQ(packet.get_priority(), 2);
}

TEST_F(history_requests_test, get_history_reads_the_window_with_its_dialog_state)
{
    const QByteArray results = R"({
        "unreadCnt": 3, "unreadMentionMeCount": 1, "olderMsgId": 5, "lastMsgId": 30,
        "yours": {"lastRead": 20, "lastReadMention": 10},
        "theirs": {"lastDelivered": 30, "lastRead": 20},
        "patchVersion": "pv9",
        "persons": [{"sn": "chat@corp.org", "friendly": "The Chat", "official": true}, {"sn": "amy@corp.org", "friendly": "Amy"}],
        "lastMessageHeads": [{"sn": "amy@corp.org"}, {"sn": "nobody@corp.org"}, {"x": 1}],
        "messages": [{"msgId": 30, "text": "third"}, {"msgId": 20, "text": "second"}, {"msgId": 10, "text": "first"}, {"msgId": 5, "text": "boundary"}],
        "pinned": [{"msgId": 20, "text": "second"}],
        "patch": [{"msgId": 10, "type": "modify"}, {"msgId": 10, "type": "delete"}, {"msgId": 20, "type": "unpinned"}, {"msgId": 40, "type": "odd"}],
        "noRecentsUpdate": 2,
        "parentTopic": {"type": "message", "chatId": "parent@corp.org", "messageId": 77}
    })";
    get_history packet(stable_params(), get_history_params("chat@corp.org", -1, 0, -30, ""), "");
    run(packet, "getHistory", ok(results));

    EXPECT_EQ(packet.get_older_msgid(), 5);
    // read from the end; the boundary message repeats the older id and is dropped
    EXPECT_EQ(ids_of(*packet.get_messages()), (std::vector<std::pair<int64_t, int64_t>>{{10, 5}, {20, 10}, {30, 20}}));
    ASSERT_EQ(packet.get_messages()->size(), 4u) << "one patch message: the delete wins over the modify";
    EXPECT_TRUE(packet.get_messages()->back()->is_deleted());
    EXPECT_EQ(packet.get_messages()->back()->get_msgid(), 10);
    EXPECT_EQ(packet.get_patches().size(), 2u);

    const auto& state = *packet.get_dlg_state();
    EXPECT_EQ(state.get_unreads(), 3u);
    EXPECT_EQ(state.get_unread_mention_count(), 1u);
    EXPECT_EQ(state.get_last_msgid(), 30);
    EXPECT_EQ(state.get_last_message().get_text(), "third");
    EXPECT_EQ(state.get_yours_last_read(), 20);
    EXPECT_EQ(state.get_last_read_mention(), 10);
    EXPECT_EQ(state.get_theirs_last_delivered(), 30);
    EXPECT_EQ(state.get_theirs_last_read(), 20);
    EXPECT_EQ(state.get_history_patch_text(), "pv9");
    EXPECT_EQ(state.get_friendly(), "The Chat");
    EXPECT_TRUE(state.get_official());
    EXPECT_EQ(state.get_heads(), (std::vector<core::archive::dlg_state_head>{{"amy@corp.org", "Amy"}, {"nobody@corp.org", ""}}));
    // the unpin of message 20 drops the pinned message read from the same answer
    EXPECT_FALSE(state.has_pinned_message());
    EXPECT_TRUE(packet.get_unpinned());
    EXPECT_TRUE(state.get_no_recents_update());
    ASSERT_TRUE(state.get_parent_topic());
    EXPECT_EQ(state.get_parent_topic()->get_chat_id(), "parent@corp.org");
    EXPECT_EQ(state.get_parent_topic()->get_message_id(), 77);
    EXPECT_EQ(packet.get_persons()->size(), 2u);
}

TEST_F(history_requests_test, get_history_answers_of_other_shapes)
{
    struct row
    {
        const char* name;
        int32_t count;
        QByteArray answer;
        int32_t result;
        std::vector<std::pair<int64_t, int64_t>> ids;
        int64_t last_msgid;
        bool no_recents;
    };
    const auto ok = [](const char* _results) { return history_requests_test::ok(_results); };
    const std::vector<row> rows = {
        {"forward walk", 30, ok(R"({"messages": [{"msgId": 10}, {"msgId": 20}]})"), 0, {{10, -1}, {20, 10}}, -1, false},
        {"count 0 walks backwards", 0, ok(R"({"messages": [{"msgId": 20}, {"msgId": 10}]})"), 0, {{10, -1}, {20, 10}}, -1, false},
        {"no messages", -30, ok(R"({"lastMsgId": 0, "noRecentsUpdate": false})"), 0, {}, -1, false},
        {"messages not a list", -30, ok(R"({"messages": {"msgId": 1}, "noRecentsUpdate": true})"), 5, {}, -1, false},
        {"no results", -30, R"({"status": {"code": 20000}})", 0, {}, -1, false},
        {"unknown chat", -30, R"({"status": {"code": 40401}})", 41, {}, -1, false},
        {"session gone", -30, R"({"status": {"code": 40201}})", 1000, {}, -1, false},
        {"integer flag", -30, ok(R"({"noRecentsUpdate": 0})"), 0, {}, -1, false},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        get_history packet(stable_params(), get_history_params("chat@corp.org", -1, 0, r.count, ""), "");
        run(packet, "getHistory", r.answer, r.result);
        EXPECT_EQ(ids_of(*packet.get_messages()), r.ids);
        EXPECT_EQ(packet.get_dlg_state()->get_last_msgid(), r.last_msgid);
        EXPECT_EQ(packet.get_dlg_state()->get_no_recents_update(), r.no_recents);
    }
}

TEST_F(history_requests_test, get_history_batch_asks_one_window_per_id_or_a_context)
{
    struct row
    {
        const char* name;
        get_history_batch_params params;
        QJsonArray subreqs;
    };
    const std::vector<row> rows = {
        {"after only", {"chat@corp.org", "pv", 100, 0, 5, 7}, {QJsonObject{{"fromMsgId", 99}, {"count", 6}, {"subreqId", "uuid-1d"}}}},
        {"before only", {"chat@corp.org", "pv", 100, 5, 0, 7}, {QJsonObject{{"fromMsgId", 100}, {"count", -5}, {"subreqId", "uuid-1r"}}}},
        {"both, the older first",
         {"chat@corp.org", "pv", 100, 100, 101, 7},
         {QJsonObject{{"fromMsgId", 100}, {"count", -100}, {"subreqId", "uuid-1r"}},
          QJsonObject{{"fromMsgId", 99}, {"count", 102}, {"subreqId", "uuid-2d"}}}},
        {"nothing around", {"chat@corp.org", "pv", 100, 0, 0, 7}, {}},
        {"ids",
         {"chat@corp.org", {10, 20}, "pv"},
         {QJsonObject{{"fromMsgId", 9}, {"count", 1}, {"subreqId", "uuid-1r"}},
          QJsonObject{{"fromMsgId", 19}, {"count", 1}, {"subreqId", "uuid-2r"}}}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        get_history_batch packet(stable_params(), r.params, "de");
        const auto body = run(packet, "getHistoryBatch", ok("{}"));
        EXPECT_EQ(body.value("params").toObject(), (QJsonObject{{"sn", "chat@corp.org"},
                                                                {"patchVersion", "pv"},
                                                                {"lang", "de"},
                                                                {"mentions", QJsonObject{{"resolve", false}}},
                                                                {"subreqs", r.subreqs}}));
        EXPECT_EQ(packet.get_priority(), 2);
    }

    // real ids are fresh UUIDs with the direction letter
    get_history_batch packet(wim_testing::session_params(), {"chat@corp.org", "pv", 100, 0, 5, 7}, "");
    const auto id = run(packet, "getHistoryBatch", ok("{}"))
                        .value("params")
                        .toObject()
                        .value("subreqs")
                        .toArray()
                        .at(0)
                        .toObject()
                        .value("subreqId")
                        .toString();
    EXPECT_EQ(id.size(), 37);
    EXPECT_TRUE(id.endsWith('d'));
}

TEST_F(history_requests_test, get_history_batch_reads_every_window_in_its_direction)
{
    const QByteArray results = R"({
        "unreadCnt": 2, "lastMsgId": 101, "olderMsgId": 1,
        "subreqs": [
            {"subreqId": "a-r", "olderMsgId": 50, "messages": [{"msgId": 100}, {"msgId": 60}]},
            {"subreqId": "b-d", "messages": [{"msgId": 101}, {"msgId": 102}]},
            {"messages": [{"msgId": 300}, {"msgId": 200}]},
            7
        ]
    })";
    get_history_batch packet(stable_params(), {"chat@corp.org", "pv", 100, 2, 2, 0}, "");
    run(packet, "getHistoryBatch", ok(results));
    EXPECT_EQ(ids_of(*packet.get_messages()),
              (std::vector<std::pair<int64_t, int64_t>>{{60, 50}, {100, 60}, {101, -1}, {102, 101}, {200, -1}, {300, 200}}));
    EXPECT_EQ(packet.get_dlg_state()->get_unreads(), 2u);
    EXPECT_EQ(packet.get_dlg_state()->get_last_message().get_msgid(), 101);

    get_history_batch broken(stable_params(), {"chat@corp.org", {1, 2}, "pv"}, "");
    run(broken, "getHistoryBatch", ok(R"({"subreqs": [{"messages": [{"msgId": 1}]}, {"messages": "no"}, {"messages": [{"msgId": 2}]}]})"),
        5);
    EXPECT_EQ(ids_of(*broken.get_messages()), (std::vector<std::pair<int64_t, int64_t>>{{1, -1}}));
}
