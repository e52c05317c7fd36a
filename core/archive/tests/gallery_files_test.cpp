#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/archive/gallery_storage.h"
#include "core/archive/storage.h"
#include "core/archive/tests/storage_test_support.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlvpack.h"
#include "tests/support/temp_dir.h"

using core::archive::gallery_item;
using core::archive::gallery_storage;

namespace gallery_files_testing
{
    class gallery_files_test : public ::testing::Test
    {
    protected:
        std::filesystem::path cache() const { return std::filesystem::path(dir_.file("_gc4").toStdString()); }
        std::filesystem::path state() const { return std::filesystem::path(dir_.file("_gs4").toStdString()); }

        // Items 1.._count, written through a gallery read from an answer and saved by a persistent one.
        void save_items(int _count)
        {
            std::string json = R"({"entries":[)";
            for (int i = 1; i <= _count; ++i)
                json += std::string(i > 1 ? "," : "") + R"({"id":{"mid":)" + std::to_string(i) + R"(,"seq":1},"type":"image","url":"u)" +
                        std::to_string(i) + R"(","time":-5})";
            json += "]}";
            rapidjson::Document doc;
            doc.Parse(json.c_str());
            gallery_storage persistent(cache(), state());
            persistent.read_entries(doc);
            ASSERT_TRUE(persistent.save_cache());
        }

        size_t record_count() const
        {
            core::archive::storage file(cache());
            EXPECT_TRUE(file.open({true, false}, core::archive::encryption_mode::master_key_if_enabled, std::string(), true));
            size_t records = 0;
            core::tools::binary_stream record;
            while (file.read_data_block(-1, record))
            {
                ++records;
                record.reset();
            }
            return records;
        }

        testing_support::temp_data_dir dir_;
    };
} // namespace gallery_files_testing

using namespace gallery_files_testing;

TEST_F(gallery_files_test, cache_records_hold_at_most_1000_items)
{
    for (const auto& [count, records] : std::vector<std::pair<int, size_t>>{{1000, 1}, {1001, 2}, {0, 0}})
    {
        save_items(count);
        EXPECT_EQ(record_count(), records) << count;
        gallery_storage loaded(cache(), state());
        EXPECT_TRUE(loaded.load_cache());
        ASSERT_EQ(loaded.items().size(), size_t(count));
        if (count > 0)
        {
            EXPECT_EQ(loaded.items().back().id, core::archive::gallery_entry_id(count, 1));
            EXPECT_EQ(loaded.items().back().url, "u" + std::to_string(count));
            EXPECT_EQ(loaded.items().back().time, -5);
            // 57 bytes, the url "u<number>" and the type "image" per item.
            uint64_t expected = 0;
            for (int i = 1; i <= count; ++i)
                expected += 57 + 1 + std::to_string(i).size() + 5;
            EXPECT_EQ(loaded.get_memory_usage(), expected);
        }
    }
}

TEST_F(gallery_files_test, item_and_state_packs_round_trip)
{
    gallery_item item;
    item.id = {7, 2};
    item.next_id = {9, 1};
    item.url = "https://files/x";
    item.caption = "a caption";
    item.type = "video";
    item.sender = "me@x";
    item.outgoing = true;
    item.time = 1700000000;
    item.action = "add";
    core::tools::binary_stream pack;
    item.serialize(pack);
    gallery_item read;
    ASSERT_TRUE(read.unserialize(pack));
    EXPECT_EQ(read.id, item.id);
    EXPECT_EQ(read.next_id, item.next_id);
    EXPECT_EQ(read.url, item.url);
    EXPECT_EQ(read.caption, item.caption);
    EXPECT_EQ(read.sender, item.sender);
    EXPECT_TRUE(read.outgoing);
    EXPECT_EQ(read.time, item.time);
    EXPECT_EQ(read.action, "");

    core::archive::gallery_state s;
    s.patch_version = "p5";
    s.last_entry_id = {100, 2};
    s.first_entry_id = {0, 0};
    s.images = 3;
    s.audio = 4;
    s.outdated = true;
    {
        gallery_storage writer(cache(), state());
        writer.set_state(s);
        ASSERT_TRUE(writer.save_state());
    }
    gallery_storage reader(cache(), state());
    reader.load();
    EXPECT_TRUE(reader.is_loaded());
    EXPECT_EQ(reader.state().patch_version, "p5");
    EXPECT_EQ(reader.state().last_entry_id, s.last_entry_id);
    EXPECT_TRUE(reader.state().first_entry_id.empty());
    EXPECT_EQ(reader.state().images, 3);
    EXPECT_EQ(reader.state().audio, 4);
    EXPECT_TRUE(reader.state().outdated);

    // A transient gallery has no files.
    gallery_storage transient;
    EXPECT_FALSE(transient.save_state());
    EXPECT_FALSE(transient.save_cache());
}

TEST_F(gallery_files_test, a_damaged_record_keeps_the_items_read_before_it)
{
    save_items(1001);
    storage_testing::write_file(cache(),
                                storage_testing::read_file(cache()) + storage_testing::framed(std::string("\x01\x00\x00\x00\x64\x00\x00\x00"
                                                                                                          "abcd",
                                                                                                          12)));
    gallery_storage loaded(cache(), state());
    EXPECT_FALSE(loaded.load_cache());
    EXPECT_EQ(loaded.items().size(), 1001u);
}
