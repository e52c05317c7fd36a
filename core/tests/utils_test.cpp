#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include "common.shared/utils/paths.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/utils.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{
    // Writes a file whose modification time lies _age before _now.
    void make_file(const QString& _path, const QByteArray& _content, std::chrono::system_clock::time_point _now,
                   std::chrono::seconds _age = 0s)
    {
        QDir().mkpath(QFileInfo(_path).absolutePath());
        QFile file(_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(_content);
        file.close();

        const auto when = std::chrono::duration_cast<std::chrono::seconds>((_now - _age).time_since_epoch()).count();
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(_path).constData(), times, 0), 0);
    }

    struct zip_entry
    {
        QByteArray content;
        bool utf8_flag = false;
    };

    std::map<QString, zip_entry> read_zip(const QString& _path)
    {
        std::map<QString, zip_entry> entries;
        unzFile zip = unzOpen64(QFile::encodeName(_path).constData());
        if (!zip)
            return entries;
        for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip))
        {
            unz_file_info64 info = {};
            char name[512] = {};
            unzGetCurrentFileInfo64(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
            zip_entry entry;
            entry.utf8_flag = (info.flag & 0x800) != 0;
            entry.content.resize(int(info.uncompressed_size));
            unzOpenCurrentFile(zip);
            const int read = unzReadCurrentFile(zip, entry.content.data(), unsigned(entry.content.size()));
            EXPECT_EQ(read, entry.content.size());
            unzCloseCurrentFile(zip);
            entries[QString::fromUtf8(name)] = entry;
        }
        unzClose(zip);
        return entries;
    }

    QStringList names_in(const QString& _folder)
    {
        return QDir(_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    class core_utils : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            core::utils::reset_cleanup_clock();
            QDir().mkpath(common::utils::getProductDataPath());
        }

        QString logs_dir() const { return core::utils::get_logs_path(); }

        testing_support::temp_data_dir data_;
        testing_support::log_capture log_;
        const std::chrono::system_clock::time_point now_ = std::chrono::system_clock::now();
    };
} // namespace

TEST_F(core_utils, cleanup_waits_a_period_then_deletes_old_files)
{
    const QString cache = data_.file("cache");
    for (int i = 0; i < 3; ++i)
        make_file(cache + QStringLiteral("/old%1").arg(i), "x", now_, 169h);
    make_file(cache + "/fresh", "x", now_, 167h);
    make_file(cache + "/.hidden", "x", now_, 500h);
    make_file(cache + "/sub/deep", "x", now_, 500h);
    const fs::path folder = cache.toStdString();

    core::utils::cleanup_cache(folder, now_);
    core::utils::cleanup_cache(folder, now_ + 9min);
    EXPECT_EQ(names_in(cache).size(), 6) << "the first call only starts the clock, and a period must pass";
    EXPECT_FALSE(log_.contains("Start cleanup files cache"));

    core::utils::cleanup_cache(folder, now_ + 10min);
    EXPECT_EQ(names_in(cache), (QStringList{".hidden", "fresh", "sub"}));
    EXPECT_EQ(log_.count("Start cleanup files cache"), 1);
    EXPECT_EQ(log_.count(" Delete file: " + cache + "/old"), 3);
    EXPECT_EQ(log_.count("Finish cleanup"), 1);

    // The clock was moved: the next clean-up is again a period away.
    make_file(cache + "/old_again", "x", now_, 200h);
    core::utils::cleanup_cache(folder, now_ + 15min);
    EXPECT_TRUE(QFile::exists(cache + "/old_again"));
}

TEST_F(core_utils, cleanup_deletes_at_most_the_configured_count)
{
    const QString cache = data_.file("many");
    for (int i = 0; i < 105; ++i)
        make_file(cache + QStringLiteral("/f%1").arg(i), "x", now_, 200h);
    const fs::path folder = cache.toStdString();

    core::utils::cleanup_cache(folder, now_);
    core::utils::cleanup_cache(folder, now_ + 10min);
    EXPECT_EQ(names_in(cache).size(), 5);
    EXPECT_EQ(log_.count(" Delete file: "), 100);
}

TEST_F(core_utils, cleanup_of_missing_folder_only_logs)
{
    core::utils::cleanup_cache(data_.file("nothing").toStdString(), now_);
    core::utils::cleanup_cache(data_.file("nothing").toStdString(), now_ + 11min);
    EXPECT_TRUE(log_.contains("Start cleanup files cache"));
    EXPECT_TRUE(log_.contains("Finish cleanup"));
}

TEST_F(core_utils, zip_holds_newest_files_within_six_times_the_limit)
{
    const QString logs = logs_dir();
    make_file(logs + "/newest.log", QByteArray(300, 'a'), now_, 1h);
    make_file(logs + "/middle.log", QByteArray(300, 'b'), now_, 2h);
    make_file(logs + "/oldest.log", QByteArray(10, 'c'), now_, 3h);
    make_file(logs + "/.hidden.log", QByteArray(1, 'd'), now_);

    const auto archive = core::utils::zip_up_directory(QDir(logs), QString(), 100);
    ASSERT_FALSE(archive.filePath().isEmpty());
    EXPECT_EQ(archive.canonicalFilePath(), QFileInfo(common::utils::getProductDataPath() + "/logs.zip").canonicalFilePath());

    const auto entries = read_zip(archive.absoluteFilePath());
    ASSERT_EQ(entries.size(), 2u) << "stops at the first file that would pass 600 bytes";
    EXPECT_EQ(entries.at("newest.log").content, QByteArray(300, 'a'));
    EXPECT_EQ(entries.at("middle.log").content, QByteArray(300, 'b'));
    EXPECT_EQ(log_.count("file = "), 2);
    EXPECT_FALSE(QFile::exists(archive.absoluteFilePath() + ".tmp"));

    const auto unlimited = core::utils::zip_up_directory(QDir(logs), "all.zip", 0);
    const auto all = read_zip(unlimited.absoluteFilePath());
    EXPECT_EQ(all.size(), 3u);
    EXPECT_TRUE(all.count("oldest.log"));
}

TEST_F(core_utils, zip_names_entries_in_utf8)
{
    const QString folder = data_.file("журнал");
    make_file(folder + "/файл.log", "content", now_);
    const auto archive = core::utils::zip_up_directory(QDir(folder), QString(), 0);
    EXPECT_EQ(archive.fileName(), "журнал.zip");
    const auto entries = read_zip(archive.absoluteFilePath());
    ASSERT_EQ(entries.count("файл.log"), 1u);
    EXPECT_TRUE(entries.at("файл.log").utf8_flag);
    EXPECT_EQ(entries.at("файл.log").content, "content");
}

TEST_F(core_utils, zip_goes_into_the_real_parent)
{
    // The parent's name contains the folder's name; the folder is reached through a link.
    const QString real = data_.file("logs-home/logs");
    make_file(real + "/a.log", "a", now_);
    ASSERT_TRUE(QFile::link(real, data_.file("alias")));

    const auto archive = core::utils::zip_up_directory(QDir(data_.file("alias")), QString(), 0);
    ASSERT_TRUE(archive.exists());
    EXPECT_EQ(archive.canonicalFilePath(), QFileInfo(data_.file("logs-home/logs.zip")).canonicalFilePath());
}

TEST_F(core_utils, zip_failures_give_nothing)
{
    EXPECT_TRUE(core::utils::zip_up_directory(QDir(data_.file("missing")), QString(), 0).filePath().isEmpty());

    make_file(data_.file("plain"), "x", now_);
    EXPECT_TRUE(core::utils::zip_up_directory(QDir(data_.file("plain")), QString(), 0).filePath().isEmpty());

    // The archive's place is taken by a folder: nothing is built and no partial file stays behind.
    const QString parent = data_.file("blocked");
    make_file(parent + "/logs/a.log", "a", now_);
    QDir().mkpath(parent + "/logs.zip");
    EXPECT_TRUE(core::utils::zip_up_directory(QDir(parent + "/logs"), QString(), 0).filePath().isEmpty());
    EXPECT_EQ(names_in(parent), (QStringList{"logs", "logs.zip"}));
}

TEST_F(core_utils, logs_archive_is_delivered_with_a_free_name)
{
    make_file(logs_dir() + "/palvex.log", "log line", now_);
    const QString target = data_.file("target");
    QDir().mkpath(target);

    const auto first = core::utils::create_logs_dir_archive(QDir(target), 0);
    EXPECT_EQ(first, QDir(target).canonicalPath() + "/logs.zip");
    EXPECT_FALSE(QFile::exists(common::utils::getProductDataPath() + "/logs.zip")) << "the built archive is moved away";
    EXPECT_FALSE(log_.contains("size limits:"));
    EXPECT_TRUE(log_.contains("archive path = " + first));

    const auto second = core::utils::create_logs_dir_archive(QDir(target), 1000);
    EXPECT_EQ(second, QDir(target).canonicalPath() + "/logs(1).zip");
    EXPECT_TRUE(log_.contains("size limits: archive = "));
    EXPECT_EQ(read_zip(second).at("palvex.log").content, "log line");

    // No such target: the archive stays where it was built.
    const auto kept = core::utils::create_logs_dir_archive(QDir(data_.file("no/such/folder")), 0);
    ASSERT_TRUE(QFileInfo::exists(kept));
    EXPECT_EQ(QFileInfo(kept).canonicalFilePath(), QFileInfo(common::utils::getProductDataPath() + "/logs.zip").canonicalFilePath());
}

TEST_F(core_utils, feedback_archive_in_folder)
{
    make_file(logs_dir() + "/palvex.log", "log line", now_);
    const QString folder = data_.file("feedback");
    QDir().mkpath(folder);
    make_file(folder + "/feedbacklog.zip", "older", now_);

    const auto path = core::utils::create_feedback_logs_archive(folder);
    EXPECT_EQ(path, QDir(folder).canonicalPath() + "/feedbacklog(1).zip");
    EXPECT_EQ(read_zip(path).size(), 1u);
}

TEST_F(core_utils, unique_file_names)
{
    const QString dir = data_.path();
    make_file(dir + "/logs.zip", "", now_);
    make_file(dir + "/logs(1).zip", "", now_);
    make_file(dir + "/name", "", now_);
    make_file(dir + "/x.tar.gz", "", now_);

    EXPECT_EQ(core::utils::get_unique_file_name(dir + "/free.zip"), dir + "/free.zip");
    EXPECT_EQ(core::utils::get_unique_file_name(dir + "/logs.zip"), dir + "/logs(2).zip");
    EXPECT_EQ(core::utils::get_unique_file_name(dir + "/name"), dir + "/name(1).");
    EXPECT_EQ(core::utils::get_unique_file_name(dir + "/x.tar.gz"), dir + "/x(1).tar.gz");
}

TEST_F(core_utils, file_info_text)
{
    const QString path = data_.file("info.txt");
    EXPECT_EQ(core::utils::get_file_info_text(path), "file info: " + path + ", exists=0");

    make_file(path, "12345", now_);
    const auto text = core::utils::get_file_info_text(fs::path(path.toStdString()));
    EXPECT_TRUE(text.startsWith("file info: " + path + ", exists=1, size=5b, created=")) << text.toStdString();
    EXPECT_TRUE(text.contains(", modified=" + QFileInfo(path).lastModified().toString(Qt::ISODate))) << text.toStdString();
}

TEST(core_utils_agent, user_agent_form)
{
    const auto os = core::utils::get_os_text();
    EXPECT_FALSE(os.empty());
    EXPECT_EQ(os.find(' '), std::string::npos);

    const auto prefix = "Quillo Desktop ";
    const auto suffix = " bWVsdG9yaG9tZXk 24.11.4(55440) " + os + " PC";
    EXPECT_EQ(core::utils::get_user_agent(), prefix + std::string("#no_user_id#") + suffix);
    EXPECT_EQ(core::utils::get_user_agent(std::string("12345")), prefix + std::string("12345") + suffix);
    EXPECT_EQ(core::utils::get_user_agent(std::string()), prefix + suffix) << "an empty id is still an id";
    EXPECT_EQ(core::utils::get_platform(), "linux");
    EXPECT_EQ(core::utils::get_dev_id(), "bWVsdG9yaG9tZXk");
}

TEST_F(core_utils, paths_inside_the_product_data_folder)
{
    const QString root = common::utils::getProductDataPath();
    EXPECT_EQ(core::utils::get_app_ini_path(), QDir::toNativeSeparators(root + "/app.ini"));
    EXPECT_EQ(core::utils::get_logs_path(), root + "/logs");
    EXPECT_EQ(core::utils::get_themes_folder(), fs::path(QString(root + "/themes").toStdString()));
    EXPECT_EQ(core::utils::get_themes_meta_path(), fs::path(QString(root + "/themes/themes.json").toStdString()));
}

TEST_F(core_utils, remove_dir_contents_except_kept_names)
{
    const QString settings = data_.file("settings");
    for (const char* name : {"core.stg", "ui2.stg", "theme.stg", "other.stg", ".hidden"})
        make_file(settings + "/" + name, "x", now_);
    make_file(settings + "/sub/inner", "x", now_);
    make_file(data_.file("outside/precious"), "x", now_);
    ASSERT_TRUE(QFile::link(data_.file("outside"), settings + "/link"));

    EXPECT_TRUE(core::utils::remove_dir_contents_except(settings, {"core.stg", "ui2.stg", "theme.stg"}));
    EXPECT_EQ(names_in(settings), (QStringList{"core.stg", "theme.stg", "ui2.stg"}));
    EXPECT_TRUE(QFile::exists(data_.file("outside/precious"))) << "a link is removed, not followed";
}

TEST_F(core_utils, remove_user_folders_removes_numeric_folders_only)
{
    const QString root = common::utils::getProductDataPath();
    // the base name is what comes before the first "."; an empty one counts as an account folder
    for (const char* name : {"123456789", "logs", "settings", "12ab", "\u0663\u0664", "12345.bak", ".hidden", ".7", "logs.1"})
        make_file(root + "/" + QString::fromUtf8(name) + "/file", "x", now_);
    make_file(root + "/.dotfile", "x", now_);

    EXPECT_TRUE(core::utils::remove_user_folders());
    QDir dir(root);
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{".dotfile", "12ab", "logs", "logs.1", "settings"}))
        << "files stay, whatever their name";
}

TEST_F(core_utils, folder_size_counts_visible_files_below)
{
    const QString folder = data_.file("sized");
    make_file(folder + "/a", QByteArray(100, 'a'), now_);
    make_file(folder + "/sub/b", QByteArray(50, 'b'), now_);
    make_file(folder + "/.hidden", QByteArray(1000, 'h'), now_);

    EXPECT_EQ(core::utils::get_folder_size(folder), 150u);
    EXPECT_EQ(core::utils::get_folder_size(folder + "/a"), 0u);
    EXPECT_EQ(core::utils::get_folder_size(data_.file("missing")), 0u);
}

TEST(core_utils_memory, figures_follow_allocations)
{
    const auto working_set = core::utils::get_working_set();
    const auto private_bytes = core::utils::get_private_bytes();
    EXPECT_GT(working_set, 1024u * 1024u);
    EXPECT_GT(private_bytes, 0u);

    constexpr size_t size = 32 * 1024 * 1024;
    std::vector<char> block(size, 1);
    EXPECT_GE(core::utils::get_private_bytes(), private_bytes + size / 2);
    EXPECT_GE(core::utils::get_working_set(), working_set + size / 2);
    EXPECT_EQ(block[size - 1], 1);
}

TEST(core_utils_collection, string_vector)
{
    core::coll_helper coll(new core::collection(), true);
    auto array = coll.get()->create_array();
    for (const char* text : {"first", "", "third"})
    {
        auto value = coll.get()->create_value();
        value->set_as_string(text, std::strlen(text));
        array->push_back(value);
        value->release();
    }
    coll.set_value_as_array("names", array);
    array->release();
    coll.set_value_as_string("text", "not an array");

    EXPECT_EQ(core::utils::get_string_vector(coll, "names"), (std::vector<std::string>{"first", "", "third"}));
    EXPECT_TRUE(core::utils::get_string_vector(coll, "text").empty());
    EXPECT_TRUE(core::utils::get_string_vector(coll, "missing").empty());
}
