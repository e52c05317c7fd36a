#include <gtest/gtest.h>

#include "core/connections/wim/log_markers.h"

TEST(log_markers_test, session_ids_are_masked_whatever_their_shape)
{
    struct case_t
    {
        const char* in;
        const char* out;
    };
    const case_t cases[] = {
        {"GET /aim/endSession?f=json&aimsid=001.1234567890.SID42:me@corp.org&x=1",
         "GET /aim/endSession?f=json&aimsid=001.****************:me@corp.org&x=1"},
        {"aimsid=001.123.SID%3Ame%40corp.org", "aimsid=001.*******%3Ame%40corp.org"},
        {R"({"aimsid": "001.123.SID:me", "a": 1})", R"({"aimsid": "001.*******:me", "a": 1})"},
        // without the login or without the dots the whole value is secret
        {"aimsid=001.123.SID&x=1", "aimsid=001.*******&x=1"},
        {"aimsid=SESSION&x=1", "aimsid=*******&x=1"},
        {"aimsid=:me&x=1", "aimsid=:**&x=1"},
        {"aimsid=&x=1", "aimsid=&x=1"},
        {"no session here", "no session here"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::wim::log_markers::mask_session_ids(c.in), c.out) << c.in;
}
