#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/archive/coded_term.h"
#include "core/archive/messages_data.h"
#include "core/archive/thread_parent_topic.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/search/search_data.h"
#include "core/search/search_dialog_results.h"

namespace local_search_records_testing
{
    core::archive::history_message_sptr search_record_message(int64_t _id)
    {
        auto m = std::make_shared<core::archive::history_message>();
        m->set_msgid(_id);
        m->set_time(1000);
        m->set_text("text " + std::to_string(_id));
        return m;
    }

    core::archive::history_block search_record_messages(const std::vector<int64_t>& _ids)
    {
        core::archive::history_block block;
        for (const auto id : _ids)
            block.push_back(search_record_message(id));
        return block;
    }

    std::vector<int64_t> search_pending_ids(const core::search::search_data& _data)
    {
        std::vector<int64_t> ids;
        for (const auto& p : _data.pending)
            ids.push_back(p.message->get_msgid());
        return ids;
    }
} // namespace local_search_records_testing

using namespace local_search_records_testing;

TEST(local_search_records, the_kept_matches_are_the_newest_by_id)
{
    // the index is full with ids 101..200, of which 101..150 were passed on already
    const auto fill = [](core::search::search_data& _data)
    {
        for (int64_t id = 101; id <= 150; ++id)
            _data.result_index[id] = -1;
        for (int64_t id = 151; id <= 200; ++id)
        {
            _data.pending.push_back({"ann@x", search_record_message(id)});
            _data.result_index[id] = int64_t(_data.pending.size()) - 1;
        }
    };

    struct
    {
        const char* name;
        std::vector<int64_t> incoming;
        int64_t smallest_after;
        size_t pending_after;
    } const cases[] = {
        {"older than every kept id", {5, 100}, 101, 50},
        {"already kept", {150, 180}, 101, 50},
        {"newer, evicting a passed-on id", {201}, 102, 51},
        {"newer twice", {300, 201}, 103, 52},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        core::search::search_data data;
        fill(data);
        data.merge("bob@x", search_record_messages(c.incoming));
        EXPECT_EQ(data.result_index.size(), core::search::search_results_limit);
        EXPECT_EQ(data.result_index.begin()->first, c.smallest_after);
        EXPECT_EQ(data.id_bound(), c.smallest_after);
        EXPECT_EQ(data.pending.size(), c.pending_after);
    }

    // a newer id takes the pending slot of the evicted one when that was not passed on yet
    core::search::search_data data;
    std::vector<int64_t> ids;
    for (int64_t id = 1; id <= 100; ++id)
        ids.push_back(id);
    data.merge("ann@x", search_record_messages(ids));
    EXPECT_EQ(data.pending.size(), 100u);
    data.merge("bob@x", search_record_messages({500}));
    EXPECT_EQ(data.pending.size(), 100u);
    EXPECT_EQ(search_pending_ids(data).front(), 500);
    EXPECT_EQ(data.pending.front().contact, "bob@x");
    EXPECT_EQ(data.result_index.count(1), 0u);
    EXPECT_EQ(data.result_index.at(500), 0);

    core::search::search_data small;
    small.merge("ann@x", search_record_messages({3, 1, 3}));
    EXPECT_EQ(search_pending_ids(small), (std::vector<int64_t>{3, 1}));
    EXPECT_EQ(small.id_bound(), -1) << "no bound before the limit is reached";
}

TEST(local_search_records, blocks_are_taken_from_the_back_of_the_queue)
{
    core::search::search_data data;
    for (const auto* contact : {"a", "b", "c"})
        data.add_item(contact);
    const auto block = data.take_block(2);
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(std::get<0>(block[0]), "c");
    EXPECT_EQ(std::get<0>(block[1]), "b");
    EXPECT_EQ(*std::get<1>(block[0]), 0);
    EXPECT_EQ(*std::get<2>(block[0]), 0);
    EXPECT_EQ(data.take_block(100).size(), 1u);
    EXPECT_TRUE(data.take_block(100).empty());
}

TEST(local_search_records, the_term_is_lower_case_code_points_with_their_prefix_table)
{
    const auto term = core::archive::make_coded_term("AbAB");
    EXPECT_EQ(term.text, "abab");
    EXPECT_EQ(term.symbols, (std::vector<uint32_t>{'a', 'b', 'a', 'b'}));
    EXPECT_EQ(term.prefix, (std::vector<int32_t>{0, 0, 1, 2}));

    const auto cyrillic = core::archive::make_coded_term("ПрИ");
    EXPECT_EQ(cyrillic.text, "при");
    EXPECT_EQ(cyrillic.symbols, (std::vector<uint32_t>{0x43F, 0x440, 0x438}));

    struct
    {
        const char* keyword;
        const char* text;
        bool found;
    } const cases[] = {
        {"Hello", "say HELLO", true},  {"hello", "sAy HeLlO!", true}, {"ПРИВЕТ", "ну привет", true},
        {"привет", "НУ ПРИВЕТ", true}, {"aab", "aaab", true},         {"hello", "help", false},
        {"ß", "STRASSE", false},       {"straße", "Straße", true},    {"x", "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.keyword) + " in " + c.text);
        const auto pattern = core::archive::make_search_pattern(core::archive::make_coded_term(c.keyword));
        const std::string text = c.text;
        EXPECT_EQ(core::archive::find_pattern(text.data(), text.size(), pattern) != -1, c.found);
    }
}

TEST(local_search_records, results_carry_only_the_keys_they_have)
{
    core::coll_helper coll(new core::collection(), true);
    core::search::search_dialog_results empty;
    empty.serialize(coll, 0);
    EXPECT_EQ(coll.get_value_as_int("total_count"), -1);
    EXPECT_FALSE(coll.is_value_exist("messages"));
    EXPECT_FALSE(coll.is_value_exist("monthly_histogram"));
    EXPECT_FALSE(coll.is_value_exist("cursor_next"));

    core::search::search_dialog_results results;
    results.histogram = {{"2024-05", 3}, {"", 1}};
    results.cursor_next = "next";
    results.total_count = 7;
    results.messages.push_back({search_record_message(5), nullptr, {"text"}, "ann@x", -1, "ignored without a count"});
    results.messages.push_back({search_record_message(6), std::make_shared<core::archive::thread_parent_topic>(), {"x"}, "", 2, "c2"});
    // nothing to mark, or nothing to show
    results.messages.push_back({search_record_message(7), nullptr, {}, "ann@x", 1, "c3"});
    results.messages.push_back({nullptr, nullptr, {"text"}, "ann@x", 1, "c4"});
    core::coll_helper full(new core::collection(), true);
    results.serialize(full, 60);
    EXPECT_EQ(std::string(full.get_value_as_string("cursor_next")), "next");
    EXPECT_EQ(full.get_value_as_int("total_count"), 7);

    auto* months = full.get_value_as_array("monthly_histogram");
    ASSERT_TRUE(months);
    ASSERT_EQ(months->size(), 2);
    core::coll_helper second_month(months->get_at(1)->get_as_collection(), false);
    EXPECT_FALSE(second_month.is_value_exist("month"));
    EXPECT_EQ(second_month.get_value_as_int("count"), 1);

    auto* messages = full.get_value_as_array("messages");
    ASSERT_TRUE(messages);
    ASSERT_EQ(messages->size(), 2);
    core::coll_helper local(messages->get_at(0)->get_as_collection(), false);
    EXPECT_EQ(std::string(local.get_value_as_string("contact")), "ann@x");
    EXPECT_FALSE(local.is_value_exist("contact_entry_count"));
    EXPECT_FALSE(local.is_value_exist("cursor"));
    EXPECT_FALSE(local.is_value_exist("parentTopic"));
    EXPECT_EQ(local.get_value_as_array("highlights")->size(), 1);
    core::coll_helper message(local.get_value_as_collection("message"), false);
    EXPECT_EQ(message.get_value_as_int64("id"), 5);
    EXPECT_EQ(message.get_value_as_int("time"), 1060);

    core::coll_helper server(messages->get_at(1)->get_as_collection(), false);
    EXPECT_FALSE(server.is_value_exist("contact"));
    EXPECT_EQ(server.get_value_as_int("contact_entry_count"), 2);
    EXPECT_EQ(std::string(server.get_value_as_string("cursor")), "c2");
    EXPECT_TRUE(server.is_value_exist("parentTopic"));
    EXPECT_TRUE(server.is_value_exist("highlights"));
}
