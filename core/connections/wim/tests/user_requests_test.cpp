#include <algorithm>
#include <functional>
#include <set>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/connections/wim/active_dialogs.h"
#include "core/connections/wim/contacts_cache.h"
#include "core/connections/wim/friendly_map.h"
#include "core/connections/wim/wim_send_thread.h"
#include "core/tools/record_helpers.h"
#include "session_marks_fixture.h"

#include <QUrlQuery>

namespace
{
    using namespace marks_testing;
    using core::coll_helper;

    // What a result message says, flattened: "key=value" for texts, numbers and flags, nested
    // collections and arrays by path ("ids.0.lastseen.state").
    std::map<std::string, std::string> flatten_result(const coll_helper& _coll, const std::vector<std::string>& _texts,
                                                      const std::vector<std::string>& _ints)
    {
        std::map<std::string, std::string> out;
        for (const auto& key : _texts)
        {
            if (_coll.is_value_exist(key))
                out[key] = _coll.get_value_as_string(key);
        }
        for (const auto& key : _ints)
        {
            if (_coll.is_value_exist(key))
                out[key] = std::to_string(_coll.get_value_as_int(key));
        }
        return out;
    }

    class user_requests_test : public session_marks_test
    {
    protected:
        static testing_support::fake_response status(int _code, const QByteArray& _results = {})
        {
            return answer(R"({"status": {"code": )" + QByteArray::number(_code) + "}" +
                          (_results.isEmpty() ? QByteArray() : ", \"results\": " + _results) + "}");
        }

        // The last message of that name, once it came.
        core_testing::test_gui_connector::message last(const std::string& _name, size_t _count = 1)
        {
            EXPECT_TRUE(wait_for(_name, _count)) << _name;
            const auto all = posted(_name);
            return all.empty() ? core_testing::test_gui_connector::message() : all.back();
        }

        static QString attention_path() { return path_of(core::urls::url_type::wim, "recently/setAttentionAttribute"); }
    };
} // namespace

TEST_F(user_requests_test, each_request_answers_the_gui_with_its_result_message)
{
    using session_call = std::function<void(core::wim::im&, int64_t)>;
    struct row
    {
        const char* what;
        std::string method;
        testing_support::fake_response answer;
        session_call call;
        std::string message;
        // the keys looked at, and what they must hold; a key missing from expected must be absent
        std::vector<std::string> texts;
        std::vector<std::string> ints;
        std::map<std::string, std::string> expected;
        // arrays: name -> the rendering of each element
        std::function<std::vector<std::string>(const coll_helper&)> list = {};
        std::vector<std::string> expected_list = {};
    };
    const auto lastseen_of = [](const coll_helper& _c)
    {
        std::vector<std::string> out;
        for (const auto& entry : core::tools::records::get_collection_array(_c, "ids"))
        {
            const coll_helper seen(entry.get_value_as_collection("lastseen"), false);
            std::string text = entry.is_value_exist("aimid") ? entry.get_value_as_string("aimid") : "-";
            if (seen.is_value_exist("state"))
                text += std::string(":") + seen.get_value_as_string("state");
            else if (seen.is_value_exist("time"))
                text += ":" + std::to_string(seen.get_value_as_int64("time"));
            out.push_back(text);
        }
        return out;
    };
    const auto chats_of = [](const coll_helper& _c)
    {
        std::vector<std::string> out;
        for (const auto& chat : core::tools::records::get_collection_array(_c, "chats"))
            out.push_back(std::string(chat.get_value_as_string("aimid")) + "/" + chat.get_value_as_string("friendly") + "/" +
                          std::to_string(chat.get_value_as_int("membersCount")));
        return out;
    };
    const auto numbers_of = [](const coll_helper& _c)
    {
        std::vector<std::string> out;
        const auto* array = _c.get_value_as_array("pbx_numbers");
        for (int32_t i = 0; array && i < array->size(); ++i)
            out.push_back(array->get_at(i)->get_as_string());
        return out;
    };
    const std::vector<std::string> user_texts = {"aimid", "friendly", "firstName", "lastName", "nick"};

    const std::vector<row> rows = {
        {"profile of a blocked person",
         "getUserInfo",
         status(20000, R"({"friendly": "Bob Stone", "firstName": "Bob", "lastName": "Stone", "userState": {"state": "blocked"}})"),
         [](core::wim::im& _im, int64_t _seq) { _im.get_user_info(_seq, "bob@x"); },
         "get_user_info/result",
         user_texts,
         {"error"},
         {{"aimid", "bob@x"}, {"friendly", "Bob Stone"}, {"firstName", "Bob"}, {"lastName", "Stone"}, {"error", "0"}},
         [](const coll_helper& _c)
         {
             const coll_helper seen(_c.get_value_as_collection("lastseen"), false);
             return std::vector<std::string>{seen.is_value_exist("state") ? seen.get_value_as_string("state") : "none"};
         },
         {"blocked"}},
        {"unknown person: the id and the code, no profile",
         "getUserInfo",
         status(40401),
         [](core::wim::im& _im, int64_t _seq) { _im.get_user_info(_seq, "ghost@x"); },
         "get_user_info/result",
         user_texts,
         {"error", "commonChats"},
         {{"aimid", "ghost@x"}, {"error", "41"}}},
        {"profile asked without an id leaves the id out",
         "getUserInfo",
         status(20000, R"({"friendly": "Nobody"})"),
         [](core::wim::im& _im, int64_t _seq) { _im.get_user_info(_seq, ""); },
         "get_user_info/result",
         user_texts,
         {"error"},
         {{"friendly", "Nobody"}, {"error", "0"}}},
        {"presence in the answer's order",
         "getUserLastseen",
         status(20000, R"({"entries": [{"sn": "z@x", "userState": {"state": "absent"}}, {"sn": "a@x", "lastseen": 1700000000},
                                        {"sn": "m@x", "userState": "blocked"}]})"),
         [](core::wim::im& _im, int64_t _seq) {
             _im.get_user_last_seen(_seq, {"z@x", "a@x", "m@x"});
         },
         "get_user_last_seen/result",
         {},
         {"error"},
         {{"error", "0"}},
         lastseen_of,
         {"z@x:absent", "a@x:1700000000", "m@x:blocked"}},
        {"failed presence: no ids",
         "getUserLastseen",
         status(40000),
         [](core::wim::im& _im, int64_t _seq) { _im.get_user_last_seen(_seq, {"a@x"}); },
         "get_user_last_seen/result",
         {},
         {"error"},
         {{"error", "50"}},
         [](const coll_helper& _c) { return std::vector<std::string>{_c.is_value_exist("ids") ? "ids" : "no ids"}; },
         {"no ids"}},
        {"telephone numbers",
         "getUserPbxInfo",
         status(20000, R"({"endpoints": [{"number": "101"}, {"type": "x"}, {"number": "+7 495 000"}]})"),
         [](core::wim::im& _im, int64_t _seq) { _im.get_user_pbx_info(_seq, "bob@x"); },
         "get_user_pbx_info/result",
         {"aimid"},
         {"error"},
         {{"aimid", "bob@x"}, {"error", "0"}},
         numbers_of,
         {"101", "+7 495 000"}},
        {"failed numbers: an empty list still",
         "getUserPbxInfo",
         status(40401),
         [](core::wim::im& _im, int64_t _seq) { _im.get_user_pbx_info(_seq, "bob@x"); },
         "get_user_pbx_info/result",
         {"aimid"},
         {"error"},
         {{"aimid", "bob@x"}, {"error", "41"}},
         [](const coll_helper& _c) { return std::vector<std::string>{_c.get_value_as_array("pbx_numbers") ? "list" : "no list"}; },
         {"list"}},
        {"an id that is a user: no error key",
         "getIdInfo",
         status(20000, R"({"user": {"sn": "bob@x", "firstName": "Bob", "nick": "bobby"}})"),
         [](core::wim::im& _im, int64_t _seq) { _im.get_id_info(_seq, "bobby"); },
         "idinfo/get/result",
         {},
         {"error"},
         {},
         [](const coll_helper& _c) { return std::vector<std::string>{_c.is_value_exist("user") ? "user" : "none"}; },
         {"user"}},
        {"an unknown id: only the error",
         "getIdInfo",
         status(40401),
         [](core::wim::im& _im, int64_t _seq) { _im.get_id_info(_seq, "nobody"); },
         "idinfo/get/result",
         {},
         {"error"},
         {{"error", "41"}},
         [](const coll_helper& _c)
         { return std::vector<std::string>{_c.is_value_exist("user") || _c.is_value_exist("chat") ? "x" : "none"}; },
         {"none"}},
        {"shared chats in the answer's order",
         "getCommonChats",
         status(20000, R"({"chats": [{"sn": "b@chat", "name": "B", "membersCount": 3}, {"sn": "a@chat", "name": "A"}]})"),
         [](core::wim::im& _im, int64_t _seq) { _im.get_common_chats(_seq, "bob@x"); },
         "common_chats/get/result",
         {},
         {"error"},
         {{"error", "0"}},
         chats_of,
         {"b@chat/B/3", "a@chat/A/0"}},
        {"failed shared chats: no list",
         "getCommonChats",
         status(40000),
         [](core::wim::im& _im, int64_t _seq) { _im.get_common_chats(_seq, "bob@x"); },
         "common_chats/get/result",
         {},
         {"error"},
         {{"error", "50"}},
         [](const coll_helper& _c) { return std::vector<std::string>{_c.is_value_exist("chats") ? "chats" : "no chats"}; },
         {"no chats"}},
        {"a public group name",
         "suggestPublicGroupStamp",
         status(20000, R"({"stamp": "team-news"})"),
         [](core::wim::im& _im, int64_t _seq) { _im.suggest_group_nick(_seq, "new@chat", true); },
         "suggest_group_nick/result",
         {"nick"},
         {"error"},
         {{"nick", "team-news"}, {"error", "0"}}},
        {"a private group name the service did not give",
         "suggestPrivateGroupStamp",
         status(20000, R"({"stamp": 5})"),
         [](core::wim::im& _im, int64_t _seq) { _im.suggest_group_nick(_seq, "new@chat", false); },
         "suggest_group_nick/result",
         {"nick"},
         {"error"},
         {{"error", "0"}}},
    };

    std::map<std::string, size_t> seen;
    int64_t next_seq = 100;
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(service_->script_route("POST", rapi(r.method), r.answer));
        const auto seq = ++next_seq;
        on_core([&] { r.call(*session_, seq); });
        const auto result = last(r.message, ++seen[r.message]);
        ASSERT_TRUE(result.params.get());
        EXPECT_EQ(result.seq, seq);
        EXPECT_EQ(flatten_result(result.params, r.texts, r.ints), r.expected);
        if (r.list)
            EXPECT_EQ(r.list(result.params), r.expected_list);
    }
}

TEST_F(user_requests_test, a_profile_renames_the_person_before_it_answers)
{
    ASSERT_TRUE(service_->script_route("POST", rapi("getUserInfo"), status(20000, R"({"friendly": "Bob Stone", "nick": "bobby"})")));
    on_core([&] { session_->get_user_info(5, "bob@x"); });
    last("get_user_info/result");
    const auto names = posted_names();
    const auto renamed = std::find(names.begin(), names.end(), "friendly/update");
    const auto answered = std::find(names.begin(), names.end(), "get_user_info/result");
    ASSERT_NE(renamed, names.end());
    EXPECT_LT(renamed, answered);
    const auto list = core::tools::records::get_collection_array(posted("friendly/update").front().params, "friendly_list");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::string(list[0].get_value_as_string("sn")), "bob@x");
    EXPECT_EQ(std::string(list[0].get_value_as_string("friendly")), "Bob Stone");
}

TEST_F(user_requests_test, closing_the_stranger_state_stores_it_first_then_tells_the_service)
{
    struct row
    {
        std::string contact;
        bool history_cleared;
        int service_code;
        bool told;
        bool stranger_after;
    };
    const std::vector<row> rows = {
        {"plain@x", false, 20000, true, false},
        {"refused@x", false, 40000, true, false},
        {"cleared@x", true, 20000, false, true},
    };
    ASSERT_TRUE(service_->script_route("POST", rapi("setDlgState"),
                                       std::vector<testing_support::fake_response>{status(20000), status(40000), status(20000)}));
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.contact);
        core::archive::dlg_state state;
        state.set_last_msgid(10);
        state.set_stranger(true);
        state.set_skip_read_marks(r.history_cleared);
        store_state(r.contact, state);

        const auto before = requests_to("setDlgState").size();
        on_core([&] { session_->close_stranger(r.contact); });
        if (r.told)
        {
            ASSERT_EQ(service_->wait_for_requests(int(before + 1)).size(), before + 1);
            EXPECT_EQ(params_of(requests_to("setDlgState").back()),
                      (QJsonObject{{"sn", QString::fromStdString(r.contact)}, {"stranger", false}}));
            // the state goes to the GUI whatever the service said
            ASSERT_TRUE(eventually(
                [&]
                {
                    for (const auto& post : posted("dlg_states"))
                    {
                        for (const auto& s : core::tools::records::get_collection_array(post.params, "dlg_states"))
                        {
                            if (std::string(s.get_value_as_string("contact")) == r.contact)
                                return !s.get_value_as_bool("stranger");
                        }
                    }
                    return false;
                }));
        }
        else
        {
            settle_archive();
            EXPECT_EQ(requests_to("setDlgState").size(), before);
        }
        EXPECT_EQ(stored_state(r.contact).get_stranger(), r.stranger_after);
    }
    settle_archive();
    for (const auto& post : posted("dlg_states"))
    {
        for (const auto& s : core::tools::records::get_collection_array(post.params, "dlg_states"))
            EXPECT_NE(std::string(s.get_value_as_string("contact")), "cleared@x");
    }
}

TEST_F(user_requests_test, an_attention_mark_is_stored_sent_and_kept_for_a_resend_only_after_a_repeatable_failure)
{
    struct row
    {
        std::string contact;
        bool value;
        bool resend;
        int http_status;
        bool kept;
        bool stored;
    };
    // one request at a time, so the completions run in this order and the last one ends the wait
    const std::vector<row> rows = {
        {"ok@x", true, false, 200, false, true},
        {"refused@x", true, false, 404, false, true},
        {"replayed@x", true, true, 404, false, false},
        {"down@x", false, false, 503, true, false},
    };
    std::vector<testing_support::fake_response> answers;
    for (const auto& r : rows)
        answers.push_back(answer("{}", r.http_status));
    ASSERT_TRUE(service_->script_route("GET", attention_path(), answers));
    on_core(
        [&]
        {
            session_->get_send_thread()->set_max_parallel_packets_count(1);
            for (const auto& r : rows)
                session_->set_attention_attribute(0, r.contact, r.value, r.resend);
        });
    ASSERT_TRUE(eventually(
        [&]
        {
            bool kept = false;
            on_core([&] { kept = session_->failed_attention().count("down@x") != 0; });
            return kept;
        }));
    std::set<std::string> kept;
    on_core([&] { kept = session_->failed_attention(); });
    EXPECT_EQ(kept, (std::set<std::string>{"down@x"})) << "only the repeatable failure waits for a resend";

    const auto sent = service_->requests();
    ASSERT_EQ(sent.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(rows[i].contact);
        const QUrlQuery query(sent[i].query);
        EXPECT_EQ(query.queryItemValue("sn", QUrl::FullyDecoded).toStdString(), rows[i].contact);
        EXPECT_EQ(query.queryItemValue("value"), rows[i].value ? "true" : "false");
        EXPECT_EQ(stored_state(rows[i].contact).get_attention(), rows[i].stored);
    }
    for (const auto& name : posted_names())
        EXPECT_EQ(name, "connection/state") << "the GUI hears nothing of the mark";

    // the reconnection sends the stored mark again and forgets the set
    ASSERT_TRUE(service_->script_route("GET", attention_path(), answer("{}")));
    on_core([&] { session_->resend_attention_attributes(); });
    ASSERT_EQ(service_->wait_for_requests(int(rows.size()) + 1).size(), rows.size() + 1);
    const QUrlQuery again(service_->requests().back().query);
    EXPECT_EQ(again.queryItemValue("sn", QUrl::FullyDecoded), "down@x");
    EXPECT_EQ(again.queryItemValue("value"), "false");
    on_core([&] { kept = session_->failed_attention(); });
    EXPECT_TRUE(kept.empty());
}

TEST_F(user_requests_test, a_pinned_chat_shows_with_its_pin_time_and_loads_its_history_when_not_listed)
{
    // the last state the GUI got for the contact: whether it came, and its pin time
    const auto last_state = [this](const std::string& _contact)
    {
        std::optional<std::optional<int64_t>> found;
        for (const auto& post : posted("dlg_states"))
        {
            for (const auto& s : core::tools::records::get_collection_array(post.params, "dlg_states"))
            {
                if (std::string(s.get_value_as_string("contact")) != _contact)
                    continue;
                found = s.is_value_exist("pinned_time") ? std::optional<int64_t>(s.get_value_as_int64("pinned_time")) : std::nullopt;
            }
        }
        return found;
    };
    const auto states_of = [this](const std::string& _contact)
    {
        size_t n = 0;
        for (const auto& post : posted("dlg_states"))
        {
            for (const auto& s : core::tools::records::get_collection_array(post.params, "dlg_states"))
                n += std::string(s.get_value_as_string("contact")) == _contact ? 1 : 0;
        }
        return n;
    };
    ASSERT_TRUE(service_->script_route("POST", rapi("getHistory"), status(40401)));
    on_core([&] { session_->get_active_dialogs()->update(core::wim::active_dialog("listed@x")); });

    on_core(
        [&]
        {
            session_->pin_chat("listed@x");
            session_->pin_chat("new@x");
        });
    // the new chat shows even though its history could not be loaded
    ASSERT_TRUE(eventually([&] { return last_state("listed@x") && last_state("new@x"); }));
    const auto history = requests_to("getHistory");
    ASSERT_EQ(history.size(), 1u) << "only the chat missing from the list loads its history";
    EXPECT_EQ(params_of(history[0]).value("sn").toString(), "new@x");
    for (const auto* contact : {"listed@x", "new@x"})
    {
        SCOPED_TRACE(contact);
        ASSERT_TRUE(last_state(contact)->has_value());
        EXPECT_GT(**last_state(contact), 1600000000);
    }
    bool listed = false;
    on_core([&] { listed = session_->get_active_dialogs()->contains("new@x") && session_->get_favorites()->contains("new@x"); });
    EXPECT_TRUE(listed);

    on_core([&] { session_->unpin_chat("listed@x"); });
    ASSERT_TRUE(eventually([&] { return states_of("listed@x") == 2; }));
    ASSERT_TRUE(last_state("listed@x"));
    EXPECT_FALSE(last_state("listed@x")->has_value()) << "an unpinned chat has no pin time";
    bool pinned = true;
    on_core([&] { pinned = session_->get_favorites()->contains("listed@x"); });
    EXPECT_FALSE(pinned);
}
