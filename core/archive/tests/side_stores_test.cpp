#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/archive/mentions_storage.h"
#include "core/archive/messages_data.h"
#include "core/archive/scheduled_storage.h"
#include "core/archive/tests/storage_test_support.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using core::archive::history_block;
using core::archive::history_message;
using core::tools::binary_stream;

namespace side_stores_testing
{
    core::archive::history_message_sptr text_message(int64_t _id, std::string _text)
    {
        auto m = std::make_shared<history_message>();
        m->set_msgid(_id);
        m->set_text(std::move(_text));
        return m;
    }

    std::vector<int64_t> ids_of(const history_block& _block)
    {
        std::vector<int64_t> ids;
        for (const auto& m : _block)
            ids.push_back(m->get_msgid());
        return ids;
    }

    std::filesystem::path in(const testing_support::temp_data_dir& _dir, const char* _name)
    {
        return std::filesystem::path(_dir.file(_name).toStdString());
    }
} // namespace side_stores_testing

using namespace side_stores_testing;

TEST(mentions_storage, added_mentions_load_back_and_read_ones_are_erased)
{
    testing_support::temp_data_dir dir;
    const auto file = in(dir, "_mentions1");
    {
        core::archive::mentions_storage store(file);
        EXPECT_FALSE(store.load());
        EXPECT_FALSE(store.add(text_message(0, "no id")).success);
        EXPECT_TRUE(store.add(text_message(30, "c")).success);
        EXPECT_TRUE(store.add(text_message(10, "a")).success);
        EXPECT_TRUE(store.add(text_message(20, "b")).success);
        EXPECT_FALSE(store.add(text_message(20, "again")).success);
    }
    core::archive::mentions_storage store(file);
    ASSERT_TRUE(store.load());
    EXPECT_EQ(ids_of(store.get_all()), (std::vector<int64_t>{10, 20, 30}));
    EXPECT_EQ(store.get_all()[1]->get_text(), "b");
    EXPECT_EQ(store.first_id(), std::optional<int64_t>(10));

    store.erase_up_to(20);
    core::archive::mentions_storage reread(file);
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(ids_of(reread.get_all()), std::vector<int64_t>{30});

    // A damaged record ends the load as a failure; what was read first stays.
    auto bytes = storage_testing::read_file(file);
    storage_testing::write_file(file, bytes + storage_testing::framed("not a message pack"));
    core::archive::mentions_storage damaged(file);
    EXPECT_FALSE(damaged.load());
    EXPECT_EQ(ids_of(damaged.get_all()), std::vector<int64_t>{30});
    EXPECT_TRUE(damaged.save());
    core::archive::mentions_storage repaired(file);
    EXPECT_TRUE(repaired.load());
}

TEST(scheduled_state, round_trip_and_damaged_packs)
{
    testing_support::temp_data_dir dir;
    const auto file = in(dir, "_scheduled1");
    EXPECT_EQ(core::archive::load_scheduled_state(file).history_version, "0");

    core::archive::scheduled_state empty;
    empty.queued_messages_count = 2;
    binary_stream out;
    empty.serialize(out);
    core::tools::tlvpack pack;
    {
        auto copy = out;
        ASSERT_TRUE(pack.unserialize(copy));
    }
    std::vector<uint32_t> tags;
    for (auto item = pack.get_first(); item; item = pack.get_next())
        tags.push_back(item->get_type());
    EXPECT_EQ(tags, (std::vector<uint32_t>{1, 2, 4}));

    core::archive::scheduled_state full;
    full.history_version = "17";
    full.messages = {text_message(1, "one"), text_message(2, "two")};
    core::archive::save_scheduled_state(file, full);
    const auto read = core::archive::load_scheduled_state(file);
    EXPECT_EQ(read.history_version, "17");
    EXPECT_EQ(ids_of(read.messages), (std::vector<int64_t>{1, 2}));

    // Tag 4 says three while tag 3 holds records 0 and 2.
    core::tools::tlvpack broken;
    broken.push_child(core::tools::tlv(1, std::string("5")));
    broken.push_child(core::tools::tlv(2, uint32_t(3)));
    broken.push_child(core::tools::tlv(4, uint32_t(3)));
    core::tools::tlvpack list;
    for (const uint32_t index : {2u, 0u})
    {
        binary_stream m;
        text_message(index + 1, "m")->serialize(m);
        list.push_child(core::tools::tlv(index, m));
    }
    broken.push_child(core::tools::tlv(3, list));
    binary_stream broken_bytes;
    broken.serialize(broken_bytes);
    testing_support::log_capture log;
    core::archive::scheduled_state partial;
    partial.unserialize(broken_bytes);
    EXPECT_EQ(ids_of(partial.messages), std::vector<int64_t>{1});
    EXPECT_TRUE(log.contains("failed to get message 1"));
}

namespace side_stores_testing
{
    // The search text with its upper-case forms, one pair per character.
    core::archive::search_pattern pattern_of(const std::vector<std::pair<std::string, std::string>>& _chars)
    {
        return core::archive::search_pattern::make(_chars);
    }

    // The raw bytes of a data file holding _messages.
    std::string data_file_bytes(const testing_support::temp_data_dir& _dir, const history_block& _messages)
    {
        const auto file = in(_dir, "_db6");
        std::filesystem::remove(file);
        core::archive::messages_data data(file);
        EXPECT_TRUE(data.update(_messages).success);
        return storage_testing::read_file(file);
    }
} // namespace side_stores_testing

TEST(message_data_search, the_matcher_walks_characters_in_either_form)
{
    const auto pattern = pattern_of({{"п", "П"}, {"р", "Р"}, {"и", "И"}});
    const std::string text = "ааПрИвет";
    EXPECT_EQ(core::archive::find_pattern(text.data(), text.size(), pattern), 10);
    const std::string none = "прив";
    EXPECT_EQ(core::archive::find_pattern(none.data(), 2, pattern), -1);
    EXPECT_EQ(core::archive::find_pattern("", 0, pattern), -1);
    // The prefix table lets an overlapping start match: "aab" in "aaab".
    const auto overlap = pattern_of({{"a", "A"}, {"a", "A"}, {"b", "B"}});
    EXPECT_EQ(core::archive::find_pattern("aaab", 4, overlap), 4);
}

TEST(message_data_search, windows_find_the_last_record_of_each_message)
{
    testing_support::temp_data_dir dir;
    auto sticker = text_message(4, "hello sticker");
    sticker->set_sticker("ext:1:sticker:2");
    const auto bytes = data_file_bytes(dir, {text_message(1, "hello one"), text_message(2, "hello two"), text_message(3, "nothing"), sticker,
                                             text_message(2, "edited away"), text_message(5, "hello five")});
    binary_stream data;
    // Half a record of garbage before the chat's bytes: the window starts inside it.
    const std::string garbage("\x10\x00\x00\x00\x10\x00\x00\x00partial", 15);
    data.write(garbage);
    data.write(bytes);

    auto cursor = std::make_shared<int64_t>(0);
    auto empty_cursor = std::make_shared<int64_t>(0);
    std::unordered_map<std::string, history_block> results;
    const auto pattern = pattern_of({{"h", "H"}, {"e", "E"}, {"l", "L"}, {"l", "L"}, {"o", "O"}});
    core::archive::search_in_data({{"chat", 0}, {"empty", int64_t(data.available())}, {"", int64_t(data.available())}},
                                  {cursor, empty_cursor}, pattern, data, 1, results);
    EXPECT_EQ(ids_of(results["chat"]), std::vector<int64_t>{5});
    EXPECT_EQ(*cursor, int64_t(data.available()));
    EXPECT_EQ(*empty_cursor, -1);
}

TEST(message_data_search, encrypted_files_search_through_their_logical_bytes)
{
    testing_support::temp_data_dir dir;
    storage_testing::dispatcher_scope encryption(true);
    const auto raw = data_file_bytes(dir, {text_message(7, "secret hello")});
    EXPECT_EQ(raw.find("hello"), std::string::npos);

    core::archive::messages_data data(in(dir, "_db6"));
    binary_stream logical;
    ASSERT_TRUE(data.read_logical_bytes(logical));
    std::unordered_map<std::string, history_block> results;
    core::archive::search_in_data({{"chat", 0}, {"", int64_t(logical.available())}}, {std::make_shared<int64_t>(0)},
                                  pattern_of({{"h", "H"}, {"e", "E"}, {"l", "L"}}), logical, -1, results);
    EXPECT_EQ(ids_of(results["chat"]), std::vector<int64_t>{7});
}
