#include <gtest/gtest.h>

#include "core/connections/wim/packets/get_poll.h"
#include "core/connections/wim/packets/revoke_vote.h"
#include "core/connections/wim/packets/stop_poll.h"
#include "core/connections/wim/packets/vote_in_poll.h"
#include "request_family_fixture.h"

namespace
{
    using namespace core::wim;
    using wim_testing::session_params;

    class poll_requests_test : public family_testing::request_family_test
    {
    };

    constexpr const char* poll_results_text = R"({"id": "other", "type": "anon", "myAnswerId": "a1", "closed": 1, "canStop": "yes",
        "answers": [{"answerId": "a1", "text": "Tea", "votes": 3}, {"answerId": "a2", "text": "Coffee"}, 5]})";
} // namespace

TEST_F(poll_requests_test, each_request_sends_the_poll_and_reads_what_it_should)
{
    struct case_t
    {
        std::shared_ptr<wim_packet> packet;
        const char* path;
        const char* params;
    };
    const case_t cases[] = {
        {std::make_shared<get_poll>(session_params(), "p1"), "/rapi/poll/get", R"({"id":"p1","subscribe":true})"},
        {std::make_shared<vote_in_poll>(session_params(), "p1", "a2"), "/rapi/poll/vote", R"({"id":"p1","answerId":"a2"})"},
        {std::make_shared<revoke_vote>(session_params(), "p1"), "/rapi/poll/revoke", R"({"id":"p1"})"},
        {std::make_shared<stop_poll>(session_params(), "p1"), "/rapi/poll/stop", R"({"id":"p1"})"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        const auto e = run(*c.packet, ok(poll_results_text));
        EXPECT_EQ(e.result, 0);
        EXPECT_TRUE(e.received.path.endsWith(c.path)) << e.received.path.toStdString();
        EXPECT_EQ(e.params(), c.params);
    }

    const auto& got = std::static_pointer_cast<get_poll>(cases[0].packet)->get_result();
    EXPECT_EQ(got.id, "p1") << "the poll asked for, whatever the answer says";
    EXPECT_EQ(got.my_answer_id, "a1");
    EXPECT_TRUE(got.closed);
    EXPECT_FALSE(got.can_stop);
    ASSERT_EQ(got.answers.size(), 3u);
    EXPECT_EQ(got.answers[0].votes, 3);
    EXPECT_EQ(got.answers[1].votes, 0);
    EXPECT_EQ(got.answers[2].text, "");

    const auto& voted = std::static_pointer_cast<vote_in_poll>(cases[1].packet)->get_result();
    EXPECT_EQ(voted.id, "p1");
    EXPECT_EQ(voted.my_answer_id, "a2") << "the answer chosen, whatever the answer says";
}

TEST_F(poll_requests_test, refusals_and_empty_answers_leave_the_poll_empty)
{
    auto refused = std::make_shared<vote_in_poll>(session_params(), "p1", "a2");
    EXPECT_EQ(run(*refused, status(40401)).result, 41);
    EXPECT_EQ(refused->get_result().id, "");

    auto no_results = std::make_shared<get_poll>(session_params(), "p1");
    EXPECT_EQ(run(*no_results, ok()).result, 0);
    EXPECT_EQ(no_results->get_result().id, "");
}

TEST_F(poll_requests_test, answer_texts_are_masked_in_the_poll_log_unless_full_logging_is_on)
{
    const std::string answer = R"({"results":{"answers":[{"text":"my secret choice"}]}})";
    auto masked = std::make_shared<get_poll>(session_params(), "p1");
    EXPECT_EQ(run(*masked, ok()).masked(answer).find("secret"), std::string::npos);

    auto params = session_params();
    params.full_log = true;
    auto full = std::make_shared<get_poll>(params, "p1");
    EXPECT_NE(run(*full, ok()).masked(answer).find("my secret choice"), std::string::npos);
}
