#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/connections/wim/caches/permit_info.h"
#include "tests/support/json_text.h"

namespace
{
    using core::wim::permit_info;
    using testing_support::parse_json;
    using ids = std::set<std::string>;

    ids listed(const permit_info& _info)
    {
        return ids(_info.get_ignore_list().begin(), _info.get_ignore_list().end());
    }

    constexpr auto old_person = R"({"ignores":[],"persons":[{"sn":"old","friendly":"Old"}]})";
} // namespace

TEST(permit_info_test, both_lists_feed_one_set_and_the_persons_are_replaced)
{
    struct parse_case
    {
        const char* json;
        int32_t result;
        ids list;
        ids persons;
    };
    const parse_case cases[] = {
        {R"({"blocks":["a","b"]})", 0, {"a", "b"}, {}},
        {R"({"ignores":[],"persons":[{"sn":"p","friendly":"P"}]})", 0, {}, {"p"}},
        {R"({"ignores":["a",7,"c"],"blocks":["a",null],"persons":[{"sn":"a","friendly":"A"}]})", 0, {"a", "c"}, {"a"}},
        {R"({"ignores":"a","blocks":["b"]})", 0, {"b"}, {}},
        {R"({})", 5, {}, {"old"}},
        {R"({"ignores":{},"blocks":"b","persons":[{"sn":"p","friendly":"P"}]})", 5, {}, {"old"}},
        {R"([["a"]])", 5, {}, {"old"}},
    };
    for (const auto& c : cases)
    {
        permit_info info;
        ASSERT_EQ(info.parse_response(parse_json(old_person)), 0);
        const auto persons = info.persons;

        EXPECT_EQ(info.parse_response(parse_json(c.json)), c.result) << c.json;
        EXPECT_EQ(listed(info), c.list) << c.json;
        EXPECT_EQ(info.persons, persons) << "the same map object is filled";
        ids named;
        for (const auto& [id, person] : *info.persons)
            named.insert(id);
        EXPECT_EQ(named, c.persons) << c.json;
    }
}

TEST(permit_info_test, a_second_parse_adds_to_the_list)
{
    permit_info info;
    EXPECT_TRUE(info.persons && info.persons->empty());
    ASSERT_EQ(info.parse_response(parse_json(R"({"ignores":["a"]})")), 0);
    ASSERT_EQ(info.parse_response(parse_json(R"({"blocks":["b"]})")), 0);
    EXPECT_EQ(listed(info), (ids{"a", "b"}));
}
