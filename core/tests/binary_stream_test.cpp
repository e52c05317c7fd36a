#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include <QDir>
#include <QFile>

#include "core/tools/binary_stream.h"
#include "core/tools/file_output_stream.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using core::tools::binary_stream;

namespace
{
    std::filesystem::path path_of(const testing_support::temp_data_dir& _dir, const char* _name)
    {
        return std::filesystem::path(_dir.path().toStdString()) / _name;
    }

    std::string file_content(const std::filesystem::path& _path)
    {
        std::ifstream f(_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
} // namespace

TEST(BinaryStream, WriteLeavesZeroAfterDataAndReadsConsume)
{
    binary_stream s;
    EXPECT_EQ(s.get_data(), nullptr);
    EXPECT_EQ(s.read_available().data(), nullptr);

    s.write("abc", 3);
    EXPECT_EQ(s.all_size(), 4u);
    EXPECT_EQ(s.available(), 3u);
    EXPECT_STREQ(s.get_data(), "abc");

    EXPECT_EQ(s.read_bytes(0), nullptr);
    EXPECT_EQ(s.read_bytes(4), nullptr);
    EXPECT_EQ(s.available(), 3u);
    EXPECT_EQ(s.read_available(), "abc");
    EXPECT_EQ(s.available(), 3u);

    const char* p = s.read_bytes(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p, 2), "ab");
    EXPECT_EQ(s.read_available(), "c");

    s.write(std::string("de"));
    s.write(QStringLiteral("é"));
    EXPECT_EQ(s.read_available(), "cde\xC3\xA9");
    EXPECT_EQ(s.get_data()[s.all_size() - 1], 0);
}

TEST(BinaryStream, ResetOverwritesInPlace)
{
    binary_stream s;
    s.write("abcdef");
    s.reset();
    EXPECT_EQ(s.available(), 0u);
    EXPECT_EQ(s.all_size(), 7u);
    s.write("x");
    EXPECT_EQ(s.read_available(), "x");
    EXPECT_EQ(s.all_size(), 7u);
}

TEST(BinaryStream, ResizeAndWrittenSize)
{
    binary_stream s;
    s.resize(16);
    EXPECT_EQ(s.all_size(), 16u);
    EXPECT_EQ(s.available(), 0u);
    EXPECT_EQ(std::string(s.get_data(), 16), std::string(16, '\0'));

    // Filled directly, as a decompressor does.
    std::memcpy(s.get_data(), "hello", 5);
    char* data = s.set_written_size(5);
    EXPECT_EQ(data, s.get_data());
    EXPECT_EQ(s.all_size(), 6u);
    EXPECT_STREQ(data, "hello");
    EXPECT_EQ(s.read_available(), "hello");

    // Shrinking below the data never lets a read leave the buffer.
    s.resize(2);
    EXPECT_EQ(s.read_available(), "he");
}

TEST(BinaryStream, CopySwapAndSelfWrite)
{
    binary_stream a;
    a.write("12345");
    a.read_bytes(2);
    const binary_stream copy(a);
    EXPECT_EQ(copy.read_available(), "345");
    EXPECT_EQ(copy.all_size(), a.all_size());

    binary_stream b;
    b.write("xy");
    a.swap(b);
    EXPECT_EQ(a.read_available(), "xy");
    EXPECT_EQ(b.read_available(), "345");

    std::ofstream devnull("/dev/null");
    core::tools::file_output_stream file(std::move(devnull));
    a.swap(file);
    EXPECT_EQ(a.read_available(), "xy");

    // Writing a stream's own bytes into it while it grows.
    binary_stream self;
    self.write("abcd");
    for (int i = 0; i < 6; ++i)
        self.write(self.get_data(), self.available());
    EXPECT_EQ(self.available(), 4u << 6);
    EXPECT_EQ(self.read_available().substr(0, 8), "abcdabcd");
}

TEST(BinaryStream, SaveWritesUnreadBytesAndCreatesFolders)
{
    testing_support::temp_data_dir dir;
    const auto path = path_of(dir, "a/b/c.stg");

    binary_stream s;
    s.write("headerbody");
    s.read_bytes(6);
    ASSERT_TRUE(s.save_to_file(path));
    EXPECT_EQ(file_content(path), "body");
    EXPECT_EQ(s.available(), 0u);

    // Nothing unread: an empty file replaces the old one.
    ASSERT_TRUE(s.save_to_file(path));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(file_content(path), "");
    EXPECT_EQ(QDir(dir.file(QStringLiteral("a/b"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("c.stg")});

    ASSERT_TRUE(core::tools::save_data_to_file("raw", 3, path));
    EXPECT_EQ(file_content(path), "raw");
}

TEST(BinaryStream, FailedSaveKeepsOldFile)
{
    testing_support::temp_data_dir dir;
    // The folder cannot be created: a file stands in its place.
    QFile blocker(dir.file(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    binary_stream s;
    s.write("data");
    EXPECT_FALSE(s.save_to_file(path_of(dir, "blocker/x.stg")));
    EXPECT_EQ(s.available(), 0u);

    // The target is a folder: the save fails and the folder stays as it was.
    const auto target = path_of(dir, "target");
    std::filesystem::create_directory(target);
    testing_support::log_capture log;
    EXPECT_FALSE(core::tools::save_data_to_file("data", 4, target));
    EXPECT_TRUE(std::filesystem::is_directory(target));
}

TEST(BinaryStream, LoadAppendsWholeFile)
{
    testing_support::temp_data_dir dir;
    binary_stream s;
    EXPECT_FALSE(s.load_from_file(path_of(dir, "missing")));
    EXPECT_EQ(s.all_size(), 0u);

    // Larger than one read block, with every byte value.
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 256);
    const auto path = path_of(dir, "big.bin");
    ASSERT_TRUE(core::tools::save_data_to_file(big.data(), big.size(), path));

    s.write("prefix");
    ASSERT_TRUE(s.load_from_file(path));
    EXPECT_EQ(s.available(), big.size() + 6);
    EXPECT_EQ(s.read_available().substr(0, 6), "prefix");
    EXPECT_TRUE(s.read_available().substr(6) == big);
    EXPECT_EQ(s.get_data()[s.available()], 0);

    ASSERT_TRUE(core::tools::save_data_to_file("", 0, path_of(dir, "empty")));
    binary_stream e;
    EXPECT_TRUE(e.load_from_file(path_of(dir, "empty")));
    EXPECT_EQ(e.all_size(), 0u);
}

TEST(FileOutputStream, CountsBytesThatReachTheFile)
{
    testing_support::temp_data_dir dir;
    const auto path = path_of(dir, "out.bin");
    core::tools::file_output_stream out(std::ofstream(path, std::ios::binary));
    out.write("abc", 3);
    out.write("defg", 4);
    out.flush();
    EXPECT_TRUE(out.good());
    EXPECT_EQ(out.all_size(), 7u);
    EXPECT_EQ(out.available(), 0u);
    EXPECT_EQ(out.get_data(), nullptr);
    EXPECT_EQ(out.read_available().data(), nullptr);
    EXPECT_EQ(file_content(path), "abcdefg");

    // A device that refuses the bytes.
    core::tools::file_output_stream full(std::ofstream("/dev/full", std::ios::binary));
    const std::string block(1 << 20, 'x');
    full.write(block.data(), block.size());
    full.flush();
    EXPECT_FALSE(full.good());
    EXPECT_LT(full.all_size(), block.size());
}
