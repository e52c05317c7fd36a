#include <unistd.h>

#include <fstream>
#include <string>

#include <QDir>
#include <gtest/gtest.h>

#include "core/tools/system.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace
{
    void write_system_file(const fs::path& _path, const std::string& _content)
    {
        std::ofstream(_path, std::ios::binary) << _content;
    }

    std::string read_system_file(const fs::path& _path)
    {
        std::ifstream input(_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(input), {});
    }

    size_t entries_in(const fs::path& _dir)
    {
        return size_t(std::distance(fs::directory_iterator(_dir), fs::directory_iterator()));
    }

    class system_helpers : public ::testing::Test
    {
    protected:
        testing_support::temp_data_dir dir_;
        fs::path root_ = fs::path(dir_.path().toStdString());
    };
} // namespace

TEST_F(system_helpers, copy_replaces_existing_destination_and_leaves_no_temporary)
{
    write_system_file(root_ / "a.txt", "new content");
    write_system_file(root_ / "b.txt", "old");
    EXPECT_TRUE(core::tools::copy_file(root_ / "a.txt", root_ / "b.txt"));
    EXPECT_EQ(read_system_file(root_ / "b.txt"), "new content");
    EXPECT_EQ(read_system_file(root_ / "a.txt"), "new content");
    EXPECT_EQ(entries_in(root_), 2u);
}

TEST_F(system_helpers, copy_of_missing_source_fails_and_keeps_destination)
{
    write_system_file(root_ / "b.txt", "old");
    EXPECT_FALSE(core::tools::copy_file(root_ / "missing.txt", root_ / "b.txt"));
    EXPECT_EQ(read_system_file(root_ / "b.txt"), "old");
}

TEST_F(system_helpers, copy_onto_itself_keeps_the_file)
{
    write_system_file(root_ / "a.txt", "content");
    EXPECT_TRUE(core::tools::copy_file(root_ / "a.txt", root_ / "a.txt"));
    EXPECT_EQ(read_system_file(root_ / "a.txt"), "content");
}

TEST_F(system_helpers, move_replaces_existing_destination)
{
    write_system_file(root_ / "a.txt", "moved");
    write_system_file(root_ / "b.txt", "old");
    EXPECT_TRUE(core::tools::move_file(root_ / "a.txt", root_ / "b.txt"));
    EXPECT_FALSE(fs::exists(root_ / "a.txt"));
    EXPECT_EQ(read_system_file(root_ / "b.txt"), "moved");
    EXPECT_FALSE(core::tools::move_file(root_ / "a.txt", root_ / "c.txt"));
}

TEST_F(system_helpers, remove_file_is_true_when_nothing_is_left)
{
    write_system_file(root_ / "a.txt", "x");
    fs::create_directory(root_ / "empty");
    fs::create_directory(root_ / "full");
    write_system_file(root_ / "full" / "f", "x");

    EXPECT_TRUE(core::tools::remove_file(root_ / "a.txt"));
    EXPECT_FALSE(fs::exists(root_ / "a.txt"));
    EXPECT_TRUE(core::tools::remove_file(root_ / "a.txt"));
    EXPECT_TRUE(core::tools::remove_file(root_ / "empty"));
    EXPECT_FALSE(core::tools::remove_file(root_ / "full"));
    EXPECT_TRUE(fs::exists(root_ / "full" / "f"));
}

TEST(system_helpers_names, get_file_name)
{
    const struct
    {
        const char* path;
        const char* name;
    } cases[] = {
        {"/dir/file.txt", "file.txt"},
        {"C:\\dir\\file.txt", "file.txt"},
        {"dir/sub\\file", "file"},
        {"file", "file"},
        {"/dir/", ""},
        {"C:\\dir\\", ""},
        {"/", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::tools::get_file_name(c.path).string(), c.name) << c.path;
}

TEST_F(system_helpers, is_dir_writable)
{
    fs::create_directory(root_ / "target");
    fs::create_directory_symlink(root_ / "target", root_ / "link");
    write_system_file(root_ / "file", "x");

    EXPECT_TRUE(core::tools::is_dir_writable(root_ / "target"));
    EXPECT_EQ(entries_in(root_ / "target"), 0u) << "the probe file is removed";
    EXPECT_FALSE(core::tools::is_dir_writable(root_ / "link")) << "a link is refused even when its target is writable";
    EXPECT_FALSE(core::tools::is_dir_writable(root_ / "file"));
    EXPECT_FALSE(core::tools::is_dir_writable(root_ / "missing"));

    // A real folder that takes no new file, whoever asks (root included): the kernel's process
    // list, where only the kernel makes entries.
    ASSERT_TRUE(fs::is_directory("/proc"));
    EXPECT_FALSE(core::tools::is_dir_writable("/proc"));

    // Permissions stop everyone but root.
    fs::permissions(root_ / "target", fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0)
    {
        EXPECT_FALSE(core::tools::is_dir_writable(root_ / "target"));
    }
    fs::permissions(root_ / "target", fs::perms::owner_all);
}

TEST(system_helpers_text, case_mapping)
{
    EXPECT_EQ(core::tools::to_lower(""), "");
    EXPECT_EQ(core::tools::to_upper(""), "");
    EXPECT_EQ(core::tools::to_lower("AbC"), "abc");
    EXPECT_EQ(core::tools::to_upper("Привет"), "ПРИВЕТ");
    EXPECT_EQ(core::tools::to_lower("ÄÖÜ"), "äöü");
}

TEST_F(system_helpers, downloads_dir_is_not_empty_and_stable)
{
    const auto first = core::tools::get_user_downloads_dir();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(core::tools::get_user_downloads_dir(), first);
}
