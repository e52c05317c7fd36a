#include <gtest/gtest.h>

#include "core/connections/wim/friendly_map.h"

namespace
{
    using core::wim::friendly_map;

    constexpr int32_t friendly_answer = friendly_map::source_answer;
    constexpr int32_t history = friendly_map::source_history;
    constexpr int32_t changed = friendly_map::mode_changed;
    constexpr int32_t fill_empty = friendly_map::mode_fill_empty;
} // namespace

TEST(friendly_map_test, an_empty_update_leaves_an_entry_but_reports_nothing)
{
    friendly_map map;
    EXPECT_FALSE(map.get("a").has_value());
    EXPECT_EQ(map.get_nick("a"), "");

    EXPECT_TRUE(map.update("a", "", "", std::nullopt, history, changed).empty());
    const auto entry = map.get("a");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->friendly, "");
    EXPECT_EQ(entry->source, 0);
    EXPECT_EQ(map.get_nick("a"), "");
}

TEST(friendly_map_test, the_answer_source_sticks_even_without_a_change)
{
    friendly_map map;
    ASSERT_EQ(map.update("a", "Ann", "ann", true, history, changed).size(), 1u);
    EXPECT_TRUE(map.update("a", "Ann", "ann", true, friendly_answer, changed).empty());
    EXPECT_EQ(map.get("a")->source, 1);

    // A later history update does not take the source back.
    const auto updates = map.update("a", "Anna", "ann", std::nullopt, history, changed);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].source, 1);
    EXPECT_EQ(updates[0].friendly, "Anna");
    EXPECT_EQ(updates[0].official, std::optional<bool>(true));
}

TEST(friendly_map_test, the_official_mark_counts_only_when_given)
{
    friendly_map map;
    map.update("a", "Ann", "ann", true, friendly_answer, changed);
    EXPECT_TRUE(map.update("a", "Ann", "ann", std::nullopt, friendly_answer, changed).empty());
    EXPECT_EQ(map.get("a")->official, std::optional<bool>(true));

    const auto flipped = map.update("a", "Ann", "ann", false, friendly_answer, changed);
    ASSERT_EQ(flipped.size(), 1u);
    EXPECT_EQ(flipped[0].official, std::optional<bool>(false));

    map.update("b", "Bob", "bob", std::nullopt, friendly_answer, changed);
    const auto first_mark = map.update("b", "Bob", "bob", false, friendly_answer, changed);
    ASSERT_EQ(first_mark.size(), 1u);
    EXPECT_EQ(first_mark[0].contact, "b");
    EXPECT_EQ(first_mark[0].official, std::optional<bool>(false));
}

TEST(friendly_map_test, fill_mode_only_fills_an_empty_name)
{
    friendly_map map;
    ASSERT_EQ(map.update("a", "Ann", "ann", std::nullopt, history, fill_empty).size(), 1u);
    EXPECT_TRUE(map.update("a", "Other", "other", std::nullopt, history, fill_empty).empty());
    EXPECT_EQ(map.get("a")->friendly, "Ann");

    // A stored empty name keeps the entry open to the next fill.
    map.update("b", "", "bee", std::nullopt, history, fill_empty);
    const auto again = map.update("b", "", "bee", std::nullopt, history, fill_empty);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].nick, "bee");

    // Any other mode stores nothing.
    EXPECT_TRUE(map.update("c", "Cy", "cy", std::nullopt, history, 7).empty());
    EXPECT_EQ(map.get("c")->friendly, "");
}

TEST(friendly_map_test, persons_are_updated_in_id_order_and_unchanged_ones_are_left_out)
{
    friendly_map map;
    map.update("b", "Bob", "bob", std::nullopt, friendly_answer, changed);

    auto persons = std::make_shared<std::map<std::string, core::archive::person>>();
    (*persons)["c"] = {"Cy", "cy", std::nullopt};
    (*persons)["a"] = {"Ann", "ann", true};
    (*persons)["b"] = {"Bob", "bob", std::nullopt};

    const auto updates = map.update_persons(persons, friendly_answer, changed);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].contact, "a");
    EXPECT_EQ(updates[0].official, std::optional<bool>(true));
    EXPECT_EQ(updates[1].contact, "c");
    EXPECT_EQ(map.get_nick("c"), "cy");

    EXPECT_TRUE(map.update_persons(nullptr, friendly_answer, changed).empty());
}
