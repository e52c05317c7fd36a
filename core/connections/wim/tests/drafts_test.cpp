#include "core/archive/draft.h"
#include "core/archive/pending_draft_contacts.h"
#include "core/archive/thread_parent_topic.h"
#include "core/auto_callback.h"
#include "core/connections/wim/active_dialogs.h"
#include "core/connections/wim/draft_completion.h"
#include "manual_scheduler.h"
#include "session_marks_fixture.h"

using core::archive::draft;

namespace
{
    using namespace marks_testing;
    constexpr const char* draft_chat = "alice@corp.org";

    class drafts_test : public session_marks_test
    {
    protected:
        void sign_in(int64_t _offset)
        {
            on_core(
                [&]
                {
                    auto& auth = *session_->get_auth_parameters();
                    auth.aimid = "me@corp.org";
                    auth.atoken = "TOKEN";
                    auth.aimsid = "001.2.3:4";
                    auth.timeoffset = _offset;
                });
        }

        void set_draft(const std::string& _text, int64_t _timestamp, bool _sync)
        {
            on_core(
                [&]
                {
                    core::coll_helper params(core::g_core->create_collection(), true);
                    params.set_value_as_string("contact", draft_chat);
                    params.set_value_as_string("message", _text);
                    params.set_value_as_int64("timestamp", _timestamp);
                    params.set_value_as_bool("sync", _sync);
                    session_->set_draft(params);
                });
        }

        draft stored_draft()
        {
            auto answer = std::make_shared<std::promise<draft>>();
            auto result = answer->get_future();
            on_core([&] { face()->get_draft(draft_chat)->on_result = [answer](const draft& _d) { answer->set_value(_d); }; });
            EXPECT_EQ(result.wait_for(20s), std::future_status::ready);
            return result.get();
        }

        // The chat a restart would find pending.
        std::string next_pending()
        {
            on_core([&] { face()->wait_idle(); });
            std::filesystem::path folder;
            on_core([&] { folder = session_->get_im_data_path() / "archive"; });
            return core::archive::pending_draft_contacts(folder / "pending.drafts.db").get_next();
        }
    };
} // namespace

TEST_F(drafts_test, a_draft_from_the_gui_is_stored_on_the_service_clock_and_sent_only_when_asked)
{
    ASSERT_TRUE(service_->script_route("POST", rapi("draft/set"), ok()));
    sign_in(3);

    set_draft("later", 1'700'000'000'123, false);
    settle_archive();
    auto d = stored_draft();
    EXPECT_EQ(d.state, draft::local);
    EXPECT_EQ(d.server_timestamp, 1'699'999'997);
    EXPECT_EQ(d.local_timestamp, 1'700'000'000'123);
    ASSERT_TRUE(d.message);
    EXPECT_EQ(d.message->get_text(), "later");
    EXPECT_EQ(next_pending(), draft_chat);
    EXPECT_TRUE(service_->requests().empty()) << "\"sync\" false only stores and queues";

    set_draft("now", 1'700'000'005'000, true);
    const auto requests = service_->wait_for_requests(1);
    ASSERT_EQ(requests.size(), 1u);
    const auto params = params_of(requests[0]);
    EXPECT_EQ(params.value("sn").toString(), draft_chat);
    EXPECT_EQ(params.value("time").toVariant().toLongLong(), 1'700'000'002);
    ASSERT_TRUE(eventually([&] { return stored_draft().state == draft::synced; }));
    EXPECT_EQ(stored_draft().message->get_text(), "now");
    EXPECT_EQ(next_pending(), "");
    ASSERT_TRUE(wait_for("dlg_states"));
}

TEST_F(drafts_test, asking_for_a_missing_draft_posts_an_empty_unsynced_one_and_the_dialog_state)
{
    on_core([&] { session_->get_draft(draft_chat); });
    ASSERT_TRUE(wait_for("dlg_states"));
    const auto drafts = posted("draft");
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0].seq, 0);
    EXPECT_EQ(std::string(drafts[0].params.get_value_as_string("contact")), draft_chat);
    EXPECT_FALSE(drafts[0].params.get_value_as_bool("synced"));
    EXPECT_FALSE(drafts[0].params.is_value_exist("message"));
    const auto names = posted_names();
    EXPECT_LT(std::find(names.begin(), names.end(), "draft"), std::find(names.begin(), names.end(), "dlg_states"));
}

TEST_F(drafts_test, the_replay_after_a_restart_sends_a_pending_draft_and_runs_at_most_once_a_second)
{
    set_draft("unsent", 1'700'000'000'000, false);
    settle_archive();
    ASSERT_EQ(next_pending(), draft_chat);

    // the pending list a session finds is the one its archive read at start
    destroy(session_);
    session_ = make_im();
    sign_in(0);
    const auto clock = std::make_shared<manual_scheduler>();
    on_core([&] { session_->set_scheduler(clock); });
    ASSERT_TRUE(service_->script_route("POST", rapi("draft/set"), ok()));
    on_core(
        [&]
        {
            session_->send_pending_drafts();
            session_->send_pending_drafts();
            session_->send_pending_drafts();
        });
    const auto requests = service_->wait_for_requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(params_of(requests[0]).value("parts").toArray().at(0).toObject().value("text").toString(), "unsent");
    ASSERT_TRUE(eventually([&] { return stored_draft().state == draft::synced; }));
    EXPECT_EQ(next_pending(), "");

    auto delayed = take_delayed();
    ASSERT_EQ(delayed.size(), 1u) << "one retry is scheduled, never a second";
    EXPECT_EQ(delayed[0].delay, 1000ms);

    // a second later the retry finds nothing left to send
    clock->advance(1000ms);
    on_core([&] { delayed[0].function(); });
    settle_archive();
    EXPECT_EQ(service_->requests().size(), 1u);
    EXPECT_TRUE(take_delayed().empty());
}

TEST_F(drafts_test, a_newer_draft_from_the_service_is_stored_synced_and_posted_and_an_older_one_only_completes)
{
    const auto make = [](const char* _text, int32_t _server_time)
    {
        draft d;
        d.server_timestamp = _server_time;
        d.message = std::make_shared<core::archive::history_message>();
        d.message->set_text(_text);
        return d;
    };
    auto codes = std::make_shared<std::vector<int32_t>>();
    const auto callback = [codes] { return std::make_shared<core::auto_callback>([codes](int32_t _code) { codes->push_back(_code); }); };
    using topic = core::archive::thread_parent_topic;
    on_core(
        [&]
        {
            const std::weak_ptr<core::wim::im> weak = session_;
            core::wim::make_draft_completion(weak, make("newer", 200), draft_chat, std::optional<topic>(), callback())(make("stored", 100));
            core::wim::make_draft_completion(weak, make("older", 50), draft_chat, std::optional<topic>(), callback())(make("newer", 200));
        });
    ASSERT_TRUE(wait_for("dlg_states"));
    settle_archive();

    const auto stored = stored_draft();
    EXPECT_EQ(stored.state, draft::synced);
    ASSERT_TRUE(stored.message);
    EXPECT_EQ(stored.message->get_text(), "newer");
    const auto drafts = posted("draft");
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_TRUE(drafts[0].params.get_value_as_bool("synced"));
    on_core([&] { EXPECT_EQ(*codes, (std::vector<int32_t>{0, 0})); });
}

TEST_F(drafts_test, clearing_the_draft_of_a_chat_without_messages_hides_the_chat_before_its_state)
{
    ASSERT_TRUE(service_->script_route("POST", rapi("draft/set"), ok()));
    on_core([&] { session_->get_active_dialogs()->update(core::wim::active_dialog(draft_chat)); });
    set_draft("", 1'700'000'000'000, true);
    ASSERT_TRUE(wait_for("dlg_states"));

    const auto hides = posted("active_dialogs_hide");
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_EQ(std::string(hides[0].params.get_value_as_string("contact")), draft_chat);
    ASSERT_TRUE(hides[0].params.is_value_exist("close_page"));
    EXPECT_FALSE(hides[0].params.get_value_as_bool("close_page"));
    const auto names = posted_names();
    EXPECT_LT(std::find(names.begin(), names.end(), "active_dialogs_hide"), std::find(names.begin(), names.end(), "dlg_states"));
    on_core([&] { EXPECT_FALSE(session_->get_active_dialogs()->contains(draft_chat)); });
}
