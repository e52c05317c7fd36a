#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/connections/wim/session_step_completions.h"

namespace
{
    namespace steps = core::wim::session_steps;

    struct test_state
    {
        std::optional<int32_t> unreads = 3;
        bool visible = true;
        std::optional<int64_t> del_up_to;
        std::string text = "kept";

        void set_unreads_count(std::optional<int32_t> _count) { unreads = _count; }
        void set_visible(bool _visible) { visible = _visible; }
        std::optional<int64_t> get_del_up_to() const { return del_up_to; }
    };

    struct test_file_info
    {
        std::string name;
        std::string to_string() const { return "url:" + name; }
    };

    // Records what the completions ask of the session.
    struct recording_session
    {
        std::vector<std::string> calls;
        std::vector<test_state> stored;
        std::deque<test_file_info> upload_queue;
        std::vector<std::string> results;

        void store_dlg_state(const std::string& _contact, const test_state& _state)
        {
            calls.push_back("store " + _contact);
            stored.push_back(_state);
        }
        void post_reactions(int64_t _seq, const std::string& _contact, const std::shared_ptr<std::vector<std::string>>& _found)
        {
            calls.push_back("post " + std::to_string(_seq) + " " + _contact + " " + std::to_string(_found->size()));
        }
        void get_reactions_from_server(const std::string& _contact, const std::shared_ptr<std::vector<int64_t>>& _missing)
        {
            calls.push_back("server " + _contact + " " + std::to_string(_missing->size()));
        }
        void update_call_log(const std::string& _contact, const std::shared_ptr<std::vector<int64_t>>& _headers, std::optional<int64_t> _up_to)
        {
            calls.push_back("call_log " + _contact + " " + std::to_string(_headers->size()) + " " + std::to_string(_up_to.value_or(-1)));
        }
        void upload_file_sharing_internal(const std::string& _message, const std::optional<std::string>& _locale)
        {
            calls.push_back("upload " + _message + " " + _locale.value_or("none"));
        }
        std::vector<std::string>& upload_results() { return results; }
        bool is_upload_queue_empty() const { return upload_queue.empty(); }
        void upload_next_file(const std::function<void(int32_t, std::vector<std::string>)>&)
        {
            calls.push_back("next " + upload_queue.front().name);
            upload_queue.pop_front();
        }
        void remove_pending_draft_contact(const std::string& _contact, int64_t _time)
        {
            calls.push_back("remove draft " + _contact + " " + std::to_string(_time));
        }
        void continue_draft_sync() { calls.push_back("continue"); }
        void store_stickers_etag(const std::string& _etag) { calls.push_back("etag " + _etag); }
    };

    using calls_t = std::vector<std::string>;
} // namespace

TEST(SessionStepCompletions, HiddenChatIsStoredWithoutUnreadsAndInvisible)
{
    auto session = std::make_shared<recording_session>();
    steps::make_hide_dlg_state<recording_session, test_state>(session, "bob")(test_state{});
    ASSERT_EQ(session->stored.size(), 1u);
    EXPECT_FALSE(session->stored[0].unreads.has_value());
    EXPECT_FALSE(session->stored[0].visible);
    EXPECT_EQ(session->stored[0].text, "kept");
}

TEST(SessionStepCompletions, ReactionsArePostedThenTheMissingOnesAsked)
{
    auto session = std::make_shared<recording_session>();
    steps::make_reactions_lookup<recording_session, std::vector<std::string>>(session, 8, "bob")(
        std::make_shared<std::vector<std::string>>(2), std::make_shared<std::vector<int64_t>>(3));
    EXPECT_EQ(session->calls, (calls_t{"post 8 bob 2", "server bob 3"}));
}

TEST(SessionStepCompletions, CallLogUpdateAndUploadLocale)
{
    auto session = std::make_shared<recording_session>();
    test_state state;
    state.del_up_to = 77;
    steps::make_call_log_update<recording_session, std::vector<int64_t>, test_state>(session, "bob")(
        std::make_shared<std::vector<int64_t>>(4), state);
    steps::make_locale_for_upload<recording_session, std::string>(session, "voice")(std::string("ru"));
    steps::make_locale_for_upload<recording_session, std::string>(session, "voice")(std::nullopt);
    EXPECT_EQ(session->calls, (calls_t{"call_log bob 4 77", "upload voice ru", "upload voice none"}));
}

TEST(SessionStepCompletions, UploadListCollectsTheTextsOfTheUploadsThatWorked)
{
    auto session = std::make_shared<recording_session>();
    session->upload_queue = {{"b"}, {"c"}};
    std::vector<std::pair<int32_t, std::vector<std::string>>> done;
    auto on_all = [&](int32_t _result, std::vector<std::string> _texts) { done.emplace_back(_result, std::move(_texts)); };

    // three files, the second fails: the callback gets the third's result and the first and third texts
    steps::make_upload_list_step<recording_session, test_file_info>(session, on_all)(0, {"a"});
    steps::make_upload_list_step<recording_session, test_file_info>(session, on_all)(2, {"b"});
    EXPECT_TRUE(done.empty());
    steps::make_upload_list_step<recording_session, test_file_info>(session, on_all)(0, {"c"});

    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].first, 0);
    EXPECT_EQ(done[0].second, (std::vector<std::string>{"url:a", "url:c"}));
    EXPECT_TRUE(session->results.empty());
    EXPECT_EQ(session->calls, (calls_t{"next b", "next c"}));
}

TEST(SessionStepCompletions, DraftSyncByResult)
{
    struct case_t
    {
        int32_t result;
        calls_t calls;
    };
    const case_t cases[] = {
        {50, {"remove draft bob 1500", "continue"}},
        {2, {}},
        {44, {}},
        {0, {"continue"}},
        {39, {"continue"}},
    };
    for (const auto& c : cases)
    {
        auto session = std::make_shared<recording_session>();
        steps::make_draft_sync(std::weak_ptr<recording_session>(session), "bob", 1500)(c.result);
        EXPECT_EQ(session->calls, c.calls) << c.result;
    }
}

TEST(SessionStepCompletions, StickerEtagIsStoredBeforeTheLoadingGoesOn)
{
    auto session = std::make_shared<recording_session>();
    steps::make_sticker_etag_step(std::weak_ptr<recording_session>(session), "W/\"12\"", [&] { session->calls.push_back("next"); })(false);
    EXPECT_EQ(session->calls, (calls_t{"etag W/\"12\"", "next"}));
}

TEST(SessionStepCompletions, NothingHappensOnceTheSessionHasGone)
{
    auto session = std::make_shared<recording_session>();
    std::weak_ptr<recording_session> weak = session;
    auto draft = steps::make_draft_sync(weak, "bob", 1);
    auto hide = steps::make_hide_dlg_state<recording_session, test_state>(weak, "bob");
    bool next_ran = false;
    auto etag = steps::make_sticker_etag_step(weak, "e", [&] { next_ran = true; });
    session.reset();
    draft(50);
    hide(test_state{});
    etag(true);
    EXPECT_FALSE(next_ran);
}
