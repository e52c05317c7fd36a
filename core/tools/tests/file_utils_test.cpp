#include <sys/socket.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/connections/wim/web_file_info.h"
#include "core/network/network_interface.h"
#include "core/tests/core_bridge_fixture.h"
#include "core/tools/binary_stream.h"
#include "core/tools/core_thread.h"
#include "core/tools/file_utils.h"
#include "core/tools/ip_helpers.h"
#include "core/tools/stream_line_reader.h"
#include "core/utils.h"
#include "tests/support/temp_dir.h"

namespace
{
    std::vector<std::string> read_lines(std::string_view _bytes)
    {
        core::tools::binary_stream stream;
        stream.write(_bytes);
        core::tools::stream_line_reader reader(&stream);
        std::vector<std::string> lines;
        while (!reader.at_end())
            lines.push_back(reader.read_line());
        EXPECT_EQ(reader.read_line(), "");
        return lines;
    }
} // namespace

TEST(core_ids, uuids_and_unique_ids)
{
    const auto a = core::utils::generate_uuid();
    const auto b = core::utils::generate_uuid();
    EXPECT_NE(a, b);
    for (const auto& id : {a, b})
    {
        ASSERT_EQ(id.size(), 36u);
        EXPECT_EQ(id.find_first_of("{}"), std::string::npos);
        EXPECT_EQ(id[8], '-');
        EXPECT_EQ(id[23], '-');
    }

    const auto first = core::utils::generate_unique_id();
    const auto second = core::utils::generate_unique_id();
    ASSERT_GT(first.size(), 37u);
    EXPECT_EQ(first[36], '-');
    EXPECT_EQ(std::stoll(second.substr(37)), std::stoll(first.substr(37)) + 1);
}

TEST(core_files, sizes_folders_and_reading)
{
    testing_support::temp_data_dir dir;
    const auto file = dir.file("a.txt");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("one\r\ntwo\n");
    }
    EXPECT_EQ(core::tools::file_size(file.toStdString()), 9u);
    EXPECT_EQ(core::tools::file_size(dir.file("missing").toStdString()), 0u);
    EXPECT_TRUE(core::tools::file_exists(file));
    EXPECT_FALSE(core::tools::file_exists(dir.file("missing")));

    QByteArray text;
    ASSERT_TRUE(core::tools::read_file(file, text));
    EXPECT_EQ(text, "one\ntwo\n");
    EXPECT_FALSE(core::tools::read_file(dir.file("missing"), text));

    // a file is no folder: left alone
    EXPECT_TRUE(core::tools::clear_directory(file));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(core::tools::remove_directory(file));

    const auto folder = dir.file("f/g");
    ASSERT_TRUE(core::tools::create_directory(folder));
    ASSERT_TRUE(core::tools::create_empty_file(QString(folder + "/x").toStdWString()));
    ASSERT_TRUE(core::tools::create_directory(folder + "/sub/deeper"));
    // a link inside goes, what it points at stays
    ASSERT_TRUE(QFile::link(file, folder + "/link"));
    EXPECT_TRUE(core::tools::clear_directory(folder));
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(core::tools::remove_directory(dir.file("f")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("f")));
    EXPECT_TRUE(core::tools::ensure_directory(QDir(dir.file("h/i"))));
    EXPECT_TRUE(QFileInfo(dir.file("h/i")).isDir());
}

TEST(core_files, temporary_files_are_private_and_reserved)
{
    const auto path = core::tools::make_temp_file_name({});
    ASSERT_FALSE(path.isEmpty());
    const QFileInfo info(path);
    EXPECT_TRUE(info.fileName().startsWith("file"));
    // made exclusively, so nobody can slip another file in under that name
    EXPECT_TRUE(info.exists());
    struct stat folder = {};
    ASSERT_EQ(::stat(QFile::encodeName(info.absolutePath()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_NE(core::tools::make_temp_file_name({}), path);
    QFile::remove(path);

    const auto named = core::tools::make_temp_file_name(L"a/../b");
    EXPECT_EQ(QFileInfo(named).absolutePath(), QFileInfo(path).absolutePath());
    QFile::remove(named);

    QString held;
    {
        auto file = core::tools::make_temp_file(L"paste");
        ASSERT_TRUE(file && file->isOpen());
        held = file->fileName();
        EXPECT_TRUE(QFileInfo(held).fileName().startsWith("paste"));
    }
    EXPECT_FALSE(QFileInfo::exists(held));
}

TEST(core_files, streams_open_on_wide_and_utf8_paths)
{
    testing_support::temp_data_dir dir;
    const auto name = dir.file(QString::fromUtf8("\xC3\xA9t\xC3\xA9.bin"));
    std::ofstream out;
    core::tools::open_ofstream(out, name.toStdWString());
    ASSERT_TRUE(out.is_open());
    out << "abc";
    out.close();
    std::ifstream in;
    core::tools::open_ifstream(in, name.toUtf8().toStdString());
    ASSERT_TRUE(in.is_open());
    std::string text;
    in >> text;
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(core::tools::file_size(name.toStdWString()), 3u);
    EXPECT_GT(core::tools::total_ram_mb(), 0);
}

TEST(core_streams, lines)
{
    struct
    {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"\n", {""}},
        {"x\ry\n", {"xy"}},
        {"one\n\ntwo\n", {"one", "", "two"}},
        {std::string("\xff\0z", 3), {std::string("\xff\0z", 3)}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_lines(c.bytes), c.lines);
}

TEST(core_network, ip_versions_and_families)
{
    const uint8_t v4[4] = {127, 0, 0, 1};
    const uint8_t v6[16] = {0xfe, 0x80};
    EXPECT_EQ(core::tools::get_ip_version(core::ip_address::from_bytes(v4, 4)), 1);
    EXPECT_EQ(core::tools::get_ip_version(core::ip_address::from_bytes(v6, 16)), 2);
    EXPECT_EQ(core::tools::get_ip_version(core::ip_address{}), 0);
    EXPECT_EQ(core::tools::ip_version_to_family(1), AF_INET);
    EXPECT_EQ(core::tools::ip_version_to_family(2), AF_INET6);
    EXPECT_EQ(core::tools::ip_version_to_family(0), AF_UNSPEC);
    EXPECT_EQ(core::tools::ip_version_to_family(3), AF_UNSPEC);
}

TEST(web_file_info, serializes_only_what_it_holds)
{
    core::wim::web_file_info info;
    info.set_file_size(10);
    info.set_bytes_transfer(4);
    core::coll_helper coll(new core::collection(), true);
    info.serialize(coll);
    EXPECT_EQ(coll.get()->count(), 4);
    EXPECT_EQ(coll.get_value_as_int64("file_size"), 10);
    EXPECT_EQ(coll.get_value_as_int64("bytes_transfer"), 4);
    EXPECT_TRUE(coll.is_value_exist("is_previewable"));
    EXPECT_TRUE(coll.is_value_exist("played"));

    info.set_file_name(QString::fromUtf8("r\xC3\xA9sum\xC3\xA9.pdf").toStdWString());
    info.set_file_id("Fid");
    core::coll_helper full(new core::collection(), true);
    info.serialize(full);
    EXPECT_STREQ(full.get_value_as_string("file_name"), "r\xC3\xA9sum\xC3\xA9.pdf");
    EXPECT_STREQ(full.get_value_as_string("file_id"), "Fid");
    EXPECT_FALSE(full.is_value_exist("md5"));
}

class core_thread_calls : public core_testing::core_bridge_test
{
};

TEST_F(core_thread_calls, run_at_once_on_the_core_thread_and_later_from_elsewhere)
{
    link();
    bool ran_inline = false;
    ASSERT_TRUE(on_core(
        [&]
        {
            core::tools::call_in_core_thread([&] { ran_inline = true; });
            EXPECT_TRUE(ran_inline);
        }));

    std::promise<bool> on_core_thread;
    auto result = on_core_thread.get_future();
    std::thread other([&] { core::tools::call_in_core_thread([&] { on_core_thread.set_value(core::g_core->is_core_thread()); }); });
    other.join();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(result.get());

    // the core-thread guard hands its final function to the core thread
    std::promise<bool> guarded;
    auto guard_result = guarded.get_future();
    std::thread(
        [&] { auto guard = std::make_shared<core::tools::auto_scope_main>([&] { guarded.set_value(core::g_core->is_core_thread()); }); })
        .join();
    ASSERT_EQ(guard_result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(guard_result.get());
}
