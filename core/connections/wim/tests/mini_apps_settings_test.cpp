#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/connections/wim/mini_apps_settings.h"
#include "tests/support/log_capture.h"

namespace
{
    using core::wim::mini_apps_settings;

    mini_apps_settings loaded()
    {
        mini_apps_settings s;
        EXPECT_EQ(s.unserialize_from_text(R"({"inc_id": 3, "policy_id": "p", "miniapps": [1]})"), 0);
        return s;
    }

    TEST(mini_apps_settings_test, ReadsAPolicy)
    {
        testing_support::log_capture log;
        mini_apps_settings s;
        EXPECT_FALSE(s.is_loaded());
        ASSERT_EQ(s.unserialize_from_text(R"({"inc_id": 7, "policy_id": "x", "miniapps": [], "extra": true})"), 0);
        EXPECT_EQ(s.miniapps(), "[]");
        EXPECT_EQ(s.policy_id(), "x");
        EXPECT_EQ(s.inc_id(), 7);
        EXPECT_TRUE(s.is_loaded());
        EXPECT_TRUE(s.need_save());
        EXPECT_TRUE(log.contains("[GROUP POLICY]: Unserialized policy with INC ID: 7 POLICY ID: x"));

        ASSERT_EQ(s.unserialize_from_text(R"({"inc_id": -2, "policy_id": "y", "miniapps": {"b": [1, [2, {"c": null}]], "a": "z"}})"), 0);
        EXPECT_EQ(s.miniapps(), R"({"b":[1,[2,{"c":null}]],"a":"z"})") << "compact, member order kept";
        EXPECT_EQ(s.inc_id(), -2);
    }

    TEST(mini_apps_settings_test, WrongFormsLeaveTheRecordAlone)
    {
        const char* wrong[] = {
            R"({"inc_id": "7", "policy_id": "q", "miniapps": []})",
            R"({"inc_id": 7.0, "policy_id": "q", "miniapps": []})",
            R"({"inc_id": 9223372036854775808, "policy_id": "q", "miniapps": []})",
            R"({"inc_id": true, "policy_id": "q", "miniapps": []})",
            R"({"policy_id": "q", "miniapps": []})",
            R"({"inc_id": 9, "policy_id": 1, "miniapps": []})",
            R"({"inc_id": 9, "policy_id": "q"})",
            R"([{"inc_id": 9, "policy_id": "q", "miniapps": []}])",
            R"({"inc_id": 9, )",
        };
        for (const char* text : wrong)
        {
            auto s = loaded();
            s.set_need_save(false);
            EXPECT_EQ(s.unserialize_from_text(text), 15) << text;
            EXPECT_EQ(s.inc_id(), 3) << text;
            EXPECT_EQ(s.policy_id(), "p");
            EXPECT_EQ(s.miniapps(), "[1]");
            EXPECT_FALSE(s.need_save());
        }
    }

    TEST(mini_apps_settings_test, VersionComparisonClearAndWrite)
    {
        auto s = loaded();
        EXPECT_TRUE(s.is_newer("q", 4));
        EXPECT_FALSE(s.is_newer("p", 100)) << "same policy id never counts as newer";
        EXPECT_FALSE(s.is_newer("q", 3));

        // increments past 32 bits are ordinary numbers
        mini_apps_settings big;
        ASSERT_EQ(big.unserialize_from_text(R"({"inc_id": 4294967296, "policy_id": "b", "miniapps": []})"), 0);
        EXPECT_EQ(big.inc_id(), 4294967296);
        EXPECT_TRUE(big.is_newer("c", 4294967297));
        EXPECT_FALSE(big.is_newer("c", 5));

        rapidjson::Document doc(rapidjson::kObjectType);
        s.serialize(doc, doc.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        EXPECT_STREQ(buffer.GetString(), R"({"miniapps":[1]})");

        mini_apps_settings copy;
        rapidjson::Document back;
        back.Parse(R"({"inc_id": 3, "policy_id": "p"})");
        back.AddMember("miniapps", rapidjson::Value(doc["miniapps"], back.GetAllocator()), back.GetAllocator());
        EXPECT_EQ(copy.unserialize(back), 0);
        EXPECT_EQ(copy.miniapps(), s.miniapps());

        s.clear();
        EXPECT_FALSE(s.is_loaded());
        EXPECT_FALSE(s.need_save());
        EXPECT_EQ(s.inc_id(), 0);
        EXPECT_TRUE(s.policy_id().empty());
        EXPECT_TRUE(s.miniapps().empty());
    }
} // namespace
