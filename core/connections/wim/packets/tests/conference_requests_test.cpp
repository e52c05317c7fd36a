#include <gtest/gtest.h>

#include "core/connections/wim/packets/create_conference.h"
#include "core/connections/wim/packets/get_conference.h"
#include "core/connections/wim/packets/update_conference.h"
#include "request_family_fixture.h"

namespace
{
    using namespace core::wim;
    using wim_testing::session_params;

    class conference_requests_test : public family_testing::request_family_test
    {
    };

    conference_params sample_conference_settings()
    {
        conference_params settings;
        settings.name = "Weekly";
        settings.type = int32_t(conference_type::webinar);
        settings.members = {{"u1", 3}};
        settings.roles = {{2, 7u}};
        return settings;
    }
} // namespace

TEST_F(conference_requests_test, bodies_and_the_version_floor_of_the_second_form)
{
    set_versions(71, 71);
    const auto settings = sample_conference_settings();
    struct case_t
    {
        const char* what;
        std::shared_ptr<wim_packet> packet;
        const char* path;
        const char* params;
    };
    const case_t cases[] = {
        {"first form, webinar",
         std::make_shared<v1::create_conference>(session_params(), "Call", conference_type::webinar, std::vector<std::string>{"b", "a"},
                                                 true),
         "/api/v71/rapi/conference/create", R"({"name":"Call","type":"webinar","participants":["b","a"],"callParticipants":true})"},
        {"first form, nobody",
         std::make_shared<v1::create_conference>(session_params(), "Call", conference_type::equitable, std::vector<std::string>{}, false),
         "/api/v71/rapi/conference/create", R"({"name":"Call","type":"equitable","participants":[],"callParticipants":false})"},
        {"first form, unknown kind",
         std::make_shared<v1::create_conference>(session_params(), "", conference_type(7), std::vector<std::string>{}, false),
         "/api/v71/rapi/conference/create", R"({"name":"","type":"unknown","participants":[],"callParticipants":false})"},
        {"second form", std::make_shared<v2::create_conference>(session_params(), settings, true), "/api/v103/rapi/conference/create",
         R"({"pinRequired":true,"name":"Weekly","type":"webinar","members":{"u1":{"role":"creator"}},"roles":{"moderator":{"permissions":7}}})"},
        {"update without members", std::make_shared<v2::update_conference>(session_params(), "conf1", conference_params()),
         "/api/v103/rapi/conference/update", R"({"id":"conf1","name":"","type":"equitable","members":{},"roles":{}})"},
        {"get", std::make_shared<v2::get_conference>(session_params(), "conf1"), "/api/v103/rapi/conference/get", R"({"id":"conf1"})"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto e = run(*c.packet, ok());
        EXPECT_EQ(e.result, 0);
        EXPECT_TRUE(e.received.path.endsWith(c.path)) << e.received.path.toStdString();
        EXPECT_EQ(e.params(), c.params);
    }

    set_versions(110, 110);
    auto later = std::make_shared<v2::get_conference>(session_params(), "conf1");
    EXPECT_TRUE(run(*later, ok()).received.path.endsWith("/api/v110/rapi/conference/get"));
}

TEST_F(conference_requests_test, answers_need_a_link_and_an_id)
{
    auto first =
        std::make_shared<v1::create_conference>(session_params(), "c", conference_type::equitable, std::vector<std::string>{}, false);
    EXPECT_EQ(run(*first, ok(R"({"conferenceUrl": ""})")).result, 15);
    auto first_ok =
        std::make_shared<v1::create_conference>(session_params(), "c", conference_type::equitable, std::vector<std::string>{}, false);
    EXPECT_EQ(run(*first_ok, ok(R"({"conferenceUrl": "https://c/1", "expiresOn": 1700000000})")).result, 0);
    EXPECT_EQ(first_ok->get_conference_url(), "https://c/1");
    EXPECT_EQ(first_ok->get_expires_on(), 1700000000);

    auto second = std::make_shared<v2::create_conference>(session_params(), sample_conference_settings(), false);
    ASSERT_EQ(run(*second, ok(R"({"conferenceId": "id1", "conferenceUrl": "https://c/2", "expiresOn": 1.5e9, "conferencePin": "4321",
        "numericId": "77", "phoneNumber": "+100"})"))
                  .result,
              0);
    EXPECT_EQ(second->get_expires_on(), -1) << "a floating-point time is not taken";
    EXPECT_EQ(second->get_conference_pin(), "4321");
    EXPECT_EQ(second->get_phone_number(), "+100");
    auto second_without_id = std::make_shared<v2::create_conference>(session_params(), sample_conference_settings(), false);
    EXPECT_EQ(run(*second_without_id, ok(R"({"conferenceUrl": "https://c/2"})")).result, 15);

    auto get = std::make_shared<v2::get_conference>(session_params(), "conf1");
    EXPECT_EQ(run(*get, ok(R"({"conferenceUrl": "https://c/3"})")).result, 15);
    EXPECT_EQ(get->get_info().conference_url, "https://c/3") << "what was read before the failing step stays";

    auto full = std::make_shared<v2::get_conference>(session_params(), "conf1");
    ASSERT_EQ(run(*full, ok(R"({"conferenceUrl": "https://c/3", "conferenceId": "conf1", "creator": "u1", "conferenceName": "Weekly",
        "type": "webinar", "members": {"u1": {"role": "moderator"}}, "roles": {}})"))
                  .result,
              0);
    EXPECT_EQ(full->get_info().creator, "u1");
    EXPECT_EQ(full->get_info().params.name, "Weekly");
    ASSERT_EQ(full->get_info().params.members.size(), 1u);
    EXPECT_EQ(full->get_info().params.members[0].role, 2);

    EXPECT_EQ(std::make_shared<v2::get_conference>(session_params(), "c")->get_min_api_version(), 71);
}

TEST_F(conference_requests_test, the_conference_pin_is_masked_in_requests_and_answers)
{
    auto request = std::make_shared<v2::get_conference>(session_params(), "conf1");
    const auto e = run(*request, ok());
    const auto logged = e.masked(R"({"results":{"conferencePin":"98765","conferenceId":"conf1"}})");
    EXPECT_EQ(logged.find("98765"), std::string::npos) << logged;
    EXPECT_NE(logged.find("conf1"), std::string::npos);
}
