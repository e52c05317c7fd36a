#include <deque>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/archive/dlg_state.h"
#include "core/archive/gallery_storage.h"
#include "core/archive/local_history.h"
#include "core/archive/not_sent_messages.h"
#include "core/auto_callback.h"
#include "core/tools/binary_stream.h"
#include "core/connections/wim/auth_parameters.h"
#include "core/connections/wim/chat_heads.h"
#include "core/connections/wim/events/fetch_event_chat_heads.h"
#include "core/connections/wim/events/fetch_event_dispatch.h"
#include "core/connections/wim/active_dialogs.h"
#include "core/connections/wim/contacts_cache.h"
#include "core/connections/wim/events/fetch_event_dlg_state.h"
#include "core/connections/wim/events/fetch_event_gallery_notify.h"
#include "core/connections/wim/events/fetch_event_hidden_chat.h"
#include "core/connections/wim/events/fetch_event_imstate.h"
#include "core/connections/wim/events/fetch_event_thread_update.h"
#include "im_fixture.h"
#include "manual_scheduler.h"
#include "tests/support/json_text.h"

namespace
{
    using namespace im_testing;
    using namespace std::chrono_literals;
    using testing_support::parse_json;

    template <typename Event, typename... Args> std::shared_ptr<Event> make_event(const std::string& _json, Args... _args)
    {
        auto event = std::make_shared<Event>(_args...);
        EXPECT_EQ(event->parse(parse_json(_json)), 0) << _json;
        return event;
    }

    class message_events_test : public im_session_test
    {
    protected:
        std::shared_ptr<core::wim::im> make_session(int32_t _id)
        {
            auto session = make_im(_id);
            on_core(
                [&]
                {
                    auto& auth = *session->get_auth_parameters();
                    auth.aimid = "me@corp.org";
                    auth.atoken = "TOKEN";
                    auth.devid = "dev";
                    auth.aimsid = "001.2.3:4";
                    session->set_scheduler(clock_);
                });
            return session;
        }

        // "chat/heads" messages as (chat, reset, [(msgId, people)]).
        struct seen_heads
        {
            std::string chat;
            bool reset = false;
            std::vector<std::pair<int64_t, std::vector<std::string>>> heads;
        };
        std::vector<seen_heads> chat_heads_posted() const
        {
            std::vector<seen_heads> out;
            for (const auto& m : posted("chat/heads"))
            {
                seen_heads s;
                s.chat = m.params.get_value_as_string("sn");
                s.reset = m.params.get_value_as_bool("reset_state");
                auto* heads = m.params.get_value_as_array("heads");
                for (int32_t i = 0; heads && i < heads->size(); ++i)
                {
                    core::coll_helper head(heads->get_at(i)->get_as_collection(), false);
                    std::vector<std::string> people;
                    auto* list = head.get_value_as_array("people");
                    for (int32_t j = 0; list && j < list->size(); ++j)
                        people.push_back(list->get_at(j)->get_as_string());
                    s.heads.emplace_back(head.get_value_as_int64("msgId"), people);
                }
                out.push_back(s);
            }
            return out;
        }

        void run_chat_heads(const std::shared_ptr<core::wim::im>& _session, const std::string& _json)
        {
            auto event = make_event<core::wim::fetch_event_chat_heads>(_json);
            on_core([&] { _session->on_event_chat_heads(event.get(), std::make_shared<core::auto_callback>([](int32_t) {})); });
        }

        std::shared_ptr<manual_scheduler> clock_ = std::make_shared<manual_scheduler>();
    };

    TEST_F(message_events_test, imstate_reports_failures_and_stores_sent_messages_in_order_before_completing)
    {
        auto session = make_session(100);
        on_core(
            [&]
            {
                auto face = session->get_archive_face();
                for (const char* iid : {"r1", "r2", "r3"})
                    face->insert_not_sent_message("bob@corp.org", std::make_shared<core::archive::not_sent_message>("bob@corp.org", iid));
            });

        auto event = make_event<core::wim::fetch_event_imstate>(R"({"imStates":[
            {"sendReqId":"r1","msgId":"a","state":"failed","errorCode":500},
            {"sendReqId":"r2","msgId":"b","state":"sent","histMsgId":41,"beforeHistMsgId":40},
            {"sendReqId":"r3","msgId":"c","state":"delivered","histMsgId":42,"beforeHistMsgId":41}]})");
        auto codes = std::make_shared<std::vector<int32_t>>();
        on_core(
            [&] {
                session->on_event_imstate(event.get(),
                                          std::make_shared<core::auto_callback>([codes](int32_t _c) { codes->push_back(_c); }));
            });
        ASSERT_TRUE(eventually(
            [&]
            {
                bool done = false;
                on_core([&] { done = !codes->empty(); });
                return done;
            }));
        ASSERT_TRUE(wait_for("messages/received/message_status", 2));
        wait_for_session_tasks(session);

        std::vector<int64_t> ids;
        for (const auto& m : posted("messages/received/message_status"))
        {
            auto* messages = m.params.get_value_as_array("messages");
            ASSERT_EQ(messages->size(), 1);
            core::coll_helper message(messages->get_at(0)->get_as_collection(), false);
            ids.push_back(message.get_value_as_int64("id"));
            EXPECT_FALSE(m.params.is_value_exist("theirs_last_read"));
        }
        EXPECT_EQ(ids, (std::vector<int64_t>{41, 42}));
        on_core([&] { EXPECT_EQ(*codes, std::vector<int32_t>{0}); });

        // the failed one stays pending, the two sent ones left the pending store
        std::vector<std::string> pending;
        bool read = false;
        on_core(
            [&]
            {
                session->get_archive_face()->get_not_sent_messages("bob@corp.org", false)->on_result =
                    [&](std::shared_ptr<core::archive::history_block> _block, core::archive::first_load, auto)
                {
                    for (const auto& m : *_block)
                        pending.push_back(m->get_internal_id());
                    read = true;
                };
            });
        ASSERT_TRUE(eventually(
            [&]
            {
                bool r = false;
                on_core([&] { r = read; });
                return r;
            }));
        EXPECT_EQ(pending, std::vector<std::string>{"r1"});
        destroy(session);
    }

    TEST_F(message_events_test, chat_heads_within_a_second_leave_merged_and_a_reset_leaves_at_once)
    {
        auto session = make_session(101);
        run_chat_heads(session, R"({"sn":"c@chat","positions":[{"msgId":10,"heads":[{"sn":"ann"},{"sn":"bob"}]}]})");
        run_chat_heads(session, R"({"sn":"c@chat","positions":[{"msgId":12,"heads":[{"sn":"bob"}]}]})");
        EXPECT_TRUE(chat_heads_posted().empty());
        EXPECT_EQ(clock_->periods(), std::vector<std::chrono::milliseconds>{1000ms});

        clock_->advance(1000ms);
        on_core([&] { clock_->run_due(); });
        ASSERT_TRUE(wait_for("chat/heads"));
        auto seen = chat_heads_posted();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].chat, "c@chat");
        EXPECT_FALSE(seen[0].reset);
        // bob read in both reports: only the later message lists him
        using heads_t = std::vector<std::pair<int64_t, std::vector<std::string>>>;
        EXPECT_EQ(seen[0].heads, (heads_t{{10, {"ann"}}, {12, {"bob"}}}));
        EXPECT_TRUE(clock_->timers().empty());

        // a reset goes out at once, even with a tick pending, and the chat leaves the pending ones
        run_chat_heads(session, R"({"sn":"d@chat","positions":[{"msgId":5,"heads":[{"sn":"eve"}]}]})");
        run_chat_heads(session, R"({"sn":"c@chat","resetState":true,"positions":[{"msgId":20,"heads":[{"sn":"ann"}]}]})");
        ASSERT_TRUE(wait_for("chat/heads", 2));
        seen = chat_heads_posted();
        EXPECT_TRUE(seen[1].reset);
        EXPECT_EQ(seen[1].heads, (heads_t{{20, {"ann"}}}));
        on_core(
            [&]
            {
                EXPECT_EQ(session->get_pending_chat_heads().count("c@chat"), 0u);
                EXPECT_EQ(session->get_pending_chat_heads().count("d@chat"), 1u);
            });
        destroy(session);
    }

    TEST_F(message_events_test, a_hidden_chat_leaves_the_chat_list_unless_pinned_or_outdated)
    {
        auto session = make_session(103);
        struct case_t
        {
            const char* contact;
            int64_t hidden_up_to;
            bool favourite;
            bool hidden;
        };
        const case_t cases[] = {
            {"hide@corp.org", 10, false, true},
            {"pinned@corp.org", 10, true, false},
            {"older@corp.org", 9, false, false},
        };
        on_core(
            [&]
            {
                core::wim::cached_contacts favourites(1);
                favourites[0].aimid = "pinned@corp.org";
                session->get_favorites()->set_contacts(std::move(favourites));
                for (const auto& c : cases)
                {
                    core::archive::dlg_state state;
                    state.set_last_msgid(10);
                    session->get_archive_face()->set_dlg_state(c.contact, state);
                    session->get_active_dialogs()->update(core::wim::active_dialog(c.contact));
                }
            });

        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.contact);
            auto event = make_event<core::wim::fetch_event_hidden_chat>(std::string(R"({"aimId":")") + c.contact + R"(","lastMsgId":)" +
                                                                        std::to_string(c.hidden_up_to) + "}");
            auto codes = std::make_shared<std::vector<int32_t>>();
            on_core(
                [&] {
                    session->on_event_hidden_chat(event.get(),
                                                  std::make_shared<core::auto_callback>([codes](int32_t _c) { codes->push_back(_c); }));
                });
            ASSERT_TRUE(eventually(
                [&]
                {
                    bool done = false;
                    on_core([&] { done = !codes->empty(); });
                    return done;
                }));
            wait_for_session_tasks(session);
            on_core([&] { EXPECT_EQ(codes->size(), 1u); });

            size_t hides = 0;
            for (const auto& m : posted("active_dialogs_hide"))
                hides += std::string(m.params.get_value_as_string("contact")) == c.contact ? 1 : 0;
            EXPECT_EQ(hides, c.hidden ? 1u : 0u);
            on_core([&] { EXPECT_EQ(session->get_active_dialogs()->contains(c.contact), !c.hidden); });
        }
        destroy(session);
    }

    TEST_F(message_events_test, a_gallery_notice_for_a_closed_chat_stores_and_posts_its_state)
    {
        auto session = make_session(104);
        auto event = make_event<core::wim::fetch_event_gallery_notify>(
            R"({"sn":"bob@corp.org","galleryState":{"galleryPatchVersion":"g2","itemsCount":{"image":3,"video":1,"file":2}}})",
            std::string("me@corp.org"));
        auto codes = std::make_shared<std::vector<int32_t>>();
        on_core(
            [&] {
                session->on_event_gallery_notify(event.get(),
                                                 std::make_shared<core::auto_callback>([codes](int32_t _c) { codes->push_back(_c); }));
            });
        ASSERT_TRUE(wait_for("dialog/gallery/state"));
        const auto m = posted("dialog/gallery/state").front();
        EXPECT_EQ(std::string(m.params.get_value_as_string("aimid")), "bob@corp.org");
        EXPECT_EQ(m.params.get_value_as_int("images"), 3);
        EXPECT_EQ(m.params.get_value_as_int("files"), 2);
        on_core([&] { EXPECT_EQ(*codes, std::vector<int32_t>{0}); });

        core::archive::gallery_state stored;
        bool read = false;
        on_core(
            [&]
            {
                session->get_archive_face()->get_gallery_state("bob@corp.org")->on_result = [&](const core::archive::gallery_state& _s)
                {
                    stored = _s;
                    read = true;
                };
            });
        ASSERT_TRUE(eventually(
            [&]
            {
                bool r = false;
                on_core([&] { r = read; });
                return r;
            }));
        EXPECT_EQ(stored.patch_version, "g2");
        EXPECT_EQ(stored.images, 3);

        // asked for later, the stored state comes back the same way
        on_core([&] { session->request_gallery_state("bob@corp.org"); });
        ASSERT_TRUE(wait_for("dialog/gallery/state", 2));
        EXPECT_EQ(posted("dialog/gallery/state").back().params.get_value_as_int("videos"), 1);
        destroy(session);
    }

    // Forwards every event to the session and records what each event's completion was called with.
    class recording_handlers : public core::wim::fetch_event_handlers
    {
    public:
        explicit recording_handlers(std::shared_ptr<core::wim::im> _im) : im_(std::move(_im)) {}

        void on_event_dlg_state(core::wim::fetch_event_dlg_state* _e, std::shared_ptr<core::auto_callback> _cb) override
        {
            im_->on_event_dlg_state(_e, wrap("dlg_state", std::move(_cb)));
        }
        void on_event_thread_update(core::wim::fetch_event_thread_update* _e, std::shared_ptr<core::auto_callback> _cb) override
        {
            im_->on_event_thread_update(_e, wrap("thread_update", std::move(_cb)));
        }
        void on_event_chat_heads(core::wim::fetch_event_chat_heads* _e, std::shared_ptr<core::auto_callback> _cb) override
        {
            im_->on_event_chat_heads(_e, wrap("chat_heads", std::move(_cb)));
        }
        void on_event_imstate(core::wim::fetch_event_imstate* _e, std::shared_ptr<core::auto_callback> _cb) override
        {
            im_->on_event_imstate(_e, wrap("imstate", std::move(_cb)));
        }

        // "<event> started" and "<event> <code>", in the order they happened.
        std::vector<std::string> log;

    private:
        std::shared_ptr<core::auto_callback> wrap(const std::string& _name, std::shared_ptr<core::auto_callback> _next)
        {
            log.push_back(_name + " started");
            return std::make_shared<core::auto_callback>(
                [this, _name, _next](int32_t _code)
                {
                    log.push_back(_name + " " + std::to_string(_code));
                    _next->callback(_code);
                });
        }

        std::shared_ptr<core::wim::im> im_;
    };

    // Holds the session's archive thread until opened: every archive answer waits behind it.
    class archive_gate
    {
    public:
        ~archive_gate() { open(); }

        void close(const std::shared_ptr<core::archive::face>& _face)
        {
            auto chats = std::make_shared<core::archive::history_file_chats>();
            chats->emplace_back("gate", nullptr, nullptr);
            _face->get_history_block(chats, std::make_shared<core::archive::history_file_chats>(),
                                     std::make_shared<core::tools::binary_stream>(),
                                     [wait = wait_]
                                     {
                                         wait.wait();
                                         return true;
                                     });
        }

        void open()
        {
            if (!opened_)
                gate_.set_value();
            opened_ = true;
        }

    private:
        std::promise<void> gate_;
        std::shared_future<void> wait_ = gate_.get_future().share();
        bool opened_ = false;
    };

    TEST_F(message_events_test, each_event_of_a_fetch_completes_once_before_the_next_starts)
    {
        auto session = make_session(102);
        archive_gate gate;
        std::deque<std::shared_ptr<core::wim::fetch_event>> events = {
            make_event<core::wim::fetch_event_dlg_state>(
                R"({"sn":"bob@corp.org","lastMsgId":7,"tail":{"olderMsgId":6,"messages":[{"msgId":7}]}})"),
            // of no known kind: its handler drops the completion
            make_event<core::wim::fetch_event_thread_update>(R"({"threadId":"t1"})"),
            make_event<core::wim::fetch_event_chat_heads>(R"({"sn":"c@chat","positions":[]})"),
            make_event<core::wim::fetch_event_imstate>(R"({"imStates":[]})"),
            make_event<core::wim::fetch_event_dlg_state>(R"({"sn":"ann@corp.org","lastMsgId":3})"),
        };
        auto handlers = std::make_shared<recording_handlers>(session);
        on_core([&] { gate.close(session->get_archive_face()); });
        auto fetch_codes = std::make_shared<std::vector<int32_t>>();
        on_core(
            [&]
            {
                core::wim::dispatch_fetch_events(
                    [&events]() -> std::shared_ptr<core::wim::fetch_event>
                    {
                        if (events.empty())
                            return nullptr;
                        auto e = events.front();
                        events.pop_front();
                        return e;
                    },
                    handlers, [fetch_codes](int32_t _c) { fetch_codes->push_back(_c); });
            });
        // the first chain waits for the archive, and so does every later event
        std::this_thread::sleep_for(50ms);
        on_core([&] { EXPECT_EQ(handlers->log, std::vector<std::string>{"dlg_state started"}); });
        gate.open();
        ASSERT_TRUE(eventually(
            [&]
            {
                bool done = false;
                on_core([&] { done = !fetch_codes->empty(); });
                return done;
            }));
        on_core(
            [&]
            {
                EXPECT_EQ(handlers->log, (std::vector<std::string>{"dlg_state started", "dlg_state 0", "thread_update started",
                                                                   "thread_update -1", "chat_heads started", "chat_heads 0",
                                                                   "imstate started", "imstate 0", "dlg_state started", "dlg_state 0"}));
                EXPECT_EQ(*fetch_codes, std::vector<int32_t>{0});
                handlers.reset();
            });
        destroy(session);
    }
} // namespace
