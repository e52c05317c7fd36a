#include <gtest/gtest.h>

#include "core/connections/wim/packets/get_miniapp.h"
#include "core/connections/wim/packets/start_webapp_session.h"
#include "request_family_fixture.h"

namespace
{
    using namespace core::wim;
    using wim_testing::session_params;

    class miniapp_requests_test : public family_testing::request_family_test
    {
    };
} // namespace

TEST_F(miniapp_requests_test, a_webapp_session_needs_a_text_session_id)
{
    struct case_t
    {
        QByteArray answer;
        int32_t result;
        const char* aimsid;
    };
    const case_t cases[] = {
        {ok(R"({"aimsid": "001.55.66:app"})"), 0, "001.55.66:app"},
        {ok(), 0, ""},
        {ok(R"({"aimsid": 12345})"), 15, ""},
        {status(40300), 10000, ""},
        {status(40001), 50, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answer.constData());
        auto request = std::make_shared<start_webapp_session>(session_params(), "tasks-app");
        const auto e = run(*request, c.answer);
        EXPECT_EQ(e.result, c.result);
        EXPECT_EQ(request->get_aimsid(), c.aimsid);
        EXPECT_TRUE(e.received.path.endsWith("/rapi/webapp/session/start"));
        EXPECT_EQ(e.params(), R"({"miniAppId":"tasks-app"})");
        EXPECT_EQ(e.masked(R"({"results":{"aimsid":"001.55.66:app"}})").find("66"), std::string::npos);
    }
}

TEST_F(miniapp_requests_test, a_miniapp_needs_an_address_unless_it_is_native)
{
    struct case_t
    {
        QByteArray answer;
        int32_t result;
        const char* url;
        const char* name;
        const char* config;
    };
    const case_t cases[] = {
        {ok(R"({"url": "https://app/", "name": "App", "config": {"b": 1, "a": [true, null]}})"), 0, "https://app/", "App",
         R"({"b":1,"a":[true,null]})"},
        {ok(R"({"type": "native", "name": "X"})"), 0, "", "X", ""},
        {ok(R"({"type": "Native"})"), 5, "", "", ""},
        {ok(R"({"url": 5, "name": "N", "config": "text"})"), 5, "", "N", R"("text")"},
        {status(40300), 45, "", "", ""},
        {status(40001), 45, "", "", ""},
        {status(40401), 41, "", "", ""},
    };
    set_versions(86, 86);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answer.constData());
        auto request = std::make_shared<get_miniapp>(session_params(), "app1");
        const auto e = run(*request, c.answer);
        EXPECT_EQ(e.result, c.result);
        EXPECT_EQ(request->get_url(), c.url);
        EXPECT_EQ(request->get_name(), c.name);
        EXPECT_EQ(request->get_config(), c.config);
        EXPECT_EQ(request->get_id(), "app1");
        EXPECT_EQ(e.params(), R"({"miniAppId":"app1"})");
    }
    set_versions(85, 85);
    EXPECT_FALSE(get_miniapp(session_params(), "app1").is_api_version_supported());
}
