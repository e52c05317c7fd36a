#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/connections/wim/gui_result_completions.h"
#include "core/tests/core_bridge_fixture.h"
#include "tests/support/log_capture.h"

namespace
{
    namespace gr = core::wim::gui_results;

    // Records what the completions ask of the session.
    struct completion_session
    {
        std::vector<std::string> calls;

        void remove_from_members_list(const std::string& _chat, const std::string& _list, const std::string& _contact)
        {
            calls.push_back("remove " + _chat + " " + _list + " " + _contact);
        }
        void run_sticker_download_loop() { calls.push_back("sticker loop"); }
        void download_holes(const std::string& _contact, int64_t _depth) { calls.push_back("holes " + _contact + " " + std::to_string(_depth)); }
    };

    // The core is running and linked; completions are run on its thread and what reaches the GUI
    // after the start messages is checked.
    class GuiResultCompletions : public core_testing::core_bridge_test
    {
    protected:
        void SetUp() override
        {
            core_bridge_test::SetUp();
            link();
            ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count));
            mark_ = gui_->messages().size();
            session_ = std::make_shared<completion_session>();
        }

        // Runs _f on the core thread, then a marker, and returns what was posted before the marker.
        std::vector<core_testing::test_gui_connector::message> posted(std::function<void()> _f)
        {
            EXPECT_TRUE(on_core(std::move(_f)));
            EXPECT_TRUE(on_core([] { gr::post("test/marker", 0); }));
            std::vector<core_testing::test_gui_connector::message> out;
            EXPECT_TRUE(gui_->wait_for(mark_ + 1));
            for (size_t i = mark_; i < gui_->messages().size(); ++i)
            {
                auto m = gui_->messages()[i];
                if (m.name == "test/marker")
                {
                    mark_ = i + 1;
                    return out;
                }
                out.push_back(m);
            }
            ADD_FAILURE() << "marker not seen";
            return out;
        }

        std::weak_ptr<completion_session> weak() const { return session_; }

        size_t mark_ = 0;
        std::shared_ptr<completion_session> session_;
    };
} // namespace

TEST_F(GuiResultCompletions, ErrorAnswersCarryTheResultAndTheRequestsSequence)
{
    auto out = posted([this] { gr::make_error_result(weak(), "update_profile/result", 17)(39); });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "update_profile/result");
    EXPECT_EQ(out[0].seq, 17);
    EXPECT_EQ(out[0].params.get_value_as_int("error"), 39);
}

TEST_F(GuiResultCompletions, NickCheckErrorsAreMapped)
{
    struct case_t
    {
        int32_t result;
        int32_t error;
    };
    const case_t cases[] = {{0, 0}, {9000, 2}, {9001, 3}, {9002, 4}, {2, 1}, {9003, 1}};
    for (const auto& c : cases)
    {
        auto out = posted([&] { gr::make_nick_check_result(weak(), "nickname/check/set/result", 5)(c.result); });
        ASSERT_EQ(out.size(), 1u) << c.result;
        EXPECT_EQ(out[0].params.get_value_as_int("error"), c.error) << c.result;
    }
}

TEST_F(GuiResultCompletions, CancelledInvitationLeavesTheListOnlyOnSuccess)
{
    auto out = posted([this] { gr::make_invitation_cancelled(weak(), "c@chat.hollis", "bob")(0); });
    EXPECT_EQ(session_->calls, (std::vector<std::string>{"remove c@chat.hollis invitations bob"}));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "livechat/invite/cancel/result");
    EXPECT_EQ(out[0].seq, 0);

    session_->calls.clear();
    out = posted([this] { gr::make_invitation_cancelled(weak(), "c@chat.hollis", "bob")(2); });
    EXPECT_TRUE(session_->calls.empty());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].params.get_value_as_int("error"), 2);
}

TEST_F(GuiResultCompletions, DataAnswersWriteTheRequestOnlyOnSuccess)
{
    auto write = [](core::coll_helper& _c) { _c.set_value_as_string("privacy_groups", "written"); };
    auto out = posted([&] { gr::make_data_result(weak(), "privacy_settings/get/result", 3, write)(0); });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].params.is_value_exist("error"));
    EXPECT_STREQ(out[0].params.get_value_as_string("privacy_groups"), "written");

    out = posted([&] { gr::make_data_result(weak(), "privacy_settings/get/result", 3, write)(2); });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].params.get_value_as_int("error"), 2);
    EXPECT_FALSE(out[0].params.is_value_exist("privacy_groups"));
}

TEST_F(GuiResultCompletions, ChatContactsArePostedOnlyOnSuccessWithTheChatWhenKnown)
{
    auto write = [](core::coll_helper& _c) { _c.set_value_as_string("cursor", "next"); };
    EXPECT_TRUE(posted([&] { gr::make_chat_contacts_result(weak(), "c@chat.hollis", 4, write)(2); }).empty());

    auto out = posted([&] { gr::make_chat_contacts_result(weak(), "c@chat.hollis", 4, write)(0); });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_STREQ(out[0].params.get_value_as_string("aimid"), "c@chat.hollis");

    // the request's own "aimid" stays as it wrote it when the captured chat id is empty
    auto own = [](core::coll_helper& _c) { _c.set_value_as_string("aimid", "from-request"); };
    out = posted([&] { gr::make_chat_contacts_result(weak(), "", 4, own)(0); });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_STREQ(out[0].params.get_value_as_string("aimid"), "from-request");
}

TEST_F(GuiResultCompletions, MessagesClearOnlyForANonZeroReport)
{
    EXPECT_TRUE(posted([this] { gr::make_messages_clear(weak(), "bob")(0); }).empty());
    auto out = posted([this] { gr::make_messages_clear(weak(), "bob")(1); });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].params.get_value_as_bool("result"));
    EXPECT_STREQ(out[0].params.get_value_as_string("contact"), "bob");
}

TEST_F(GuiResultCompletions, DelUpToPostsThenCompletesTheCallerOnce)
{
    std::vector<int32_t> done;
    auto out = posted(
        [&]
        {
            auto completion = gr::make_del_up_to(weak(), "bob", 42, [&](int32_t _r) { done.push_back(_r); });
            completion(7);
            completion(8);
        });
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].params.get_value_as_int64("id"), 42);
    EXPECT_EQ(done, (std::vector<int32_t>{7}));
}

TEST_F(GuiResultCompletions, MailboxCollectionsGoOutByKind)
{
    struct case_t
    {
        int32_t kind;
        const char* name;
    };
    const case_t cases[] = {{0, "mailboxes/status"}, {1, "mailboxes/new"}, {2, nullptr}};
    for (const auto& c : cases)
    {
        auto out = posted(
            [&]
            {
                core::coll_helper coll(core::g_core->create_collection(), true);
                coll.set_value_as_string("email", "a@b");
                gr::make_mailbox_post(weak())(coll, c.kind);
            });
        if (!c.name)
        {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].name, c.name);
        EXPECT_STREQ(out[0].params.get_value_as_string("email"), "a@b");
    }
}

TEST_F(GuiResultCompletions, StickerFilesArePostedWhenPresentElseTheDownloadLoopRuns)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const auto file = folder / "sticker.png";
    std::ofstream(file) << "png";

    auto out = posted([&] { gr::make_sticker_result(weak(), 9, 4, [](core::coll_helper& _c) { _c.set_value_as_int("sticker_id", 3); })(file); });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].seq, 9);
    EXPECT_STREQ(out[0].params.get_value_as_string("path/xlarge"), file.u8string().c_str());
    EXPECT_EQ(out[0].params.get_value_as_int("sticker_id"), 3);
    EXPECT_EQ(out[0].params.get_value_as_int("error"), 0);

    out = posted([&] { gr::make_set_icon_big(weak(), 11)(folder / "missing.png"); });
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(session_->calls, (std::vector<std::string>{"sticker loop"}));

    out = posted([&] { gr::make_set_icon_big(weak(), 11)(file); });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].params.get_value_as_int("set_id"), 11);
}

TEST_F(GuiResultCompletions, HistoryFallbackAnswersForbiddenAndAlwaysDownloadsHoles)
{
    testing_support::log_capture log;
    auto out = posted([this] { gr::make_history_fallback(weak(), "bob", 6)(45); });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "archive/messages/get/result");
    EXPECT_EQ(out[0].params.get_value_as_int("error"), 45);

    out = posted([this] { gr::make_history_fallback(weak(), "bob", 6)(2); });
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(session_->calls, (std::vector<std::string>{"holes bob -1", "holes bob -1"}));
    EXPECT_TRUE(log.contains("start download_holes for bob"));
}

TEST_F(GuiResultCompletions, NothingIsPostedOnceTheSessionHasGone)
{
    auto error = gr::make_error_result(weak(), "update_profile/result", 1);
    auto holes = gr::make_history_fallback(weak(), "bob", 6);
    session_.reset();
    EXPECT_TRUE(posted([&] {
                    error(0);
                    holes(45);
                }).empty());

    // progress reports do not depend on the session
    auto out = posted([] { gr::make_download_progress("https://files/x", 2)(100, 40, 0); });
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].params.get_value_as_int64("file_size"), 100);
    EXPECT_EQ(out[0].params.get_value_as_int64("bytes_transfer"), 40);
}
