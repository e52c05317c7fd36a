#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/packets/add_members.h"
#include "core/connections/wim/packets/block_chat_member.h"
#include "core/connections/wim/packets/create_chat.h"
#include "core/connections/wim/packets/del_history.h"
#include "core/connections/wim/packets/del_message_batch.h"
#include "core/connections/wim/packets/get_chat_home.h"
#include "core/connections/wim/packets/get_chat_info.h"
#include "core/connections/wim/packets/get_history.h"
#include "core/connections/wim/packets/hide_chat.h"
#include "core/connections/wim/packets/join_chat.h"
#include "core/connections/wim/packets/mod_chat.h"
#include "core/connections/wim/packets/mod_chat_member.h"
#include "core/connections/wim/packets/remove_members.h"
#include "core/connections/wim/packets/resolve_pending.h"
#include "core/connections/wim/packets/send_message.h"
#include "core/connections/wim/packets/set_dlg_state.h"
#include "core/http_request.h"
#include "core/tools/record_helpers.h"
#include "core/tools/binary_stream.h"
#include "libquorix/src/quorix.h"
#include "service_request_fixture.h"
#include "tests/support/json_text.h"

using namespace core::wim;
using wim_testing::session_params;

namespace
{
    using failures = chat_member_failures;

    class chat_requests_test : public wim_testing::service_request_test
    {
    protected:
        void TearDown() override
        {
            quorixlib::testing::clear_values();
            service_request_test::TearDown();
        }

        static QByteArray status(int _code, const QByteArray& _results = {})
        {
            return R"({"status": {"code": )" + QByteArray::number(_code) + "}" +
                   (_results.isEmpty() ? QByteArray() : ", \"results\": " + _results) + "}";
        }

        // Runs the request against a JSON-API answer; the body's "params" as the service got them.
        QJsonObject run(wim_packet& _packet, const QByteArray& _answer, int32_t _expected = 0)
        {
            service_->clear();
            EXPECT_TRUE(
                service_->script_route("POST", path_of(core::urls::url_type::rapi, std::string(_packet.get_method())), answer(_answer)));
            EXPECT_EQ(_packet.execute(), _expected) << std::string(_packet.get_method());
            const auto received = service_->requests();
            if (received.empty())
                return {};
            const auto body = received.back().json.toObject();
            EXPECT_EQ(body.value("aimsid").toString(), "001.1234567890.0987654321:55555");
            return body.value("params").toObject();
        }
    };
} // namespace

TEST_F(chat_requests_test, each_request_goes_at_its_priority)
{
    const auto p = [] { return session_params(); };
    const std::vector<std::pair<std::shared_ptr<wim_packet>, int32_t>> rows = {
        {std::make_shared<send_message>(p(), std::nullopt, -1, 0, "r", "c", "t", core::data::format(), std::vector<core::archive::quote>(),
                                        std::map<std::string, std::string>(), "", core::data::format(), "", std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt, std::nullopt, std::nullopt),
         1},
        {std::make_shared<get_history>(p(), get_history_params("c", 1, 0, -30, ""), ""), 2},
        {std::make_shared<set_dlg_state>(p(), set_dlg_state_params()), 2},
        {std::make_shared<del_message_batch>(p(), std::vector<int64_t>{1}, "c", false, false), 2},
        {std::make_shared<del_history>(p(), 5, "c"), 2},
        {std::make_shared<get_chat_info>(p(), get_chat_info_params()), 2},
        {std::make_shared<hide_chat>(p(), "c", 5), 45},
        {std::make_shared<get_chat_home>(p(), ""), 45},
        {std::make_shared<add_members>(p(), "c", std::vector<std::string>{"a"}, false), 45},
        {std::make_shared<block_chat_member>(p(), "c", "m", true, false), 45},
    };
    for (const auto& [packet, priority] : rows)
    {
        EXPECT_EQ(packet->get_priority(), priority) << std::string(packet->get_method());
        EXPECT_EQ(packet->get_min_api_version(), 71) << std::string(packet->get_method());
    }
}

TEST_F(chat_requests_test, hide_chat_is_a_get_with_every_value_encoded)
{
    auto params = session_params();
    params.uuid_source = [] { return std::string("0f0e-11"); };
    hide_chat packet(params, "group/1+2@chat.agent", -7);
    service_->clear();
    ASSERT_TRUE(service_->script_route("GET", path_of(core::urls::url_type::wim, "buddylist/hideChat"),
                                       answer(R"({"response": {"statusCode": 200}})")));
    EXPECT_EQ(packet.execute(), 0) << "a missing \"data\" is no error";
    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].query, "f=json&aimsid=001.1234567890.0987654321%3A55555&buddy=group%2F1%2B2%40chat.agent&r=0f0e-11&lastMsgId=-7");

    // the log keeps the session's secret part out
    auto request = std::make_shared<core::http_request_simple>("test", 45);
    ASSERT_EQ(packet.init_request(request), 0);
    core::tools::binary_stream stream;
    stream.write(std::string_view(request->get_url()));
    request->get_replace_log_function()(stream);
    EXPECT_EQ(std::string(stream.read_available()).find("0987654321"), std::string::npos);

    for (const auto& [body, result] : std::vector<std::pair<QByteArray, int32_t>>{{R"({"response": {"statusCode": 200, "data": [1]}})", 0},
                                                                                  {R"({"response": {"statusCode": 430}})", 17},
                                                                                  {R"({"response": {"statusCode": 460}})", 1000}})
    {
        service_->clear();
        ASSERT_TRUE(service_->script_route("GET", path_of(core::urls::url_type::wim, "buddylist/hideChat"), answer(body)));
        hide_chat again(session_params(), "c", 1);
        EXPECT_EQ(again.execute(), result) << body.constData();
    }
}

TEST_F(chat_requests_test, del_message_batch_sends_silent_only_for_everybody_with_the_switch_on)
{
    struct row
    {
        bool shared;
        bool silent;
        bool switch_on;
        std::vector<int64_t> ids;
        QJsonObject expected;
    };
    const std::vector<row> rows = {
        {false, true, true, {3, 1, 3}, {{"sn", "c@x"}, {"msgIds", QJsonArray{3, 1, 3}}, {"shared", false}}},
        {true, true, false, {}, {{"sn", "c@x"}, {"msgIds", QJsonArray{}}, {"shared", true}}},
        {true, false, true, {7}, {{"sn", "c@x"}, {"msgIds", QJsonArray{7}}, {"shared", true}, {"silent", false}}},
        {true, true, true, {7}, {{"sn", "c@x"}, {"msgIds", QJsonArray{7}}, {"shared", true}, {"silent", true}}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.expected.value("msgIds").toArray().size());
        ASSERT_TRUE(quorixlib::testing::set_values(std::string(R"({"silent_message_delete":)") + (r.switch_on ? "true" : "false") + "}"));
        del_message_batch packet(session_params(), r.ids, "c@x", r.shared, r.silent);
        EXPECT_EQ(run(packet, status(20000)), r.expected);
    }

    // the ids go as unsigned numbers, in full
    del_message_batch big(session_params(), {int64_t(7000000000000000001)}, "c@x", false, false);
    run(big, status(20000));
    EXPECT_TRUE(service_->requests().back().body.contains("[7000000000000000001]"));

    for (const auto& [code, result] :
         std::vector<std::pair<int, int32_t>>{{40401, 41}, {40107, 1002}, {40300, 45}, {40999, 50}, {50000, 500}})
    {
        del_message_batch packet(session_params(), {1}, "c@x", true, false);
        run(packet, status(code), result);
    }
}

TEST_F(chat_requests_test, del_history_cuts_up_to_an_id)
{
    del_history packet(session_params(), -1, "c@x");
    EXPECT_EQ(run(packet, status(20000)), (QJsonObject{{"sn", "c@x"}, {"uptoMsgId", -1}}));
    del_history failing(session_params(), 9, "c@x");
    run(failing, status(40401), 41);
}

TEST_F(chat_requests_test, get_chat_info_asks_by_stamp_or_id)
{
    struct row
    {
        get_chat_info_params params;
        QJsonObject expected;
    };
    const std::vector<row> rows = {
        {{"chat@x", "", 0}, {{"sn", "chat@x"}, {"memberLimit", 150}}},
        {{"chat@x", "stamp1", 30}, {{"stamp", "stamp1"}, {"memberLimit", 30}}},
        {{"", "", 5}, {{"memberLimit", 5}}},
    };
    for (const auto& r : rows)
    {
        get_chat_info packet(session_params(), r.params);
        EXPECT_EQ(run(packet, status(20000)), r.expected);
    }
    for (const auto& [code, result] : std::vector<std::pair<int, int32_t>>{{40000, 30}, {40001, 33}, {40002, 37}, {40003, 50}, {40401, 41}})
    {
        get_chat_info packet(session_params(), {"chat@x", "", 0});
        run(packet, status(code), result);
    }
}

TEST_F(chat_requests_test, chat_info_reads_leniently_and_writes_for_the_gui)
{
    const QByteArray results = R"({
        "sn": "chat@x", "name": "Team", "about": "A", "stamp": "team", "rules": "be nice",
        "createTime": 1600000000, "adminsCount": 2, "membersCount": -3, "friendsCount": 2.5,
        "joinModeration": 1, "trustRequired": "yes", "public": 1, "live": false,
        "you": {"role": "admin", "blocked": false, "pending": 0, "inviter": "boss@x"},
        "blockedCount": 1, "pendingCount": 4, "invitationsCount": 0, "membersVersion": "mv", "infoVersion": "iv",
        "creator": "boss@x", "defaultRole": "member",
        "members": [
            {"sn": "bot@x", "role": "member", "userState": "bot", "friend": true, "canRemoveTill": 1700000000,
             "anketa": {"nick": "botty", "friendly": "Bot", "official": 1}},
            {"sn": "amy@x", "lastseen": 1600000000, "noAvatar": 1}
        ],
        "owner": {"sn": "boss@x"}
    })";
    get_chat_info packet(session_params(), {"chat@x", "", 0});
    run(packet, status(20000, results));
    const auto& info = packet.get_info();
    EXPECT_EQ(info.members_count_, 0) << "negative: left alone";
    EXPECT_EQ(info.friend_count_, 0) << "fractional: left alone";
    EXPECT_EQ(info.admins_count_, 2);
    EXPECT_TRUE(info.join_moderation_);
    EXPECT_FALSE(info.trust_required_) << "a string is no flag";
    EXPECT_TRUE(info.public_);
    EXPECT_TRUE(info.you_member_);
    EXPECT_EQ(info.owner_, "boss@x");
    ASSERT_EQ(info.members_.size(), 2u);
    EXPECT_EQ(info.members_[0].lastseen_.get_state(), lastseen::state::bot);

    const auto& persons = *packet.get_persons();
    ASSERT_EQ(persons.size(), 2u) << "the chat and the member with a profile";
    EXPECT_EQ(persons.at("chat@x").friendly, "Team");
    EXPECT_EQ(persons.at("bot@x").nick, "botty");
    EXPECT_EQ(persons.at("bot@x").official, std::optional<bool>(true));

    core::coll_helper coll(new core::collection(), true);
    info.serialize(coll);
    EXPECT_EQ(std::string(coll.get_value_as_string("aimid")), "chat@x");
    EXPECT_EQ(std::string(coll.get_value_as_string("your_role")), "admin");
    EXPECT_EQ(coll.get_value_as_int("members_count"), 0);
    EXPECT_EQ(coll.get_value_as_int("pending_count"), 4);
    EXPECT_TRUE(coll.get_value_as_bool("you_member"));
    EXPECT_FALSE(coll.is_value_exist("location"));
    const auto members = core::tools::records::get_collection_array(coll, "members");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(std::string(members[0].get_value_as_string("nick")), "botty");
    EXPECT_EQ(members[0].get_value_as_int64("canRemoveTill"), 1700000000);
    EXPECT_EQ(std::string(core::coll_helper(members[0].get_value_as_collection("lastseen"), false).get_value_as_string("state")), "bot");
    EXPECT_EQ(core::coll_helper(members[1].get_value_as_collection("lastseen"), false).get_value_as_int64("time"), 1600000000);
    EXPECT_TRUE(members[1].get_value_as_bool("no_avatar"));
    EXPECT_FALSE(members[1].is_value_exist("nick"));

    // an empty role leaves the user outside; a results value that is no object reads nothing
    chat_info outsider;
    outsider.unserialize(testing_support::parse_json(R"({"you": {"role": ""}})"));
    EXPECT_FALSE(outsider.you_member_);
    chat_info nothing;
    nothing.unserialize(testing_support::parse_json("[1]"));
    EXPECT_EQ(nothing.persons_->size(), 1u);
    EXPECT_EQ(nothing.persons_->begin()->first, "");
}

TEST_F(chat_requests_test, get_chat_home_pages_through_the_catalogue)
{
    get_chat_home first(session_params(), "");
    EXPECT_EQ(run(first, status(20000, R"({"finish": false, "newTag": "t2", "chats": [{"sn": "a@x"}, {"sn": "b@x", "name": "B"}]})")),
              QJsonObject());
    EXPECT_EQ(first.get_new_tag(), "t2");
    EXPECT_FALSE(first.is_finished());
    ASSERT_EQ(first.get_chats().size(), 2u);
    EXPECT_EQ(first.get_chats()[1].name_, "B");

    get_chat_home next(session_params(), "t2");
    EXPECT_EQ(run(next, status(20000, R"({"restart": true, "finish": true, "chats": [{"sn": "a@x"}]})")), (QJsonObject{{"tag", "t2"}}));
    EXPECT_TRUE(next.need_restart());
    EXPECT_FALSE(next.is_finished());
    EXPECT_TRUE(next.get_chats().empty());
}

TEST_F(chat_requests_test, member_changes_group_failures_by_reason)
{
    struct row
    {
        const char* name;
        std::vector<std::string> members;
        bool unblock;
        QJsonObject expected;
    };
    const std::vector<row> rows = {
        {"one", {"a@x"}, false, {{"sn", "chat@x"}, {"members", QJsonArray{"a@x"}}}},
        // several members alone do not unblock anybody
        {"two", {"a@x", "b@x"}, false, {{"sn", "chat@x"}, {"members", QJsonArray{"a@x", "b@x"}}}},
        {"unblock", {"a@x"}, true, {{"sn", "chat@x"}, {"confirmUnblock", true}, {"members", QJsonArray{"a@x"}}}},
        {"none", {}, false, {{"sn", "chat@x"}, {"members", QJsonArray{}}}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.name);
        add_members packet(session_params(), "chat@x", r.members, r.unblock);
        EXPECT_EQ(run(packet, status(20000)), r.expected);
    }

    const QByteArray partial = R"({"failures": [
        {"error": "user_not_found", "id": "a@x"}, {"error": "user_captcha", "id": "c@x"}, {"error": "user_not_found", "id": "b@x"},
        {"error": "User_Captcha", "id": "d@x"}, {"error": "user_captcha", "id": ""}, {"error": "odd", "id": "e@x"}, {"id": "f@x"}, 3]})";
    const failures grouped = {{5, {"c@x"}}, {8, {"a@x", "b@x"}}};

    add_members adding(session_params(), "chat@x", {"a@x"}, false);
    run(adding, status(20070, partial));
    EXPECT_EQ(adding.get_failures(), grouped);
    add_members full(session_params(), "chat@x", {"a@x"}, false);
    run(full, status(20000, partial));
    EXPECT_TRUE(full.get_failures().empty());

    remove_members removing(session_params(), "chat@x", {"a@x", "b@x"});
    EXPECT_EQ(run(removing, status(20070, partial)), (QJsonObject{{"sn", "chat@x"}, {"members", QJsonArray{"a@x", "b@x"}}}));
    EXPECT_EQ(removing.get_failures(), grouped);

    struct code_row
    {
        int code;
        int32_t add;
        int32_t remove;
    };
    for (const auto& c : std::vector<code_row>{{20100, 20, 0}, {40001, 45, 45}, {40002, 50, 43}, {40401, 46, 46}, {40200, 1000, 1000}})
    {
        SCOPED_TRACE(c.code);
        add_members a(session_params(), "chat@x", {"a@x"}, false);
        run(a, status(c.code), c.add);
        remove_members r(session_params(), "chat@x", {"a@x"});
        run(r, status(c.code), c.remove);
    }
}

TEST_F(chat_requests_test, chats_are_created_changed_and_joined)
{
    chat_params only_name;
    only_name.name = "Team";
    create_chat bare(session_params(), "local-1", only_name, {});
    EXPECT_EQ(run(bare, status(20000, R"({"sn": "new@chat"})")),
              (QJsonObject{{"name", "Team"}, {"aimSid", "001.1234567890.0987654321:55555"}}));
    EXPECT_EQ(bare.get_chat_id(), "new@chat");
    EXPECT_EQ(bare.get_id(), "local-1");

    chat_params full;
    full.name = "Team";
    full.avatar = "av1";
    full.about = "about";
    full.public_ = false;
    full.approved = true;
    full.link = true;
    full.ro = false;
    full.is_channel = true;
    full.threads_auto_subscribe = true;
    create_chat rich(session_params(), "local-2", full, {"a@x", "b@x"});
    EXPECT_EQ(run(rich, status(20000, R"({"sn": 5})")),
              (QJsonObject{{"name", "Team"},
                           {"aimSid", "001.1234567890.0987654321:55555"},
                           {"avatarId", "av1"},
                           {"members", QJsonArray{QJsonObject{{"sn", "a@x"}}, QJsonObject{{"sn", "b@x"}}}},
                           {"about", "about"},
                           {"public", false},
                           {"joinModeration", true},
                           {"live", true},
                           {"defaultRole", "member"}}));
    EXPECT_EQ(rich.get_chat_id(), "");

    // both spellings of the session id stay out of the log
    auto request = std::make_shared<core::http_request_simple>("test", 45);
    ASSERT_EQ(rich.init_request(request), 0);
    EXPECT_TRUE(request->get_replace_log_function());

    mod_chat rename(session_params(), "chat@x");
    rename.get_chat_params().name = "New";
    EXPECT_EQ(run(rename, status(20000)), (QJsonObject{{"sn", "chat@x"}, {"name", "New"}}));
    mod_chat settings(session_params(), "chat@x");
    chat_params changes;
    changes.public_ = false;
    changes.rules = "r";
    changes.stamp = "s";
    changes.trust_required = true;
    changes.threads_enabled = false;
    changes.ro = true;
    settings.set_chat_params(changes);
    EXPECT_EQ(
        run(settings, status(20000)),
        (QJsonObject{
            {"sn", "chat@x"}, {"rules", "r"}, {"public", false}, {"stamp", "s"}, {"trustRequired", true}, {"threadsEnabled", false}}));

    mod_chat_member role(session_params(), "chat@x", "a@x", "");
    EXPECT_EQ(run(role, status(20000)), (QJsonObject{{"sn", "chat@x"}, {"memberSn", "a@x"}, {"role", ""}}));

    resolve_pending pending(session_params(), "chat@x", {"a@x", "b@x", "c@x"}, false);
    QJsonArray members;
    for (const auto* id : {"a@x", "b@x", "c@x"})
        members.append(QJsonObject{{"sn", id}, {"approve", false}});
    EXPECT_EQ(run(pending, status(20000)), (QJsonObject{{"sn", "chat@x"}, {"members", members}}));

    join_chat join(session_params(), "stamp1");
    EXPECT_EQ(run(join, status(20000)), (QJsonObject{{"stamp", "stamp1"}}));
    join_chat refused(session_params(), "stamp1");
    run(refused, status(40002), 43);
}

TEST_F(chat_requests_test, blocking_a_member_maps_its_own_codes)
{
    block_chat_member block(session_params(), "chat@x", "a@x", true, true);
    EXPECT_EQ(run(block, status(20000)),
              (QJsonObject{{"sn", "chat@x"}, {"deleteLastMessages", true}, {"members", QJsonArray{QJsonObject{{"sn", "a@x"}}}}}));
    EXPECT_EQ(block.get_method(), "blockChatMembers");
    block_chat_member unblock(session_params(), "chat@x", "a@x", false, true);
    EXPECT_EQ(run(unblock, status(20000)), (QJsonObject{{"sn", "chat@x"}, {"members", QJsonArray{QJsonObject{{"sn", "a@x"}}}}}));
    EXPECT_EQ(unblock.get_method(), "unblockChatMembers");

    block_chat_member partial(session_params(), "chat@x", "a@x", true, false);
    run(partial,
        status(20070,
               R"({"failures": [{"error": "user_is_blocked_already", "id": "a@x"}, {"error": "user_is_blocked_already", "id": "b@x"}]})"));
    EXPECT_EQ(partial.get_failures(), (failures{{10, {"a@x", "b@x"}}}));
    block_chat_member whole(session_params(), "chat@x", "a@x", true, false);
    run(whole, status(20000, R"({"failures": [{"error": "user_not_found", "id": "a@x"}]})"));
    EXPECT_TRUE(whole.get_failures().empty());

    struct row
    {
        int code;
        int32_t blocking;
        int32_t unblocking;
    };
    for (const auto& r :
         std::vector<row>{{40001, 47, 47}, {40002, 43, 43}, {40003, 49, 50}, {40101, 48, 48}, {40501, 19, 19}, {40502, 9003, 9003}})
    {
        SCOPED_TRACE(r.code);
        block_chat_member b(session_params(), "chat@x", "a@x", true, false);
        run(b, status(r.code), r.blocking);
        block_chat_member u(session_params(), "chat@x", "a@x", false, false);
        run(u, status(r.code), r.unblocking);
    }

    // a token in the body stays out of the log, full logging or not
    auto params = session_params();
    params.full_log = true;
    block_chat_member logged(params, "chat@x", "a@x", true, false);
    auto request = std::make_shared<core::http_request_simple>("test", 45);
    ASSERT_EQ(logged.init_request(request), 0);
    core::tools::binary_stream stream;
    stream.write(std::string_view(R"({"authToken":"tok-secret","aimsid":"001.1234567890.0987654321:55555"})"));
    request->get_replace_log_function()(stream);
    const auto text = std::string(stream.read_available());
    EXPECT_EQ(text.find("tok-secret"), std::string::npos) << text;
    EXPECT_EQ(text.find("0987654321"), std::string::npos) << text;
}
