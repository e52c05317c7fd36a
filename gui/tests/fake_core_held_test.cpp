// The fake core's held answers: requests wait for their answers until the test releases them, in
// whatever order it likes.
#include <gtest/gtest.h>

#include <QTemporaryFile>

#include "core/tests/test_gui_connector.h"
#include "tests/gui_support/fake_core.h"

namespace
{
    class FakeCoreHeld : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            gui_ = new core_testing::test_gui_connector();
            core_ = new testing_support::fake_core();
            core_->link(gui_, {});
        }

        void TearDown() override
        {
            core_->unlink();
            core_->release();
            gui_->release();
        }

        void request(const char* _name, int64_t _seq) { core_->receive_message(_name, _seq, nullptr); }

        // (seq, "page") of every answer the GUI got so far, in order.
        std::vector<std::pair<int64_t, std::string>> answers()
        {
            core_->wait_posted();
            std::vector<std::pair<int64_t, std::string>> out;
            for (const auto& m : gui_->messages())
                out.emplace_back(m.seq, m.params.get() && m.params.is_value_exist("page") ? m.params.get_value_as_string("page") : "");
            return out;
        }

        static std::vector<int64_t> seqs(const std::vector<testing_support::fake_core::message>& _messages)
        {
            std::vector<int64_t> out;
            for (const auto& m : _messages)
                out.push_back(m.seq);
            return out;
        }

        core_testing::test_gui_connector* gui_ = nullptr;
        testing_support::fake_core* core_ = nullptr;
    };
} // namespace

TEST_F(FakeCoreHeld, answersWaitAndGoOutInTheOrderReleased)
{
    core_->add_auto_answer("archive/messages/get", "archive/messages/get/result", {{"page", "auto"}});
    core_->add_auto_answer("sessions/get", "sessions/get/result", {{"page", "now"}});
    core_->hold_answers("archive/messages/get");

    request("archive/messages/get", 1);
    request("archive/messages/get", 2);
    request("sessions/get", 3);
    request("archive/messages/get", 4);
    ASSERT_TRUE(core_->wait_held(3));
    EXPECT_EQ(seqs(core_->held()), (std::vector<int64_t>{1, 2, 4}));
    EXPECT_EQ(answers(), (std::vector<std::pair<int64_t, std::string>>{{3, "now"}})) << "other requests are answered at once";
    EXPECT_EQ(seqs(core_->received("archive/messages/get")), (std::vector<int64_t>{1, 2, 4})) << "held requests are still recorded";

    EXPECT_TRUE(core_->answer_held(4, "archive/messages/get/result", {{"page", "four"}}));
    EXPECT_TRUE(core_->release_held(1));
    EXPECT_FALSE(core_->release_held(1)) << "an answer goes out once";
    EXPECT_FALSE(core_->answer_held(3, "x", {})) << "a request that was not held";
    EXPECT_EQ(seqs(core_->held()), (std::vector<int64_t>{2}));
    EXPECT_TRUE(core_->release_held(2));
    EXPECT_EQ(answers(), (std::vector<std::pair<int64_t, std::string>>{{3, "now"}, {4, "four"}, {1, "auto"}, {2, "auto"}}));
    EXPECT_TRUE(core_->held().empty());
}

TEST_F(FakeCoreHeld, aRequestWithoutAutoAnswersIsHeldUntilAnswered)
{
    core_->hold_answers("archive/messages/get");
    request("archive/messages/get", 7);
    ASSERT_TRUE(core_->wait_held(1));
    EXPECT_EQ(core_->release_all_held(), 1u);
    EXPECT_TRUE(answers().empty()) << "nothing to say: released without an answer";
    EXPECT_FALSE(core_->wait_held(1, std::chrono::milliseconds(0)));
}

TEST_F(FakeCoreHeld, aScriptNamesTheHeldRequestsAndReleaseAllGoesOldestFirst)
{
    QTemporaryFile script;
    ASSERT_TRUE(script.open());
    script.write(R"({"hold": ["a"], "auto_answers": [{"request": "a", "answer": "a/result", "data": {"page": "x"}}]})");
    script.flush();
    ASSERT_TRUE(core_->load_script(script.fileName()));
    for (int64_t seq : {5, 6, 7})
        request("a", seq);
    EXPECT_EQ(core_->release_all_held(), 3u);
    EXPECT_EQ(core_->release_all_held(), 0u);
    EXPECT_EQ(answers(), (std::vector<std::pair<int64_t, std::string>>{{5, "x"}, {6, "x"}, {7, "x"}}));
}
