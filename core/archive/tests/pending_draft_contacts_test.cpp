#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/archive/pending_draft_contacts.h"
#include "core/archive/storage.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "tests/support/temp_dir.h"

namespace
{
    namespace fs = std::filesystem;
    using core::archive::pending_draft_contacts;

    class pending_draft_contacts_test : public ::testing::Test
    {
    protected:
        fs::path file() const { return fs::path(dir_.path().toStdString()) / "pending.drafts.db"; }

        // Writes the blocks of a file as an earlier run left it.
        void write_file(const std::vector<std::pair<std::string, int64_t>>& _entries, bool _damaged_tail = false) const
        {
            core::archive::storage store(file());
            core::archive::storage_options options;
            options.truncate = true;
            ASSERT_TRUE(store.open(options, core::archive::encryption_mode::master_key_if_enabled, std::string(), true));
            for (const auto& [contact, time] : _entries)
            {
                core::tools::tlvpack pack;
                pack.push_child(core::tools::tlv(1, contact));
                pack.push_child(core::tools::tlv(2, time));
                core::tools::binary_stream block;
                pack.serialize(block);
                int64_t offset = 0;
                ASSERT_TRUE(store.write_data_block(block, offset).success);
            }
            if (_damaged_tail)
            {
                // a record header whose length runs past the block
                core::tools::binary_stream block;
                block.write(std::string("\x01\x00\x00\x00\x40\x00\x00\x00", 8));
                int64_t offset = 0;
                ASSERT_TRUE(store.write_data_block(block, offset).success);
                core::tools::tlvpack pack;
                pack.push_child(core::tools::tlv(1, std::string("late")));
                pack.push_child(core::tools::tlv(2, int64_t(0)));
                core::tools::binary_stream after;
                pack.serialize(after);
                ASSERT_TRUE(store.write_data_block(after, offset).success);
            }
            store.close();
        }

        fs::file_time_type written() const { return fs::last_write_time(file()); }

        static std::string read_bytes(const fs::path& _path)
        {
            std::ifstream in(_path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }

        testing_support::temp_data_dir dir_;
    };
} // namespace

TEST_F(pending_draft_contacts_test, the_oldest_entry_of_the_last_run_comes_first)
{
    write_file({{"b", 5}, {"a", 3}, {"c", 3}, {"", 1}, {"neg", -1}});
    pending_draft_contacts store(file());
    EXPECT_EQ(store.get_next(), "a");

    // an older draft than the stored one changes nothing, not even the file
    const auto before = written();
    fs::last_write_time(file(), before - std::chrono::hours(1));
    store.remove("a", 2);
    EXPECT_EQ(store.get_next(), "a");
    EXPECT_EQ(written(), before - std::chrono::hours(1));

    store.remove("a", 3);
    EXPECT_EQ(store.get_next(), "c");
    store.remove("c", 3);
    EXPECT_EQ(store.get_next(), "b");
    store.remove("b", 9);
    EXPECT_EQ(store.get_next(), "");
}

TEST_F(pending_draft_contacts_test, added_entries_wait_for_the_next_start)
{
    {
        pending_draft_contacts store(file());
        EXPECT_EQ(store.get_next(), "");
        EXPECT_FALSE(fs::exists(file()));
        store.add("x", 10);
        store.add("x", 7);
        store.add("y", 20);
        EXPECT_EQ(store.get_next(), "") << "this run synchronises what it adds itself";
        EXPECT_TRUE(fs::exists(file()));
        // a sent draft older than the latest edit leaves it pending
        store.remove("x", 9);
    }
    // one block per entry: 1 the chat, 2 the time (8 bytes little-endian)
    const auto block = [](const std::string& _contact, char _time)
    {
        const std::string content = std::string("\x01\0\0\0", 4) + char(_contact.size()) + std::string(3, '\0') + _contact +
                                    std::string("\x02\0\0\0\x08\0\0\0", 8) + _time + std::string(7, '\0');
        const std::string n = char(content.size()) + std::string(3, '\0');
        return n + n + content + n + n;
    };
    const auto bytes = read_bytes(file());
    EXPECT_TRUE(bytes == block("x", 10) + block("y", 20) || bytes == block("y", 20) + block("x", 10));

    pending_draft_contacts restarted(file());
    EXPECT_EQ(restarted.get_next(), "x");
    restarted.remove("x", 10);
    EXPECT_EQ(restarted.get_next(), "y");
    restarted.remove("y", 20);

    pending_draft_contacts emptied(file());
    EXPECT_EQ(emptied.get_next(), "");
}

TEST_F(pending_draft_contacts_test, a_damaged_block_keeps_the_entries_before_it)
{
    write_file({{"b", 5}, {"a", 8}}, true);
    const auto damaged = read_bytes(file());
    pending_draft_contacts store(file());
    // the damaged file is kept aside, out of reach of the next save
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(read_bytes(fs::path(file()) += ".bad"), damaged);
    EXPECT_EQ(store.get_next(), "b");
    store.remove("b", 5);
    EXPECT_EQ(store.get_next(), "a");
    store.remove("a", 8);
    EXPECT_EQ(store.get_next(), "") << "nothing after the damaged block was read";
    EXPECT_TRUE(fs::exists(file())) << "the saves write a new file";
    EXPECT_EQ(read_bytes(fs::path(file()) += ".bad"), damaged);
}

TEST_F(pending_draft_contacts_test, a_file_that_does_not_decode_is_moved_aside)
{
    // an encrypted-looking file read while the archive is plain
    {
        std::ofstream out(file(), std::ios::binary);
        out << std::string(4112, '\x5a');
    }
    pending_draft_contacts store(file());
    EXPECT_EQ(store.get_next(), "");
    store.add("x", 1);
    EXPECT_EQ(read_bytes(fs::path(file()) += ".bad"), std::string(4112, '\x5a'));
}
