// The real session against the fake service's chat scenario: sign-in, the chat list of the first
// fetch, a long chat read in pages, a send whose answer the test holds, and a message from the peer.
#include <algorithm>
#include <map>
#include <set>

#include <QJsonArray>

#include "history_fixture.h"

namespace
{
    using namespace history_testing;

    struct seen_state
    {
        int64_t unreads = 0;
        int64_t last_msg_id = 0;
        int64_t theirs_last_read = 0;
    };

    std::vector<int64_t> scenario_ids(const QJsonObject& _chat)
    {
        std::vector<int64_t> ids;
        for (const auto& id : _chat.value("ids").toArray())
            ids.push_back(static_cast<int64_t>(id.toDouble()));
        return ids;
    }

    class chat_scenario_test : public history_test
    {
    protected:
        void SetUp() override
        {
            history_test::SetUp();
            // avatars come from the binary host
            const auto host = QStringLiteral("127.0.0.1:%1").arg(service_->https_port()).toStdString();
            auto document = std::make_shared<config::hosts::external_url_config::config_p>();
            document->hosts = {{config::hosts::host_url_type::base, host}, {config::hosts::host_url_type::base_binary, host}};
            config::hosts::external_url_config::instance().install(document);
        }

        static QString wim_path(const std::string& _tail) { return path_of(core::urls::url_type::wim, _tail); }

        // The sign-in scenario with the chat scenario on top; the chats it made.
        std::vector<QJsonObject> start_scenario(QJsonObject _fields)
        {
            const auto signed_in = service_->call({{"cmd", "sign_in"}, {"login", "me@corp.org"}, {"password", "secret"}});
            EXPECT_TRUE(signed_in.value("ok").toBool());
            _fields.insert("cmd", "chat");
            const auto reply = service_->call(_fields);
            EXPECT_TRUE(reply.value("ok").toBool()) << reply.value("error").toString().toStdString();
            std::vector<QJsonObject> chats;
            for (const auto& c : reply.value("chats").toArray())
                chats.push_back(c.toObject());
            return chats;
        }

        void sign_in()
        {
            send("login_by_password", 21,
                 [](core::coll_helper& c)
                 {
                     c.set_value_as_string("login", "me@corp.org");
                     c.set_value_as_string("password", "secret");
                     c.set_value_as_bool("save_auth_data", false);
                 });
        }

        // The newest dialog state the GUI got for each chat.
        std::map<std::string, seen_state> dlg_states_seen() const
        {
            std::map<std::string, seen_state> out;
            for (const auto& m : posted("dlg_states"))
            {
                const auto* array = m.params.get_value_as_array("dlg_states");
                for (int32_t i = 0; array && i < array->size(); ++i)
                {
                    core::coll_helper state(array->get_at(i)->get_as_collection(), false);
                    out[state.get_value_as_string("contact")] = {state.get_value_as_int64("unreads"),
                                                                 state.get_value_as_int64("last_msg_id"),
                                                                 state.get_value_as_int64("theirs_last_read")};
                }
            }
            return out;
        }

        // One "archive/messages/get" as the GUI sends it; the ids of its answer, oldest first.
        std::vector<int64_t> read_page(int64_t _seq, const std::string& _contact, int64_t _from, int64_t _count, bool _first)
        {
            send("archive/messages/get", _seq,
                 [&](core::coll_helper& c)
                 {
                     c.set_value_as_string("contact", _contact);
                     c.set_value_as_int64("from", _from);
                     c.set_value_as_int64("count_early", _count);
                     c.set_value_as_int64("count_later", 0);
                     c.set_value_as_bool("need_prefetch", false);
                     c.set_value_as_bool("is_first_request", _first);
                     c.set_value_as_bool("after_search", false);
                 });
            std::vector<int64_t> ids;
            const auto result = answer_to("archive/messages/get/result", _seq);
            if (!result.params.get())
                return ids;
            const auto* array = result.params.get_value_as_array("messages");
            for (int32_t i = 0; array && i < array->size(); ++i)
                ids.push_back(core::coll_helper(array->get_at(i)->get_as_collection(), false).get_value_as_int64("id"));
            std::sort(ids.begin(), ids.end());
            return ids;
        }

        static std::vector<int64_t> slice(const std::vector<int64_t>& _ids, size_t _from, size_t _to)
        {
            return {_ids.begin() + _from, _ids.begin() + _to};
        }
    };
} // namespace

TEST_F(chat_scenario_test, the_chat_list_the_pages_of_a_long_chat_a_held_send_and_a_peer_message)
{
    const auto chats = start_scenario({{"messages", 100}, {"days", 5}, {"hold_send", 60}});
    ASSERT_EQ(chats.size(), 12u);
    sign_in();

    // the first fetch lists the twelve chats, each with its counter and last message
    std::map<std::string, seen_state> states;
    ASSERT_TRUE(eventually(
        [&]
        {
            states = dlg_states_seen();
            return states.size() >= chats.size();
        }));
    for (const auto& chat : chats)
    {
        const auto sn = chat.value("sn").toString().toStdString();
        ASSERT_TRUE(states.count(sn)) << sn;
        EXPECT_EQ(states[sn].unreads, chat.value("unread").toInt()) << sn;
        EXPECT_EQ(states[sn].last_msg_id, scenario_ids(chat).back()) << sn;
        if (chat.value("read_outgoing").toBool())
            EXPECT_EQ(states[sn].theirs_last_read, states[sn].last_msg_id) << "our last message was read";
    }
    // and the draft of its chat
    ASSERT_TRUE(wait_for("draft"));
    const auto draft = std::find_if(chats.begin(), chats.end(), [](const QJsonObject& _c) { return _c.value("draft").toBool(); });
    ASSERT_NE(draft, chats.end());
    EXPECT_EQ(posted("draft").back().params.get_value_as_string("contact"), draft->value("sn").toString().toStdString());
    core::coll_helper draft_message(posted("draft").back().params.get_value_as_collection("message"), false);
    EXPECT_STRNE(draft_message.get_value_as_string("text"), "");
    ASSERT_TRUE(wait_for("contactlist"));
    const auto* groups = posted("contactlist").back().params.get_value_as_array("groups");
    ASSERT_TRUE(groups && groups->size() == 1);
    EXPECT_EQ(core::coll_helper(groups->get_at(0)->get_as_collection(), false).get_value_as_array("contacts")->size(), 12);

    // three contacts have pictures; the others have none, so the GUI draws letters
    const auto session = current_im();
    ASSERT_TRUE(session);
    for (size_t i = 0; i < chats.size(); ++i)
    {
        const auto seq = int64_t(60 + i);
        on_core([&] { session->get_contact_avatar(seq, chats[i].value("sn").toString().toStdString(), 64, false); });
        const auto result = answer_to("avatars/get/result", seq);
        ASSERT_TRUE(result.params.get());
        if (chats[i].value("avatar").toBool())
        {
            ASSERT_TRUE(result.params.get_value_as_bool("result")) << i;
            auto* picture = result.params.get_value_as_stream("avatar");
            ASSERT_GT(picture->size(), 8u);
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(picture->read(8)), 8), QByteArray("\x89PNG\r\n\x1a\n", 8));
        }
        else
        {
            EXPECT_EQ(result.params.get_value_as_int("error"), 2) << i;
        }
    }

    // the long chat opens: the service's pages fill the archive, which then answers page by page
    const auto long_chat = chats[0].value("sn").toString().toStdString();
    const auto ids = scenario_ids(chats[0]);
    ASSERT_EQ(ids.size(), 100u);
    read_page(31, long_chat, -1, 30, true);
    ASSERT_TRUE(eventually([&] { return stored_ids(session, long_chat) == ids; }));
    for (const auto& params : history_requests())
    {
        EXPECT_EQ(params.value("sn").toString().toStdString(), long_chat);
        EXPECT_LT(params.value("count").toInt(), 0) << "pages are read toward older messages";
    }
    EXPECT_EQ(read_page(32, long_chat, -1, 30, false), slice(ids, 70, 100));
    // a read includes its "from" message
    EXPECT_EQ(read_page(33, long_chat, ids[69], 30, false), slice(ids, 40, 70));

    // the send waits for its answer until the test lets it go, then has the chat's next id
    send("send_message", 40,
         [&](core::coll_helper& c)
         {
             c.set_value_as_string("contact", long_chat);
             c.set_value_as_string("message", "hello");
         });
    ASSERT_EQ(service_->held(wim_path("im/sendIM"), 1, 20000), 1);
    ASSERT_EQ(service_->release(wim_path("im/sendIM")), 1);
    int64_t sent = 0;
    ASSERT_TRUE(eventually(
        [&]
        {
            const auto now = service_->call({{"cmd", "chat_state"}}).value("chats").toArray().at(0).toObject();
            sent = scenario_ids(now).back();
            return sent > ids.back();
        }));

    // a released fetch brings the peer's message: a newer state with one more unread
    ASSERT_EQ(service_->held("/fetchEvents", 1, 20000), 1);
    ASSERT_EQ(service_->release("/fetchEvents", 1), 1);
    ASSERT_TRUE(eventually([&] { return dlg_states_seen()[long_chat].last_msg_id > sent; }));
    EXPECT_EQ(dlg_states_seen()[long_chat].unreads, 1);
    ASSERT_TRUE(eventually(
        [&]
        {
            const auto stored = stored_ids(session, long_chat);
            return stored.size() == 102 && stored[100] == sent;
        }))
        << "the sent message and the peer's follow the hundred";
}
