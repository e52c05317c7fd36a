#include <gtest/gtest.h>

#include "core/connections/wim/packets/pin_message.h"
#include "core/connections/wim/packets/set_attention_attribute.h"
#include "request_family_fixture.h"

namespace
{
    using wim_testing::session_params;

    class pins_and_attention_test : public family_testing::request_family_test
    {
    };
} // namespace

TEST_F(pins_and_attention_test, a_pin_sends_the_chat_and_message_and_an_unpin_adds_the_switch)
{
    struct case_t
    {
        bool unpin;
        QByteArray answer;
        int32_t result;
        const char* params;
    };
    const case_t cases[] = {
        {false, ok(), 0, R"({"sn":"chat@x","msgId":7000000000123})"},
        {true, ok(R"({"anything": 1})"), 0, R"({"sn":"chat@x","msgId":7000000000123,"unpin":true})"},
        {false, status(40300), 45, R"({"sn":"chat@x","msgId":7000000000123})"},
    };
    for (const auto& c : cases)
    {
        auto pin = std::make_shared<core::wim::pin_message>(session_params(), "chat@x", 7000000000123, c.unpin);
        const auto e = run(*pin, c.answer);
        EXPECT_EQ(e.result, c.result);
        EXPECT_EQ(e.params(), c.params);
        EXPECT_EQ(e.received.path.endsWith("/rapi/pinMessage"), true) << e.received.path.toStdString();
        EXPECT_EQ(e.masked(e.received.body.toStdString()).find("0987654321"), std::string::npos);
    }
}

TEST_F(pins_and_attention_test, the_attention_mark_is_a_get_whose_answer_body_does_not_matter)
{
    struct case_t
    {
        bool value;
        int http;
        QByteArray body;
        int32_t result;
    };
    const case_t cases[] = {
        {false, 200, "this is not json", 0},
        {true, 200, R"({"response": {"statusCode": 500}})", 0},
        {true, 503, "", 39},
        {false, 404, "", 400},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.http);
        auto attention = std::make_shared<core::wim::set_attention_attribute>(session_params(), "chat@x", c.value);
        const auto e = run(*attention, c.body, c.http);
        EXPECT_EQ(e.result, c.result);
        EXPECT_EQ(e.received.method, "GET");
        EXPECT_TRUE(e.received.path.endsWith("/wim/recently/setAttentionAttribute")) << e.received.path.toStdString();
        EXPECT_TRUE(e.received.query.endsWith(c.value ? "&value=true" : "&value=false")) << e.received.query.toStdString();
        EXPECT_EQ(e.received.query_item("aimsid").toStdString(), session_params().aimsid);
        EXPECT_EQ(e.received.query_item("sn"), "chat@x");
        EXPECT_EQ(e.received.query_item("r").size(), 36);
        EXPECT_EQ(e.masked(e.url).find("0987654321"), std::string::npos) << e.masked(e.url);
    }
}
