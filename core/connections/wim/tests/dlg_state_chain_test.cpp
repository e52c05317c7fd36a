#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/archive/call_log_cache.h"
#include "core/archive/dlg_state.h"
#include "core/archive/message_header.h"
#include "core/archive/local_history.h"
#include "core/auto_callback.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/cl_presence.h"
#include "core/connections/wim/events/fetch_event_dlg_state.h"
#include "core/connections/wim/wim_contactlist_cache.h"
#include "im_fixture.h"
#include "tests/support/json_text.h"

namespace
{
    using namespace im_testing;
    using testing_support::parse_json;

    struct holes_call
    {
        std::string contact;
        int64_t from = 0;
        int64_t depth = 0;
        bool operator==(const holes_call& _o) const { return contact == _o.contact && from == _o.from && depth == _o.depth; }
    };

    // The session with the hooks of other areas recorded instead of run.
    class recording_im : public core::wim::im
    {
    public:
        using im::im;

        bool is_opened_dialog(const std::string& _contact) const override { return opened.count(_contact) != 0; }
        void download_holes(const std::string& _contact, int64_t _from, int64_t _depth, int32_t) override
        {
            holes.push_back({_contact, _from, _depth});
        }
        void on_history_patch_version_changed(const std::string& _contact, const std::string& _patch) override
        {
            reloads.emplace_back(_contact, _patch);
        }
        void on_del_up_to_changed(const std::string& _contact, int64_t _del_up_to, std::shared_ptr<core::auto_callback> _cb) override
        {
            deletions.emplace_back(_contact, _del_up_to);
            im::on_del_up_to_changed(_contact, _del_up_to, std::move(_cb));
        }
        void update_call_log(const std::string& _contact, const std::shared_ptr<core::archive::headers_list>& _headers, int64_t) override
        {
            call_log_headers[_contact] += _headers ? _headers->size() : 0;
        }

        void post_presence_to_gui(const std::string& _contact) const override { presences.push_back(_contact); }

        std::set<std::string> opened;
        mutable std::vector<std::string> presences;
        std::vector<holes_call> holes;
        std::vector<std::pair<std::string, std::string>> reloads;
        std::vector<std::pair<std::string, int64_t>> deletions;
        std::map<std::string, size_t> call_log_headers;
    };

    class dlg_state_chain_test : public im_session_test
    {
    protected:
        std::shared_ptr<recording_im> make_session(int32_t _id)
        {
            std::shared_ptr<recording_im> session;
            on_core(
                [&]
                {
                    session = std::make_shared<recording_im>(core::im_login_id(std::string(), _id), nullptr, nullptr);
                    attach(*session);
                    auto& auth = *session->get_auth_parameters();
                    auth.aimid = "me@corp.org";
                    auth.atoken = "TOKEN";
                    auth.devid = "dev";
                    auth.aimsid = "001.2.3:4";
                });
            return session;
        }

        void destroy_session(std::shared_ptr<recording_im>& _session)
        {
            on_core([&] { _session.reset(); });
        }

        // Stores a state as if an earlier event had brought it.
        void store(const std::shared_ptr<recording_im>& _session, const std::string& _contact, int64_t _last, int64_t _del_up_to,
                   const std::string& _text = "hello")
        {
            bool done = false;
            on_core(
                [&]
                {
                    core::archive::dlg_state state;
                    state.set_last_msgid(_last);
                    state.set_del_up_to(_del_up_to);
                    state.set_unreads(4);
                    state.set_attention(true);
                    core::archive::history_message last;
                    last.set_msgid(_last);
                    last.set_text(_text);
                    state.set_last_message(last);
                    _session->get_archive_face()->set_dlg_state(_contact, state)->on_result =
                        [&done](const core::archive::dlg_state&, const core::archive::dlg_state_changes&) { done = true; };
                });
            ASSERT_TRUE(core_flag(done));
        }

        core::archive::dlg_state stored(const std::shared_ptr<recording_im>& _session, const std::string& _contact)
        {
            core::archive::dlg_state out;
            bool done = false;
            on_core(
                [&]
                {
                    _session->get_archive_face()->get_dlg_state(_contact)->on_result = [&](const core::archive::dlg_state& _s)
                    {
                        out = _s;
                        done = true;
                    };
                });
            EXPECT_TRUE(core_flag(done));
            return out;
        }

        // Waits for a flag that only the core thread writes.
        bool core_flag(const bool& _flag)
        {
            return eventually(
                [&]
                {
                    bool seen = false;
                    on_core([&] { seen = _flag; });
                    return seen;
                });
        }

        // Runs one "histDlgState" event and returns every code its completion was called with.
        std::vector<int32_t> run_event(const std::shared_ptr<recording_im>& _session, const std::string& _json)
        {
            auto codes = std::make_shared<std::vector<int32_t>>();
            bool done = false;
            on_core(
                [&]
                {
                    core::wim::fetch_event_dlg_state event;
                    const auto doc = parse_json(_json);
                    EXPECT_EQ(event.parse(doc), 0) << _json;
                    auto cb = std::make_shared<core::auto_callback>(
                        [codes, &done](int32_t _code)
                        {
                            codes->push_back(_code);
                            done = true;
                        });
                    _session->on_event_dlg_state(&event, std::move(cb));
                });
            EXPECT_TRUE(core_flag(done)) << _json;
            // whatever the chain still had queued behind the completion
            wait_for_session_tasks(_session);
            std::vector<int32_t> out;
            on_core([&] { out = *codes; });
            return out;
        }

        size_t count_posted(const std::string& _name, const std::string& _key, const std::string& _contact) const
        {
            size_t n = 0;
            for (const auto& m : posted(_name))
                if (m.params.is_value_exist(_key.c_str()) && m.params.get_value_as_string(_key.c_str()) == _contact)
                    ++n;
            return n;
        }

        // The dialog states posted for _contact, in order.
        std::vector<core::coll_helper> posted_states(const std::string& _contact) const
        {
            std::vector<core::coll_helper> out;
            for (const auto& m : posted("dlg_states"))
            {
                auto* array = m.params.get_value_as_array("dlg_states");
                for (int32_t i = 0; array && i < array->size(); ++i)
                {
                    core::coll_helper state(array->get_at(i)->get_as_collection(), false);
                    if (state.get_value_as_string("contact") == _contact)
                        out.push_back(state);
                }
            }
            return out;
        }
    };

    // A message list as the service sends it: the tail newest first, the intro oldest first.
    std::string message_list(int64_t _older, std::vector<int64_t> _ids_oldest_first, bool _newest_first, const char* _sender = nullptr)
    {
        if (_newest_first)
            std::reverse(_ids_oldest_first.begin(), _ids_oldest_first.end());
        std::string messages;
        for (auto it = _ids_oldest_first.begin(); it != _ids_oldest_first.end(); ++it)
        {
            if (!messages.empty())
                messages += ",";
            messages += R"({"msgId":)" + std::to_string(*it) + R"(,"time":1700000000,"text":"m)" + std::to_string(*it) + "\"";
            if (_sender)
                messages += std::string(R"(,"chat":{"sender":")") + _sender + "\"}";
            messages += "}";
        }
        return R"({"olderMsgId":)" + std::to_string(_older) + R"(,"messages":[)" + messages + "]}";
    }

    std::string tail(int64_t _older, std::vector<int64_t> _ids_oldest_first)
    {
        return message_list(_older, std::move(_ids_oldest_first), true);
    }
    std::string intro(int64_t _older, std::vector<int64_t> _ids_oldest_first)
    {
        return message_list(_older, std::move(_ids_oldest_first), false);
    }

    TEST_F(dlg_state_chain_test, the_chain_decides_on_posts_holes_and_deletion_by_the_compared_states)
    {
        auto session = make_session(80);
        on_core(
            [&]
            {
                session->get_contact_list()->unserialize(parse_json(
                    R"({"groups":[{"id":1,"name":"G","buddies":[{"aimId":"equal@corp.org","friendly":"E","outgoingCount":3},
                        {"aimId":"closed@corp.org","friendly":"C","outgoingCount":1}]}]})"));
                session->opened = {"equal@corp.org", "split@corp.org", "joined@corp.org", "deleted@corp.org"};
            });

        struct case_t
        {
            const char* name;
            std::string contact;
            int64_t stored_last;
            int64_t stored_del;
            std::string event;
            bool received_dlg_state;
            bool outgoing_count;
            std::vector<holes_call> holes;
            std::vector<std::pair<std::string, int64_t>> deletions;
            std::vector<std::pair<std::string, std::string>> reloads;
        };
        const case_t cases[] = {
            {"equal state, no messages", "equal@corp.org", 10, 0, R"({"sn":"equal@corp.org","lastMsgId":10})", true, true, {}, {}, {}},
            {"del-up-to advanced, no messages",
             "deleted@corp.org",
             10,
             0,
             R"({"sn":"deleted@corp.org","lastMsgId":10,"delUpto":10})",
             false,
             false,
             {},
             {{"deleted@corp.org", 10}},
             {}},
            {"tail and intro not contiguous",
             "split@corp.org",
             10,
             0,
             R"({"sn":"split@corp.org","lastMsgId":22,"tail":)" + tail(20, {21, 22}) + R"(,"intro":)" + intro(10, {14, 15}) + "}",
             true,
             false,
             {{"split@corp.org", 22, -1}},
             {},
             {}},
            {"tail right after the intro",
             "joined@corp.org",
             10,
             0,
             R"({"sn":"joined@corp.org","lastMsgId":22,"tail":)" + tail(15, {21, 22}) + R"(,"intro":)" + intro(10, {14, 15}) + "}",
             true,
             false,
             {{"joined@corp.org", 22, 5}},
             {},
             {}},
            {"neither open nor unsent",
             "closed@corp.org",
             10,
             0,
             R"({"sn":"closed@corp.org","lastMsgId":12,"tail":)" + tail(10, {11, 12}) + "}",
             false,
             true,
             {},
             {},
             {}},
            {"newer last message without a tail",
             "reload@corp.org",
             10,
             0,
             R"({"sn":"reload@corp.org","lastMsgId":30})",
             false,
             false,
             {},
             {},
             {{"reload@corp.org", "none"}}},
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            store(session, c.contact, c.stored_last, c.stored_del);
            on_core(
                [&]
                {
                    session->holes.clear();
                    session->deletions.clear();
                    session->reloads.clear();
                });
            EXPECT_EQ(run_event(session, c.event), std::vector<int32_t>{0}) << "completed exactly once, with 0";
            ASSERT_TRUE(eventually([&] { return !posted_states(c.contact).empty(); }));

            on_core(
                [&]
                {
                    EXPECT_EQ(session->holes, c.holes);
                    EXPECT_EQ(session->deletions, c.deletions);
                    EXPECT_EQ(session->reloads, c.reloads);
                });
            EXPECT_EQ(count_posted("messages/received/dlg_state", "contact", c.contact), c.received_dlg_state ? 1u : 0u);
            EXPECT_EQ(count_posted("contact/outgoing_count", "aimid", c.contact), c.outgoing_count ? 1u : 0u);
        }

        // the equal state reached the GUI without its last message
        EXPECT_FALSE(posted_states("equal@corp.org").front().get_value_as_bool("serialize_message"));
        const auto outgoing = posted("contact/outgoing_count");
        ASSERT_FALSE(outgoing.empty());
        EXPECT_EQ(outgoing.front().params.get_value_as_int("outgoing_count"), 3);

        destroy_session(session);
    }

    TEST_F(dlg_state_chain_test, a_deletion_without_messages_resets_the_stored_state)
    {
        auto session = make_session(81);
        store(session, "bob@corp.org", 10, 0, "secret words");
        EXPECT_EQ(run_event(session, R"({"sn":"bob@corp.org","lastMsgId":10,"delUpto":9,"unreadCnt":4,"attention":true})"),
                  std::vector<int32_t>{0});
        // the reset posts the state again, with the message and the names
        ASSERT_TRUE(eventually([&] { return posted_states("bob@corp.org").size() >= 2; }));

        const auto state = stored(session, "bob@corp.org");
        EXPECT_EQ(state.get_unreads(), 0u);
        EXPECT_FALSE(state.get_attention());
        EXPECT_TRUE(state.get_visible());
        EXPECT_EQ(state.get_last_message().get_msgid(), 10);
        EXPECT_EQ(state.get_last_message().get_text(), "");
        EXPECT_TRUE(posted_states("bob@corp.org").back().get_value_as_bool("serialize_message"));
        EXPECT_TRUE(posted("messages/received/dlg_state").empty());
        ASSERT_TRUE(wait_for("messages/del_up_to"));
        EXPECT_EQ(posted("messages/del_up_to")[0].params.get_value_as_int64("id"), 9);
        destroy_session(session);
    }

    TEST_F(dlg_state_chain_test, senders_list_each_chat_member_once_tail_before_intro)
    {
        auto session = make_session(82);
        // the tail names bob then ann; the intro carol then bob
        const std::string tail_json =
            R"({"olderMsgId":15,"messages":[{"msgId":22,"chat":{"sender":"ann"}},{"msgId":21,"chat":{"sender":"bob"}}]})";
        const std::string intro_json =
            R"({"olderMsgId":10,"messages":[{"msgId":14,"chat":{"sender":"carol"}},{"msgId":15,"chat":{"sender":"bob"}}]})";
        EXPECT_EQ(run_event(session, R"({"sn":"7@chat.hollis","lastMsgId":22,"tail":)" + tail_json + R"(,"intro":)" + intro_json + "}"),
                  std::vector<int32_t>{0});

        const auto senders = posted("messages/received/senders");
        ASSERT_EQ(senders.size(), 1u);
        EXPECT_EQ(std::string(senders[0].params.get_value_as_string("aimid")), "7@chat.hollis");
        std::vector<std::string> ids;
        auto* array = senders[0].params.get_value_as_array("senders");
        for (int32_t i = 0; array && i < array->size(); ++i)
            ids.push_back(array->get_at(i)->get_as_string());
        EXPECT_EQ(ids, (std::vector<std::string>{"bob", "ann", "carol"}));

        // the tail's and the intro's headers both reached the call log
        on_core([&] { EXPECT_EQ(session->call_log_headers["7@chat.hollis"], 4u); });
        destroy_session(session);
    }

    TEST_F(dlg_state_chain_test, an_incoming_message_moves_an_older_last_seen_time_up_to_it)
    {
        auto session = make_session(84);
        on_core(
            [&]
            {
                session->get_contact_list()->unserialize(parse_json(R"({"groups":[{"id":1,"name":"G","buddies":[
                    {"aimId":"ann@corp.org","friendly":"A","lastseen":1000},
                    {"aimId":"ben@corp.org","friendly":"B","lastseen":1800000000}]}]})"));
            });
        for (const char* contact : {"ann@corp.org", "ben@corp.org"})
        {
            const std::string json = std::string(R"({"sn":")") + contact +
                                     R"(","lastMsgId":5,"tail":{"olderMsgId":4,"messages":[{"msgId":5,"time":1700000000,"text":"hi"}]}})";
            EXPECT_EQ(run_event(session, json), std::vector<int32_t>{0});
        }
        on_core(
            [&]
            {
                // ben was seen after the message: his time stays
                EXPECT_EQ(session->presences, std::vector<std::string>{"ann@corp.org"});
                EXPECT_EQ(session->get_contact_list()->get_presence("ann@corp.org")->user_state.get_time(), 1700000000);
                EXPECT_EQ(session->get_contact_list()->get_presence("ben@corp.org")->user_state.get_time(), 1800000000);
            });
        destroy_session(session);
    }

    TEST_F(dlg_state_chain_test, deleted_calls_and_calls_up_to_a_deletion_leave_the_call_log)
    {
        auto session = make_session(85);
        std::vector<int64_t> left;
        on_core(
            [&]
            {
                // the recording session keeps the hook; the session's own update is what is tested here
                auto& log = *session->get_call_log();
                for (const int64_t id : {5, 12, 30})
                {
                    core::archive::call_log_entry entry;
                    entry.aimid = "bob@corp.org";
                    entry.message.set_msgid(id);
                    log.merge(entry);
                }
                core::archive::history_message deleted;
                deleted.set_msgid(12);
                deleted.set_deleted(true);
                core::archive::history_message kept;
                kept.set_msgid(30);
                auto headers = std::make_shared<core::archive::headers_list>();
                headers->emplace_back(deleted);
                headers->emplace_back(kept);
                session->im::update_call_log("bob@corp.org", headers, 9);
                for (const auto& call : log.get_calls())
                    left.push_back(call.message.get_msgid());
            });
        EXPECT_EQ(left, std::vector<int64_t>{30});

        ASSERT_TRUE(wait_for("call_log/removed_messages"));
        auto* removed = posted("call_log/removed_messages")[0].params.get_value_as_array("messages");
        ASSERT_EQ(removed->size(), 1);
        EXPECT_EQ(removed->get_at(0)->get_as_int64(), 12);
        ASSERT_TRUE(wait_for("call_log/del_up_to"));
        EXPECT_EQ(posted("call_log/del_up_to")[0].params.get_value_as_int64("del_up_to"), 9);
        destroy_session(session);
    }

    // The archive's answer arrives after the session has gone: the chain stops and the event
    // completes once, with -1, so the next event of the fetch can start.
    TEST_F(dlg_state_chain_test, a_chain_whose_session_goes_completes_once_with_minus_one)
    {
        auto session = make_session(83);
        auto codes = std::make_shared<std::vector<int32_t>>();
        on_core(
            [&]
            {
                core::wim::fetch_event_dlg_state event;
                ASSERT_EQ(event.parse(parse_json(R"({"sn":"bob@corp.org","lastMsgId":5})")), 0);
                session->on_event_dlg_state(&event, std::make_shared<core::auto_callback>([codes](int32_t _c) { codes->push_back(_c); }));
                session.reset();
            });
        ASSERT_TRUE(eventually(
            [&]
            {
                bool seen = false;
                on_core([&] { seen = !codes->empty(); });
                return seen;
            }));
        // any late answer would have had time to arrive
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        on_core([&] { EXPECT_EQ(*codes, std::vector<int32_t>{-1}); });
    }
} // namespace
