#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "core/auto_callback.h"
#include "core/connections/wim/draft_completion.h"
#include "core/connections/wim/received_senders.h"
#include "core/connections/wim/wallpaper_task_completion.h"
#include "tests/support/log_capture.h"

namespace
{
    struct test_draft
    {
        int32_t state = 0;
        int32_t server_timestamp = 0;
        std::string text;
    };

    struct test_topic
    {
        std::string thread;
    };

    // Records what the completions ask of the session.
    struct test_session
    {
        std::vector<std::string> calls;

        void store_draft(const std::string& _contact, const test_draft& _draft)
        {
            calls.push_back("store " + _contact + " " + _draft.text + " state " + std::to_string(_draft.state));
        }
        void post_draft(const std::string& _contact, const test_draft& _draft) { calls.push_back("post " + _contact + " " + _draft.text); }
        void post_draft_with_dlg_state(const std::string& _contact, const test_draft& _draft, const test_topic& _topic)
        {
            calls.push_back("dlg_state " + _contact + " " + _draft.text + " " + _topic.thread);
        }
        void download_wallpaper(const std::string& _task) { calls.push_back("download " + _task); }
    };

    core::archive::history_message_sptr message(const char* _json)
    {
        rapidjson::Document doc;
        doc.Parse(_json);
        auto m = std::make_shared<core::archive::history_message>();
        m->unserialize(doc, "peer");
        return m;
    }
} // namespace

TEST(DraftCompletion, NewerDraftIsStoredAndPosted)
{
    struct case_t
    {
        const char* name;
        int32_t received_time;
        int32_t stored_time;
        std::optional<test_topic> topic;
        std::vector<std::string> calls;
    };
    const case_t cases[] = {
        {"newer", 20, 10, std::nullopt, {"store bob hi state 2", "post bob hi"}},
        {"newer thread draft", 20, 10, test_topic{"t1"}, {"store bob hi state 2", "dlg_state bob hi t1"}},
        {"same time dropped", 10, 10, std::nullopt, {}},
        {"older dropped", 5, 10, test_topic{"t1"}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto session = std::make_shared<test_session>();
        std::vector<int32_t> codes;
        auto on_complete = std::make_shared<core::auto_callback>([&codes](int32_t _code) { codes.push_back(_code); });

        auto completion = core::wim::make_draft_completion<test_session, test_draft, test_topic>(
            session, test_draft{1, c.received_time, "hi"}, "bob", c.topic, std::move(on_complete));
        completion(test_draft{2, c.stored_time, "old"});

        EXPECT_EQ(session->calls, c.calls);
        EXPECT_EQ(codes, std::vector<int32_t>{0});
    }
}

TEST(DraftCompletion, LogsBothTimes)
{
    testing_support::log_capture log;
    auto session = std::make_shared<test_session>();
    auto completion = core::wim::make_draft_completion<test_session, test_draft, test_topic>(session, test_draft{1, 20, "hi"}, "bob",
                                                                                             std::nullopt, nullptr);
    completion(test_draft{2, 10, "old"});
    EXPECT_TRUE(log.contains("contact bob new draft time 20, old draft time 10"));
}

TEST(DraftCompletion, SessionGoneDoesNothing)
{
    auto session = std::make_shared<test_session>();
    std::vector<int32_t> codes;
    auto on_complete = std::make_shared<core::auto_callback>([&codes](int32_t _code) { codes.push_back(_code); });
    {
        auto completion = core::wim::make_draft_completion<test_session, test_draft, test_topic>(
            std::weak_ptr<test_session>(session), test_draft{1, 20, "hi"}, "bob", std::nullopt, std::move(on_complete));
        session.reset();
        completion(test_draft{2, 10, "old"});
        EXPECT_TRUE(codes.empty());
    }
    // never reported as done: dropping the completion only tells that the work was dropped
    EXPECT_EQ(codes, std::vector<int32_t>{-1});
}

TEST(WallpaperTaskCompletion, OneDownloadPerTask)
{
    auto session = std::make_shared<test_session>();
    const auto completion = core::wim::make_wallpaper_task_completion<test_session, std::string>(session);
    completion(std::nullopt);
    completion(std::string("w1"));
    EXPECT_EQ(session->calls, std::vector<std::string>{"download w1"});

    std::weak_ptr<test_session> gone;
    {
        auto temporary = std::make_shared<test_session>();
        gone = temporary;
    }
    core::wim::make_wallpaper_task_completion<test_session, std::string>(gone)(std::string("w2"));
}

TEST(ReceivedSenders, FirstSeenOrderWithoutRepeats)
{
    std::vector<std::string> senders;
    const char* const group[] = {
        R"({"msgId":1,"chat":{"sender":"ann"}})", R"({"msgId":2,"chat":{"sender":"bob"}})",     R"({"msgId":3,"chat":{"sender":"ann"}})",
        R"({"msgId":4,"chat":{"sender":"ann"}})", R"({"msgId":5,"chat":{"name":"no sender"}})",
    };
    for (const auto json : group)
        core::wim::add_message_sender(message(json), senders, "team");
    core::wim::add_message_sender(nullptr, senders, "team");
    EXPECT_EQ(senders, (std::vector<std::string>{"ann", "bob"}));

    // one-to-one: the contact, but only for a message that names its sender
    std::vector<std::string> direct;
    const auto unnamed = message(R"({"msgId":1})");
    core::wim::add_message_sender(unnamed, direct, "peer");
    EXPECT_TRUE(direct.empty());
    unnamed->set_sender_friendly("Peer");
    core::wim::add_message_sender(unnamed, direct, "peer");
    core::wim::add_message_sender(unnamed, direct, "peer");
    EXPECT_EQ(direct, std::vector<std::string>{"peer"});
}
