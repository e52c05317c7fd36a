#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/folder_info.h"
#include "core/connections/wim/subscriptions/subscription_type.h"
#include "core/connections/wim/user_agreements.h"

namespace
{
    rapidjson::Document parse(const char* _json)
    {
        rapidjson::Document doc;
        doc.Parse(_json);
        EXPECT_FALSE(doc.HasParseError()) << _json;
        return doc;
    }
} // namespace

TEST(subscription_type_test, wire_names)
{
    using namespace core::wim::subscriptions;
    const struct
    {
        int32_t value;
        const char* name;
    } cases[] = {
        {0, ""},
        {1, "antivirus"},
        {2, "status"},
        {3, "callRoomInfo"},
        {4, "threadUpdate"},
        {5, "task"},
        {6, "unreadTasksCount"},
        {7, "unreadEmailsCount"},
        {8, "cloudFileStatus"},
        {9, "userState"},
        {10, "miniAppsSettings"},
        {11, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(subscription_type_name(static_cast<subscription_type>(c.value)), c.name) << c.value;

    const auto& defaults = default_subscription_types();
    EXPECT_EQ(defaults, std::vector<subscription_type>{subscription_type::status});
    EXPECT_EQ(&default_subscription_types(), &defaults);
}

TEST(folder_info_test, json_both_ways)
{
    const struct
    {
        const char* json;
        int32_t result;
        int32_t id;
        int32_t version;
        const char* title;
    } cases[] = {
        {R"({"id": 4, "contentVersion": 9, "type": "custom", "title": "Work"})", 0, 4, 9, "Work"},
        {R"({"contentVersion": 9, "title": "Work"})", -1, -1, -1, ""},
        {R"({"id": "4", "title": "Work"})", -1, -1, -1, ""},
        {R"({"id": 4, "contentVersion": "9", "title": 1})", 0, 4, -1, ""},
        {R"([{"id": 4}])", -1, -1, -1, ""},
    };
    for (const auto& c : cases)
    {
        core::wim::folder_info folder;
        EXPECT_EQ(folder.unserialize(parse(c.json)), c.result) << c.json;
        EXPECT_EQ(folder.id, c.id) << c.json;
        EXPECT_EQ(folder.content_version, c.version) << c.json;
        EXPECT_EQ(folder.title, c.title) << c.json;
    }

    core::wim::folder_info folder;
    folder.unserialize(parse(R"({"id": 4, "type": "custom", "title": "Work"})"));
    rapidjson::Document doc(rapidjson::kObjectType);
    folder.serialize(doc, doc.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    EXPECT_STREQ(buffer.GetString(), R"({"id":4,"contentVersion":-1,"type":"custom","title":"Work"})");
}

TEST(user_agreements_test, reads_known_kinds_and_writes_the_gui_array)
{
    core::wim::user_agreements agreements;
    agreements.unserialize(parse(R"(["gdpr_pp", "other", 0, "gdpr_pp"])"));
    ASSERT_EQ(agreements.kinds().size(), 2u);

    core::coll_helper coll(new core::collection(), true);
    agreements.serialize(coll);
    const auto array = coll.get_value_as_array("userAgreement");
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->size(), 2);
    EXPECT_EQ(array->get_at(0)->get_as_int(), 0);
    EXPECT_EQ(array->get_at(1)->get_as_int(), 0);

    core::wim::user_agreements none;
    none.unserialize(parse(R"({"gdpr_pp": 1})"));
    EXPECT_TRUE(none.empty());
    core::coll_helper empty(new core::collection(), true);
    none.serialize(empty);
    ASSERT_NE(empty.get_value_as_array("userAgreement"), nullptr);
    EXPECT_EQ(empty.get_value_as_array("userAgreement")->size(), 0);

    core::wim::user_agreements one;
    one.unserialize(parse(R"(["gdpr_pp"])"));
    EXPECT_NE(one, agreements);
    one.unserialize(parse(R"(["gdpr_pp"])"));
    EXPECT_EQ(one, agreements);
}
