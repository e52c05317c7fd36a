#include <gtest/gtest.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/voip_rating_popup_config.h"
#include "core/tools/record_helpers.h"
#include "tests/support/json_text.h"

using core::wim::voip_rating_popup_config;
using testing_support::parse_json;

namespace
{
    constexpr int32_t never = 2147483647;

    void expect_start_values(const voip_rating_popup_config& _c)
    {
        EXPECT_FALSE(_c.show_rate_window);
        EXPECT_EQ(_c.show_on_call_dur_min_secs, never);
        EXPECT_TRUE(_c.show_on_call_number.empty());
        EXPECT_TRUE(_c.second_popup_stars.empty());
        EXPECT_TRUE(_c.categories.empty());
        EXPECT_TRUE(_c.survey_id.empty());
    }

    const char* full_config = R"({"show_voip_rating":true,
        "voip_rating":{"show_on_call":[1,5],"second_popup_stars":[1,2],"show_on_duration":30,"survey_id":"s1"},
        "problemGroups":[{"audio":["echo","mute","nope"]},{"video":["frozen"],"other":["x"]}],
        "translates":{"reason":{"echo":"Echo","mute":"Muted","frozen":"Frozen"},"title":"Survey","rate_title":"Rate"}})";
} // namespace

TEST(VoipRatingPopupConfig, DefaultsAndWhatStopsTheReader)
{
    const char* stopping[] = {"{}", R"({"show_voip_rating":1,"voip_rating":{"show_on_duration":5}})",
                              R"({"show_voip_rating":false,"voip_rating":{"show_on_duration":5}})"};
    for (const char* json : stopping)
    {
        voip_rating_popup_config c;
        c.unserialize(parse_json(json));
        SCOPED_TRACE(json);
        expect_start_values(c);
    }

    // without "translates" the rating values stay but there are no categories or titles
    voip_rating_popup_config c;
    c.unserialize(parse_json(R"({"show_voip_rating":true,"voip_rating":{"show_on_duration":5,"survey_id":"s"},
        "problemGroups":[{"a":["r"]}]})"));
    EXPECT_TRUE(c.show_rate_window);
    EXPECT_EQ(c.show_on_call_dur_min_secs, 5);
    EXPECT_EQ(c.survey_id, "s");
    EXPECT_TRUE(c.categories.empty());
    EXPECT_TRUE(c.survey_title.empty());
}

TEST(VoipRatingPopupConfig, ReadsCategoriesInOrderAndWritesTheGuiForm)
{
    voip_rating_popup_config c;
    c.unserialize(parse_json(full_config));
    EXPECT_EQ(c.show_on_call_number, (std::vector<int32_t>{1, 5}));
    ASSERT_EQ(c.categories.size(), 3u);
    EXPECT_EQ(c.categories[0].category_id, "audio");
    ASSERT_EQ(c.categories[0].reasons.size(), 2u); // "nope" has no text
    EXPECT_EQ(c.categories[0].reasons[1].display_string, "Muted");
    EXPECT_EQ(c.categories[1].category_id, "video");
    EXPECT_EQ(c.categories[2].category_id, "other");
    EXPECT_TRUE(c.categories[2].reasons.empty());

    core::coll_helper coll(new core::collection(), true);
    c.serialize(coll);
    EXPECT_TRUE(coll.get_value_as_bool("show_rate_window"));
    EXPECT_EQ(std::string(coll.get_value_as_string("rate_title")), "Rate");
    EXPECT_EQ(coll.get_value_as_int("show_on_call_dur_min_secs"), 30);
    EXPECT_EQ(core::tools::records::get_int_array(coll, "second_popup_stars"), (std::vector<int32_t>{1, 2}));
    const auto categories = core::tools::records::get_collection_array(coll, "categories");
    ASSERT_EQ(categories.size(), 3u);
    const auto reasons = core::tools::records::get_collection_array(categories[0], "reasons");
    ASSERT_EQ(reasons.size(), 2u);
    EXPECT_EQ(std::string(reasons[0].get_value_as_string("reason_id")), "echo");
    EXPECT_TRUE(categories[2].is_value_exist("reasons"));
    EXPECT_EQ(std::string(coll.get_value_as_string("survey_title")), "Survey");

    core::coll_helper empty(new core::collection(), true);
    voip_rating_popup_config().serialize(empty);
    EXPECT_FALSE(empty.is_value_exist("rate_title"));
    EXPECT_FALSE(empty.is_value_exist("survey_id"));
    EXPECT_EQ(empty.get_value_as_int("show_on_call_dur_min_secs"), never);
}

TEST(VoipRatingPopupConfig, ResetKeepsOnlyTheTwoTitles)
{
    voip_rating_popup_config c;
    c.unserialize(parse_json(full_config));
    c.reset();
    expect_start_values(c);
    EXPECT_EQ(c.rate_title, "Rate");
    EXPECT_EQ(c.survey_title, "Survey");
}
