#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/connections/wim/active_dialogs.h"
#include "tests/support/json_text.h"

namespace
{
    using core::wim::active_dialog;
    using core::wim::active_dialogs;
    using testing_support::parse_json;
    using testing_support::to_json;

    std::vector<std::string> dialog_ids(const active_dialogs& _dialogs)
    {
        std::vector<std::string> result;
        _dialogs.enumerate([&result](const active_dialog& _d) { result.insert(result.begin(), _d.get_aimid()); });
        return result;
    }

    active_dialogs make(std::initializer_list<const char*> _oldest_first)
    {
        active_dialogs dialogs;
        for (const auto id : _oldest_first)
            dialogs.update(active_dialog(id));
        dialogs.set_changed(false);
        return dialogs;
    }
} // namespace

TEST(active_dialogs_test, update_moves_to_front_without_duplicates)
{
    auto dialogs = make({"c", "b", "a"});
    ASSERT_EQ(dialog_ids(dialogs), (std::vector<std::string>{"a", "b", "c"}));

    dialogs.update(active_dialog("b"));
    EXPECT_TRUE(dialogs.is_changed());
    EXPECT_EQ(dialog_ids(dialogs), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(dialogs.size(), 3u);
}

TEST(active_dialogs_test, enumerate_runs_least_recent_first)
{
    const auto dialogs = make({"C", "B", "A"});
    std::vector<std::string> seen;
    dialogs.enumerate([&seen](const active_dialog& _d) { seen.push_back(_d.get_aimid()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"C", "B", "A"}));
}

TEST(active_dialogs_test, remove)
{
    auto dialogs = make({"b", "a"});
    dialogs.remove("x");
    EXPECT_FALSE(dialogs.is_changed()) << "removing an unknown id changes nothing";
    EXPECT_EQ(dialogs.size(), 2u);

    dialogs.remove("a");
    EXPECT_TRUE(dialogs.is_changed());
    EXPECT_FALSE(dialogs.contains("a"));
    EXPECT_TRUE(dialogs.contains("b"));
}

TEST(active_dialogs_test, json_round_trip)
{
    const auto dialogs = make({"2@chat.hollis", "", "1"});
    const auto text = to_json(dialogs);
    EXPECT_EQ(text, R"({"dialogs":[{"aimId":"1"},{"aimId":""},{"aimId":"2@chat.hollis"}]})");

    active_dialogs loaded;
    EXPECT_EQ(loaded.unserialize(parse_json(text)), 0);
    EXPECT_FALSE(loaded.is_changed());
    EXPECT_EQ(dialog_ids(loaded), dialog_ids(dialogs));
}

TEST(active_dialogs_test, unserialize_bad_input)
{
    const struct
    {
        const char* json;
        int32_t result;
        std::vector<std::string> ids;
    } cases[] = {
        {R"({})", -1, {}},
        {R"({"dialogs":{"aimId":"a"}})", -1, {}},
        {R"([1,2])", -1, {}},
        {R"({"dialogs":[{"aimId":"a"},{"aimId":5},7,{"other":"b"},{"aimId":"a"}]})", 0, {"a", "", "", "", "a"}},
    };
    for (const auto& c : cases)
    {
        active_dialogs dialogs;
        EXPECT_EQ(dialogs.unserialize(parse_json(c.json)), c.result) << c.json;
        EXPECT_EQ(dialog_ids(dialogs), c.ids) << c.json;
    }
}
