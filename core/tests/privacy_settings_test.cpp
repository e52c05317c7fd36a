#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/privacy_settings.h"
#include "libquorix/src/quorix.h"

namespace
{
    using core::privacy_access_right;
    using core::privacy_settings;

    std::string body_of(const privacy_settings& _settings)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        _settings.serialize(doc, doc.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        return buffer.GetString();
    }

    privacy_settings read_answer(const char* _json)
    {
        rapidjson::Document doc;
        doc.Parse(_json);
        EXPECT_FALSE(doc.HasParseError()) << _json;
        privacy_settings settings;
        settings.unserialize(doc);
        return settings;
    }

    const core::privacy_group& group(const privacy_settings& _s, std::string_view _name)
    {
        for (const auto& g : _s.groups())
        {
            if (g.get_name() == _name)
                return g;
        }
        ADD_FAILURE() << "no group " << _name;
        static const core::privacy_group none("");
        return none;
    }

    class privacy_settings_test : public ::testing::Test
    {
    protected:
        void TearDown() override { quorixlib::testing::clear_values(); }
    };
} // namespace

TEST_F(privacy_settings_test, a_last_seen_change_sends_only_that_group)
{
    privacy_settings s;
    s.set_access_value("lastseen", privacy_access_right::my_contacts);
    EXPECT_EQ(body_of(s), R"({"lastseen":{"allowTo":"myContacts"}})");
    EXPECT_FALSE(s.empty());
}

TEST_F(privacy_settings_test, body_writes_set_groups_in_list_order_and_never_the_block_list)
{
    const struct
    {
        std::vector<std::pair<const char*, int32_t>> values;
        const char* body;
    } cases[] = {
        {{}, "{}"},
        {{{"groups", 3}, {"calls", 1}}, R"({"calls":{"allowTo":"everybody"},"groups":{"allowTo":"nobody"}})"},
        {{{"calls", 9}}, R"({"calls":{"allowTo":""}})"},
        {{{"LastSeen", 2}, {"unknown", 1}}, "{}"},
        {{{"calls", 2}, {"calls", 0}}, "{}"},
    };
    for (const auto& c : cases)
    {
        privacy_settings s;
        for (const auto& [name, value] : c.values)
            s.set_access_value(name, static_cast<privacy_access_right>(value));
        EXPECT_EQ(body_of(s), c.body);
    }
}

TEST_F(privacy_settings_test, reads_the_answer_by_exact_group_names)
{
    const auto s = read_answer(R"({
        "lastseen": {"allowTo": "contacts"},
        "calls": {"allowTo": "myContacts", "inviteBlacklistSize": 5},
        "groups": {"allowTo": "nobody", "inviteBlacklistSize": 12},
        "LastSeen": {"allowTo": "nobody"},
        "smsNotify": {"allowTo": "everybody"},
        "other": 1
    })");
    EXPECT_EQ(group(s, "lastseen").get_access(), privacy_access_right::not_set) << "unknown string";
    EXPECT_EQ(group(s, "calls").get_access(), privacy_access_right::my_contacts);
    EXPECT_EQ(group(s, "calls").get_blacklist_size(), 0) << "calls has no block list";
    EXPECT_EQ(group(s, "groups").get_access(), privacy_access_right::nobody);
    EXPECT_EQ(group(s, "groups").get_blacklist_size(), 12);
    EXPECT_EQ(s.groups().size(), 3u) << "smsNotify stays out while its feature is off";
}

TEST_F(privacy_settings_test, odd_members_keep_what_the_group_had)
{
    const struct
    {
        const char* groups_value;
        privacy_access_right access;
        int32_t size;
    } cases[] = {
        {R"({"allowTo": 3, "inviteBlacklistSize": "7"})", privacy_access_right::not_set, 0},
        {R"("nobody")", privacy_access_right::not_set, 0},
        {R"({"inviteBlacklistSize": 4294967296})", privacy_access_right::not_set, 0},
        {R"({"inviteBlacklistSize": -3, "allowTo": "everybody"})", privacy_access_right::everybody, -3},
    };
    for (const auto& c : cases)
    {
        const std::string json = std::string(R"({"groups": )") + c.groups_value + "}";
        const auto s = read_answer(json.c_str());
        EXPECT_EQ(group(s, "groups").get_access(), c.access) << json;
        EXPECT_EQ(group(s, "groups").get_blacklist_size(), c.size) << json;
    }
}

TEST_F(privacy_settings_test, gui_form_lists_the_set_groups)
{
    auto s = read_answer(R"({"groups": {"allowTo": "nobody", "inviteBlacklistSize": 12}, "lastseen": {"allowTo": "contacts"}})");
    s.set_access_value("calls", privacy_access_right::everybody);

    core::coll_helper coll(new core::collection(), true);
    s.serialize(coll);
    const auto array = coll.get_value_as_array("privacy_groups");
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->size(), 2);
    const core::coll_helper calls(array->get_at(0)->get_as_collection(), false);
    EXPECT_STREQ(calls.get_value_as_string("name"), "calls");
    EXPECT_EQ(calls.get_value_as_int("allowTo"), 1);
    EXPECT_EQ(calls.get_value_as_int("blacklistSize"), 0);
    const core::coll_helper groups(array->get_at(1)->get_as_collection(), false);
    EXPECT_STREQ(groups.get_value_as_string("name"), "groups");
    EXPECT_EQ(groups.get_value_as_int("allowTo"), 3);
    EXPECT_EQ(groups.get_value_as_int("blacklistSize"), 12);

    core::coll_helper empty(new core::collection(), true);
    privacy_settings().serialize(empty);
    ASSERT_NE(empty.get_value_as_array("privacy_groups"), nullptr);
    EXPECT_EQ(empty.get_value_as_array("privacy_groups")->size(), 0);
}

TEST_F(privacy_settings_test, sms_notify_follows_the_feature_when_the_list_is_built)
{
    ASSERT_TRUE(quorixlib::testing::set_values(R"({"show_sms_notify_setting": true})"));
    privacy_settings with_sms;
    quorixlib::testing::clear_values();

    ASSERT_EQ(with_sms.groups().size(), 4u);
    EXPECT_EQ(with_sms.groups().back().get_name(), "smsNotify");
    with_sms.set_access_value("smsNotify", privacy_access_right::nobody);
    EXPECT_EQ(body_of(with_sms), R"({"smsNotify":{"allowTo":"nobody"}})");

    privacy_settings without;
    without.set_access_value("smsNotify", privacy_access_right::nobody);
    EXPECT_EQ(body_of(without), "{}");
    EXPECT_TRUE(without.empty());
}
