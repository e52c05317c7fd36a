#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/archive/contact_archive.h"
#include "core/archive/history_file_reader.h"
#include "core/archive/local_history.h"
#include "core/archive/message_header.h"
#include "core/archive/messages_data.h"
#include "core/tools/binary_stream.h"
#include "storage_test_support.h"

namespace history_file_reader_testing
{
    namespace fs = std::filesystem;
    using core::archive::history_block_max_size;
    using core::archive::read_history_file_block;

    constexpr int64_t mib = 1048576;

    // The reader's state for one call and what it should leave.
    struct reader_case
    {
        const char* name;
        int64_t file_size; // -1: no file
        int64_t offset;
        int64_t budget;
        bool read;
        int64_t offset_after; // -2: file size - 4 MiB
        int64_t tail_after;
        int64_t copied_from; // where in the file the copied bytes start
        int64_t copied;
    };

    // A buffer as the session makes it: 4 MiB of zeros.
    core::tools::binary_stream search_buffer()
    {
        core::tools::binary_stream buffer;
        buffer.resize(uint64_t(history_block_max_size));
        return buffer;
    }

    // Writes _records as a chat's data file through the archive storage and returns its plain content.
    std::string write_records(const fs::path& _file, const std::vector<std::string>& _records)
    {
        fs::create_directories(_file.parent_path());
        core::archive::storage file(_file);
        EXPECT_TRUE(file.open(storage_testing::appending, core::archive::encryption_mode::master_key_if_enabled, std::string(), true));
        std::string plain;
        for (const auto& record : _records)
        {
            core::tools::binary_stream data;
            data.write(record);
            int64_t offset = -1;
            EXPECT_TRUE(file.write_data_block(data, offset).success);
            plain += storage_testing::framed(record);
        }
        file.close();
        return plain;
    }

    class history_file_reader_test : public ::testing::TestWithParam<bool>
    {
    protected:
        void SetUp() override
        {
            if (GetParam())
                encryption_.emplace(true);
        }

        fs::path root() const { return fs::path(dir_.path().toStdString()) / "archive"; }

        testing_support::temp_data_dir dir_;
        std::optional<storage_testing::dispatcher_scope> encryption_;
    };
} // namespace history_file_reader_testing

using namespace history_file_reader_testing;

INSTANTIATE_TEST_SUITE_P(plain_and_encrypted, history_file_reader_test, ::testing::Bool());

TEST(history_file_reader, a_window_is_copied_from_the_start_or_from_4_mib_before_the_end)
{
    const std::vector<reader_case> cases{
        {"part of a small file", 1000, 0, 600, true, 0, 1, 0, 600},
        {"a small file whole", 1000, 0, history_block_max_size, true, -1, 1, 0, 1000},
        {"the rest of a small file", 1000, 600, history_block_max_size, true, -1, 1, 600, 400},
        {"exactly 4 MiB", 4 * mib, 0, history_block_max_size, true, -1, 1, 0, 4 * mib},
        {"a large file: its last 4 MiB", 10 * mib, 0, mib, true, -2, 0, 6 * mib, mib},
        {"no budget left", 1000, 0, 0, false, -1, 0, 0, 0},
        {"an empty file", 0, 0, 600, false, -1, 0, 0, 0},
        {"no file", -1, 0, 600, false, -1, 0, 0, 0},
    };
    testing_support::temp_data_dir dir;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto file = fs::path(dir.path().toStdString()) / "_db6";
        fs::remove(file);
        const auto bytes = storage_testing::content(size_t(std::max<int64_t>(c.file_size, 0)));
        if (c.file_size >= 0)
            storage_testing::write_file(file, bytes);

        auto buffer = search_buffer();
        int64_t offset = c.offset;
        int64_t budget = c.budget;
        int64_t written = 0;
        int64_t tail = 0;
        EXPECT_EQ(read_history_file_block(file, buffer, offset, budget, written, tail), c.read);
        EXPECT_EQ(offset, c.offset_after == -2 ? c.file_size - history_block_max_size : c.offset_after);
        EXPECT_EQ(tail, c.tail_after);
        EXPECT_EQ(written, c.copied);
        EXPECT_EQ(budget, c.budget - c.copied);
        if (c.copied > 0)
            EXPECT_EQ(std::memcmp(buffer.get_data(), bytes.data() + c.copied_from, size_t(c.copied)), 0);
    }
}

TEST(history_file_reader, never_writes_past_the_buffer)
{
    testing_support::temp_data_dir dir;
    const auto file = fs::path(dir.path().toStdString()) / "_db6";
    storage_testing::write_file(file, storage_testing::content(1000));
    core::tools::binary_stream small;
    small.resize(100);
    int64_t offset = 0;
    int64_t budget = 1000;
    int64_t written = 0;
    int64_t tail = 0;
    EXPECT_FALSE(read_history_file_block(file, small, offset, budget, written, tail));
    EXPECT_EQ(std::make_tuple(budget, written), std::make_tuple(int64_t(1000), int64_t(0)));
}

TEST(history_file_reader, a_placeholder_keeps_the_entry_ids_and_its_deleted_mark)
{
    core::archive::message_header header;
    header.set_id(42);
    header.set_prev_id(41);
    header.set_flags(0x20);
    const auto message = core::archive::make_placeholder_message(header);
    EXPECT_EQ(message->get_msgid(), 42);
    EXPECT_EQ(message->get_prev_msgid(), 41);
    EXPECT_TRUE(message->is_deleted());
    EXPECT_EQ(message->get_text(), "Invalid message data. Will be updated soon");
}

TEST_P(history_file_reader_test, reads_resume_where_they_stopped_and_count_plain_bytes)
{
    // five records of 900,000 bytes: a little over 4 MiB of plain content
    std::vector<std::string> records;
    for (int i = 0; i < 5; ++i)
        records.push_back(storage_testing::content(900000 + size_t(i)));
    const std::string contact = "bob@x";
    const auto file = core::archive::contact_archive::chat_folder(root(), contact) / core::archive::contact_archive::get_db_filename();
    const auto plain = write_records(file, records);
    ASSERT_GT(int64_t(plain.size()), history_block_max_size);
    if (GetParam())
        ASSERT_NE(storage_testing::read_file(file).substr(0, 8), plain.substr(0, 8));

    core::archive::local_history history(root());
    int64_t position = 0;
    int64_t mark = 0;
    std::string read;
    // a budget of one MiB per call, as when other chats share the buffer
    for (int calls = 0; position >= 0 && calls < 10; ++calls)
    {
        auto buffer = search_buffer();
        int64_t budget = mib;
        int64_t offset = 0;
        ASSERT_TRUE(history.get_history_block(contact, buffer, position, budget, offset, mark));
        read.append(buffer.get_data(), size_t(offset));
    }
    EXPECT_EQ(position, -1);
    EXPECT_EQ(mark, 1);
    ASSERT_EQ(int64_t(read.size()), history_block_max_size);
    EXPECT_TRUE(read == plain.substr(plain.size() - size_t(history_block_max_size))) << "the last 4 MiB, once each";
}
