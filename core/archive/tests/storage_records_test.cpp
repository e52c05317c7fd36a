#include <cerrno>
#include <string>
#include <vector>

#include "storage_test_support.h"
#include "tests/support/log_capture.h"

using namespace storage_testing;
using core::archive::max_data_block_size;
using core::archive::storage_options;

namespace
{

    struct file_kind
    {
        const char* what;
        encryption_mode mode;
    };
    const file_kind plain_and_encrypted[] = {{"plain", encryption_mode::none}, {"encrypted", encryption_mode::master_key}};

    // One open per call, as the archive's owners use their files.
    std::vector<int64_t> append_records(const fs::path& _file, encryption_mode _mode, const std::vector<std::string>& _contents,
                                        const std::string& _key = {})
    {
        std::vector<int64_t> offsets;
        storage s(_file);
        EXPECT_TRUE(s.open(appending, _mode, _key, true));
        for (const auto& c : _contents)
        {
            binary_stream data = stream_of(c);
            int64_t offset = -1;
            const auto result = s.write_data_block(data, offset);
            EXPECT_TRUE(result.success);
            EXPECT_EQ(result.error_code, 0u);
            EXPECT_EQ(data.available(), 0u) << "the record's bytes are consumed";
            offsets.push_back(offset);
        }
        return offsets;
    }

    // The record at _offset, or "<none>" when it cannot be read.
    std::string record_at(storage& _s, int64_t _offset)
    {
        binary_stream out;
        if (!_s.read_data_block(_offset, out))
            return "<none>";
        return unread(out);
    }

    std::string concatenated(const std::vector<std::string>& _contents)
    {
        std::string plain;
        for (const auto& c : _contents)
            plain += framed(c);
        return plain;
    }

    class archive_storage_records : public archive_storage
    {
    protected:
        // The bytes a record file of these records holds in the given form.
        std::string file_bytes(encryption_mode _mode, const std::string& _plain) const
        {
            return _mode == encryption_mode::none ? _plain : block_file(_plain, master_key);
        }
    };
} // namespace

TEST_F(archive_storage_records, EncryptedBlockFileSizes)
{
    const struct
    {
        const char* what;
        std::vector<size_t> records; // each appended through its own open
        uint64_t file_size;
    } cases[] = {
        {"one 10-byte record", {10}, 32},
        {"a record that fills the first block", {4080}, 4112},
        {"one more byte starts a second block", {4080, 1}, 4144},
        {"a record across two blocks", {100, 4000}, 4112 + 48},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto file = path("sizes_idx");
        fs::remove(file);
        std::vector<std::string> contents;
        int64_t plain_size = 0;
        for (const size_t size : c.records)
        {
            contents.push_back(content(size));
            storage s(file);
            ASSERT_TRUE(s.open(appending, encryption_mode::master_key, {}, true));
            EXPECT_EQ(s.get_offset(), plain_size) << "an append open starts at the end of the data";
            binary_stream data = stream_of(contents.back());
            int64_t offset = -1;
            ASSERT_TRUE(s.write_data_block(data, offset).success);
            EXPECT_EQ(offset, plain_size);
            plain_size += int64_t(size + 16);
            EXPECT_EQ(s.get_offset(), plain_size);
        }
        EXPECT_EQ(fs::file_size(file), c.file_size);
        EXPECT_EQ(read_file(file), file_bytes(encryption_mode::master_key, concatenated(contents)));
    }
}

TEST_F(archive_storage_records, WholeFileCipherTextLength)
{
    for (const size_t n : {size_t(1), size_t(15), size_t(16), size_t(4079), size_t(4080), size_t(4096), size_t(10000)})
    {
        SCOPED_TRACE(n);
        const auto file = path("whole.stg");
        ASSERT_TRUE(storage::save_to_file(file, stream_of(content(n)), encryption_mode::master_key, {}));
        EXPECT_EQ(fs::file_size(file), 16 * (n / 16 + 1));
    }
}

TEST_F(archive_storage_records, RecordsReadBackInOrderAndByOffset)
{
    const std::vector<std::string> contents = {content(1),  content(100),  content(4000),           content(5000),
                                               content(17), content(9000), std::string("\0\0\0", 3)};
    for (const auto& kind : plain_and_encrypted)
    {
        SCOPED_TRACE(kind.what);
        const auto file = path(kind.what);
        const auto offsets = append_records(file, kind.mode, contents);
        int64_t expected_offset = 0;
        for (size_t i = 0; i < contents.size(); ++i)
        {
            EXPECT_EQ(offsets[i], expected_offset);
            expected_offset += int64_t(contents[i].size() + 16);
        }
        EXPECT_EQ(read_file(file), file_bytes(kind.mode, concatenated(contents)));

        storage s(file);
        ASSERT_TRUE(s.open(reading, kind.mode, {}, true));
        EXPECT_EQ(s.get_offset(), 0);
        for (size_t i = 0; i < contents.size(); ++i)
        {
            EXPECT_EQ(s.get_offset(), offsets[i]);
            EXPECT_EQ(record_at(s, -1), contents[i]) << i;
        }
        EXPECT_EQ(s.get_last_error(), 0);
        EXPECT_EQ(record_at(s, -1), "<none>");
        EXPECT_EQ(s.get_last_error(), 1) << "the end of the data";

        // Any order, by offset.
        for (size_t i = contents.size(); i-- > 0;)
            EXPECT_EQ(record_at(s, offsets[i]), contents[i]) << i;
        EXPECT_EQ(record_at(s, expected_offset), "<none>");
        EXPECT_EQ(s.get_last_error(), 1);
        s.close();
        EXPECT_EQ(s.get_offset(), 0) << "closed";

        storage fresh(file);
        ASSERT_TRUE(fresh.open(reading, kind.mode, {}, true));
        EXPECT_EQ(record_at(fresh, expected_offset + 1), "<none>");
        EXPECT_EQ(fresh.get_last_error(), 0) << "past the end is not the end of the data";
        EXPECT_EQ(record_at(fresh, offsets[1] + 1), "<none>") << "not a record's offset";
        EXPECT_EQ(fresh.get_last_error(), 0);
    }
}

TEST_F(archive_storage_records, EmptyAndOversizedRecordsAreRefused)
{
    for (const auto& kind : plain_and_encrypted)
    {
        SCOPED_TRACE(kind.what);
        const auto file = path(kind.what);

        storage closed(file);
        binary_stream some = stream_of("x");
        int64_t offset = 0;
        auto result = closed.write_data_block(some, offset);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.error_code, 0u);

        storage s(file);
        ASSERT_TRUE(s.open(appending, kind.mode, {}, true));
        binary_stream empty;
        result = s.write_data_block(empty, offset);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.error_code, 0x7FFFFFFFu);

        const std::string largest = content(max_data_block_size);
        binary_stream data = stream_of(largest);
        ASSERT_TRUE(s.write_data_block(data, offset).success);
        EXPECT_EQ(offset, 0);

        testing_support::log_capture log;
        binary_stream too_large = stream_of(content(max_data_block_size + 1));
        result = s.write_data_block(too_large, offset);
        EXPECT_FALSE(result.success);
        EXPECT_NE(result.error_code, 0u);
        EXPECT_EQ(too_large.available(), max_data_block_size + 1) << "nothing consumed";
        EXPECT_TRUE(log.contains(QStringLiteral("record of 1048577 bytes is over the limit")));
        EXPECT_EQ(s.get_offset(), int64_t(max_data_block_size) + 16);
        s.close();

        EXPECT_EQ(read_file(file), file_bytes(kind.mode, framed(largest)));
        storage r(file);
        ASSERT_TRUE(r.open(reading, kind.mode, {}, true));
        EXPECT_EQ(record_at(r, 0), largest);
        EXPECT_EQ(record_at(r, -1), "<none>");
        EXPECT_EQ(r.get_last_error(), 1);
    }
}

TEST_F(archive_storage_records, DamagedRecordsAreRejected)
{
    const std::string good = framed("first");
    const std::string record = framed("second");
    const auto replaced = [&](size_t _at, const std::string& _bytes)
    {
        std::string r = record;
        r.replace(_at, _bytes.size(), _bytes);
        return r;
    };
    const std::string other_length("\x07\0\0\0\x07\0\0\0", 8);
    const struct
    {
        const char* what;
        std::string damaged;
    } cases[] = {
        {"leading lengths differ", replaced(4, std::string("\x07", 1))},
        {"trailing lengths differ", replaced(record.size() - 1, std::string("\x01", 1))},
        {"trailing lengths differ from the leading ones", replaced(record.size() - 8, other_length)},
        {"length over the limit", framed(content(max_data_block_size + 1))},
        {"content cut short", record.substr(0, 12)},
        {"trailer cut short", record.substr(0, record.size() - 2)},
        {"header cut short", record.substr(0, 6)},
    };
    for (const auto& kind : plain_and_encrypted)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(kind.what) + ": " + c.what);
            const auto file = path("damaged");
            write_file(file, file_bytes(kind.mode, good + c.damaged));
            storage s(file);
            ASSERT_TRUE(s.open(reading, kind.mode, {}, true));
            EXPECT_EQ(record_at(s, -1), "first");
            EXPECT_EQ(record_at(s, -1), "<none>");
            EXPECT_EQ(s.get_last_error(), 0) << "damage is not the end of the data";
        }
    }
}

TEST_F(archive_storage_records, RewriteReplacesARecordInPlace)
{
    for (const auto& kind : plain_and_encrypted)
    {
        SCOPED_TRACE(kind.what);
        const auto file = path(kind.what);
        std::vector<std::string> contents = {std::string(3000, 'a'), std::string(3000, 'b'), std::string(3000, 'c')};
        const auto offsets = append_records(file, kind.mode, contents);

        storage s(file);
        ASSERT_TRUE(s.open(reading, kind.mode, {}, true));
        contents[1] = std::string(3000, 'B');
        binary_stream data = stream_of(contents[1]);
        ASSERT_TRUE(s.rewrite_data_block(data, offsets[1]).success);
        EXPECT_EQ(data.available(), 0u);
        EXPECT_EQ(s.get_offset(), 3 * 3016) << "back at the end of the data";

        contents.push_back("appended");
        data = stream_of(contents.back());
        int64_t offset = -1;
        ASSERT_TRUE(s.write_data_block(data, offset).success);
        EXPECT_EQ(offset, 3 * 3016);

        binary_stream bad = stream_of("x");
        EXPECT_FALSE(s.rewrite_data_block(bad, 100000).success) << "past the end of the data";
        s.close();

        EXPECT_EQ(read_file(file), file_bytes(kind.mode, concatenated(contents)));
        storage r(file);
        ASSERT_TRUE(r.open(reading, kind.mode, {}, true));
        for (const auto& c : contents)
            EXPECT_EQ(record_at(r, -1), c);
    }
}

TEST_F(archive_storage_records, RecordIsInTheFileWhenTheWriteReturns)
{
    for (const auto& kind : plain_and_encrypted)
    {
        SCOPED_TRACE(kind.what);
        const auto file = path(kind.what);
        storage writer(file);
        ASSERT_TRUE(writer.open(appending, kind.mode, {}, true));
        std::vector<std::string> contents;
        for (const size_t size : {size_t(10), size_t(5000), size_t(1)})
        {
            contents.push_back(content(size));
            binary_stream data = stream_of(contents.back());
            int64_t offset = -1;
            ASSERT_TRUE(writer.write_data_block(data, offset).success);

            // The writer is still open: a second reader sees the record in the file.
            EXPECT_EQ(read_file(file), file_bytes(kind.mode, concatenated(contents)));
            storage reader(file);
            ASSERT_TRUE(reader.open(reading, kind.mode, {}, true));
            EXPECT_EQ(record_at(reader, offset), contents.back());
        }
    }
}

TEST_F(archive_storage_records, EncryptionOfRecordFilesFollowsTheMode)
{
    const struct
    {
        const char* what;
        encryption_mode mode;
        std::string key;
        int core; // -1 no dispatcher, 0 switch off, 1 switch on
        bool block_mode;
        std::string cipher_key; // empty: plain
    } cases[] = {
        {"switch on", encryption_mode::master_key_if_enabled, "", 1, true, master_key},
        {"switch off", encryption_mode::master_key_if_enabled, "", 0, true, ""},
        {"custom key", encryption_mode::custom_key, "custom", -1, true, "custom"},
        {"empty custom key", encryption_mode::custom_key, "", -1, true, ""},
        {"none", encryption_mode::none, "custom", 1, true, ""},
        {"plain file without block mode", encryption_mode::none, "", -1, false, ""},
    };
    const std::vector<std::string> contents = {content(3000), content(3000)};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<dispatcher_scope> core_scope;
        if (c.core >= 0)
            core_scope = std::make_unique<dispatcher_scope>(c.core == 1);
        const auto file = path("modes_db");
        fs::remove(file);
        {
            storage s(file);
            ASSERT_TRUE(s.open(appending, c.mode, c.key, c.block_mode));
            for (const auto& r : contents)
            {
                binary_stream data = stream_of(r);
                int64_t offset = -1;
                ASSERT_TRUE(s.write_data_block(data, offset).success);
            }
        }
        const std::string plain = concatenated(contents);
        EXPECT_EQ(read_file(file), c.cipher_key.empty() ? plain : block_file(plain, c.cipher_key));
        storage r(file);
        ASSERT_TRUE(r.open(reading, c.mode, c.key, c.block_mode));
        EXPECT_EQ(record_at(r, 3016), contents[1]);
    }
}

TEST_F(archive_storage_records, NewMasterKeyEncryptsNewFiles)
{
    const auto first = path("first_idx");
    append_records(first, encryption_mode::master_key, {"under the first key"});
    EXPECT_EQ(read_file(first), block_file(framed("under the first key"), master_key));

    common::encryption::set_master_key("another master key");
    const auto second = path("second_idx");
    append_records(second, encryption_mode::master_key, {"under the second key"});
    EXPECT_EQ(read_file(second), block_file(framed("under the second key"), "another master key"));

    storage old(first);
    EXPECT_FALSE(old.open(reading, encryption_mode::master_key, {}, true));
    EXPECT_EQ(old.get_last_error(), 4);
}

TEST_F(archive_storage_records, FileOfAnotherKeyFailsToOpenAndStaysAsItIs)
{
    const auto two_blocks = block_file(framed(content(5000)), "other key");
    const auto one_block = block_file(framed(content(100)), "other key");
    const auto plain_small = framed(content(100));
    const auto plain_large = framed(content(5000));
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"two blocks of another key", two_blocks},
        {"one block of another key", one_block},
        {"last block of another key cut short", two_blocks.substr(0, two_blocks.size() - 5)},
        {"small plain file", plain_small},
        {"large plain file", plain_large},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto file = path("foreign_idx");
        write_file(file, c.bytes);
        for (const auto options : {reading, appending})
        {
            testing_support::log_capture log;
            storage s(file);
            EXPECT_FALSE(s.open(options, encryption_mode::master_key, {}, true));
            EXPECT_EQ(s.get_last_error(), 4);
            EXPECT_TRUE(log.contains(QStringLiteral("failed to decrypt block, file: ") + QString::fromStdString(file.string())));
        }
        EXPECT_EQ(read_file(file), c.bytes);
    }
}

TEST_F(archive_storage_records, IncompleteLastBlockIsDroppedWithTheRecordItCut)
{
    // Blocks 0 and 1 are full; the third record starts in block 1 and ends in block 2.
    const std::vector<std::string> contents = {std::string(3000, 'a'), std::string(3000, 'b'), std::string(3000, 'c')};
    const std::string plain = concatenated(contents);
    const std::string whole = block_file(plain, master_key);
    ASSERT_EQ(whole.size(), 2u * 4112 + 864);
    std::string flipped = whole;
    flipped.back() ^= 0x40;
    const std::string one_block = block_file(framed(std::string(500, 'x')), master_key);

    const struct
    {
        const char* what;
        std::string on_disk;
        int64_t kept; // where the whole records end
    } cases[] = {
        {"cut inside a cipher block", whole.substr(0, 2 * 4112 + 500), 6032},
        {"cut at a cipher block", whole.substr(0, 2 * 4112 + 512), 6032},
        {"last cipher block damaged", flipped, 6032},
        {"only block cut short", one_block.substr(0, 300), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto file = path("torn_idx");
        write_file(file, c.on_disk);

        {
            testing_support::log_capture log;
            storage r(file);
            ASSERT_TRUE(r.open(reading, encryption_mode::master_key, {}, true));
            EXPECT_TRUE(log.contains(QStringLiteral("last block of the file is incomplete")));
            if (c.kept > 0)
            {
                EXPECT_EQ(record_at(r, 0), contents[0]);
                EXPECT_EQ(record_at(r, 3016), contents[1]);
                EXPECT_EQ(record_at(r, 6032), "<none>") << "it ended in the dropped block";
            }
            r.close();
            EXPECT_EQ(read_file(file), c.on_disk) << "reading changes nothing";
        }

        // Opening to append drops the record the dropped block cut, so what is appended
        // follows the last whole record.
        storage s(file);
        ASSERT_TRUE(s.open(appending, encryption_mode::master_key, {}, true));
        EXPECT_EQ(s.get_offset(), c.kept);
        binary_stream data = stream_of("after the crash");
        int64_t offset = -1;
        ASSERT_TRUE(s.write_data_block(data, offset).success);
        EXPECT_EQ(offset, c.kept);
        s.close();
        EXPECT_EQ(read_file(file), block_file(plain.substr(0, size_t(c.kept)) + framed("after the crash"), master_key));

        storage r(file);
        ASSERT_TRUE(r.open(reading, encryption_mode::master_key, {}, true));
        if (c.kept > 0)
        {
            EXPECT_EQ(record_at(r, 3016), contents[1]);
        }
        EXPECT_EQ(record_at(r, offset), "after the crash");
        EXPECT_EQ(record_at(r, -1), "<none>");
        EXPECT_EQ(r.get_last_error(), 1) << "the file reads to its end";
    }
}

TEST_F(archive_storage_records, EmptyMasterKeyNeverWritesPlainText)
{
    const struct
    {
        const char* what;
        encryption_mode mode;
        int core; // -1 no dispatcher, 1 switch on
    } cases[] = {
        {"master key", encryption_mode::master_key, -1},
        {"master key while the switch is on", encryption_mode::master_key_if_enabled, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto file = path("plain_db");
        fs::remove(file);
        append_records(file, encryption_mode::none, {"old record"});
        const std::string before = read_file(file);
        const auto whole = path("whole.stg");
        ASSERT_TRUE(storage::save_to_file(whole, stream_of("old whole"), encryption_mode::none, {}));

        std::unique_ptr<dispatcher_scope> core_scope;
        if (c.core >= 0)
            core_scope = std::make_unique<dispatcher_scope>(true);
        common::encryption::set_master_key({});

        for (const auto options : {appending, replacing, storage_options{true, true}})
        {
            testing_support::log_capture log;
            storage s(file);
            EXPECT_FALSE(s.open(options, c.mode, {}, true));
            EXPECT_EQ(s.get_last_error(), 4);
            EXPECT_TRUE(log.contains(QStringLiteral("the master key is empty, file not opened for writing: ") +
                                     QString::fromStdString(file.string())));
        }
        EXPECT_FALSE(storage::save_to_file(whole, stream_of("new whole"), c.mode, {}));
        EXPECT_FALSE(storage::save_to_file(path("missing.stg"), stream_of("new whole"), c.mode, {}));
        EXPECT_EQ(folder_entries(whole.parent_path()), (std::vector<std::string>{"plain_db", "whole.stg"}));

        // What is there can still be read; the read open writes nothing.
        storage r(file);
        ASSERT_TRUE(r.open(reading, c.mode, {}, true));
        EXPECT_EQ(record_at(r, 0), "old record");
        binary_stream data = stream_of("new record");
        int64_t offset = -1;
        const auto result = r.write_data_block(data, offset);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.error_code, uint32_t(EACCES));
        r.close();
        EXPECT_EQ(read_file(file), before);
        binary_stream loaded;
        ASSERT_TRUE(storage::load_from_file(whole, loaded, c.mode, {}));
        EXPECT_EQ(unread(loaded), "old whole");

        common::encryption::set_master_key(master_key);
    }
}

TEST_F(archive_storage_records, WholeContentOfAnOpenStorage)
{
    for (const auto& kind : plain_and_encrypted)
    {
        SCOPED_TRACE(kind.what);
        const auto file = path(kind.what);
        const std::string bytes = content(5000);
        {
            storage s(file);
            ASSERT_TRUE(s.open(replacing, kind.mode, {}));
            binary_stream data = stream_of(bytes);
            ASSERT_TRUE(s.write_all(data));
        }
        EXPECT_EQ(read_file(file), kind.mode == encryption_mode::none ? bytes : encrypted(bytes, master_key));

        // Opened for appending, the position is at the end; the whole content is read all the same.
        storage s(file);
        ASSERT_TRUE(s.open(appending, kind.mode, {}));
        binary_stream out;
        ASSERT_TRUE(s.read_all(out));
        EXPECT_EQ(unread(out), bytes);
    }
    storage empty(path("empty"));
    ASSERT_TRUE(empty.open(appending, encryption_mode::none, {}));
    binary_stream out;
    EXPECT_FALSE(empty.read_all(out));
}
