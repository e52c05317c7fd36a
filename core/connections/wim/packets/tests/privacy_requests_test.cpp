#include <gtest/gtest.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/packets/get_privacy_settings.h"
#include "core/connections/wim/packets/set_privacy_settings.h"
#include "request_family_fixture.h"

namespace
{
    using namespace core::wim;
    using core::privacy_access_right;
    using wim_testing::session_params;

    class privacy_requests_test : public family_testing::request_family_test
    {
    };

    privacy_access_right privacy_access_of(const core::privacy_settings& _settings, std::string_view _name)
    {
        for (const auto& group : _settings.groups())
        {
            if (group.get_name() == _name)
                return group.get_access();
        }
        return privacy_access_right::not_set;
    }
} // namespace

TEST_F(privacy_requests_test, reading_sends_no_params_and_takes_known_groups_only)
{
    ASSERT_TRUE(quorixlib::testing::set_values(
        R"({"one_domain_url":"api-domain.invalid","im-zstd-dict-request-enabled":false,"show_sms_notify_setting":false})"));
    auto request = std::make_shared<get_privacy_settings>(session_params());
    const auto e = run(*request, ok(R"({"lastseen": {"allowTo": "nobody"}, "groups": {"allowTo": "myContacts", "inviteBlacklistSize": 4},
        "calls": {"allowTo": "Nobody"}, "smsNotify": {"allowTo": "everybody"}, "other": {"allowTo": "everybody"}})"));
    ASSERT_EQ(e.result, 0);
    EXPECT_EQ(e.params(), "<none>");
    EXPECT_TRUE(e.received.path.endsWith("/rapi/getPrivacySettings"));

    const auto& settings = request->get_settings();
    EXPECT_EQ(privacy_access_of(settings, "lastseen"), privacy_access_right::nobody);
    EXPECT_EQ(privacy_access_of(settings, "groups"), privacy_access_right::my_contacts);
    EXPECT_EQ(privacy_access_of(settings, "calls"), privacy_access_right::not_set) << "texts compare byte for byte";
    EXPECT_EQ(settings.groups().size(), 3u) << "no smsNotify group while its feature is off";

    core::coll_helper coll(new core::collection(), true);
    settings.serialize(coll);
    const auto groups = coll.get_value_as_array("privacy_groups");
    ASSERT_EQ(groups->size(), 2);
    core::coll_helper groups_entry(groups->get_at(1)->get_as_collection(), false);
    EXPECT_EQ(groups_entry.get_value_as_string("name"), std::string("groups"));
    EXPECT_EQ(groups_entry.get_value_as_int("allowTo"), 2);
    EXPECT_EQ(groups_entry.get_value_as_int("blacklistSize"), 4);
}

TEST_F(privacy_requests_test, storing_sends_only_the_groups_that_are_set)
{
    struct case_t
    {
        std::vector<std::pair<const char*, privacy_access_right>> changes;
        const char* params;
    };
    const case_t cases[] = {
        {{{"calls", privacy_access_right::everybody}}, R"({"calls":{"allowTo":"everybody"}})"},
        {{{"groups", privacy_access_right::nobody},
          {"lastseen", privacy_access_right::my_contacts},
          {"unknown", privacy_access_right::nobody}},
         R"({"lastseen":{"allowTo":"myContacts"},"groups":{"allowTo":"nobody"}})"},
        {{}, "{}"},
    };
    for (const auto& c : cases)
    {
        core::privacy_settings settings;
        for (const auto& [name, access] : c.changes)
            settings.set_access_value(name, access);
        auto request = std::make_shared<set_privacy_settings>(session_params(), std::move(settings));
        const auto e = run(*request, ok());
        EXPECT_EQ(e.result, 0);
        EXPECT_TRUE(e.received.path.endsWith("/rapi/updatePrivacySettings"));
        EXPECT_EQ(e.params(), c.params);
    }
}
