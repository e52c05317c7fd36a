#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common.shared/utils/FileUtils.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace
{
    void write_file(const QString& _path, const QByteArray& _data)
    {
        QFile f(_path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(_data), _data.size());
    }

    QStringList entries(const QString& _dir)
    {
        return QDir(_dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
} // namespace

TEST(FileUtils, SaveReplacesWholeContentOrKeepsExisting)
{
    testing_support::temp_data_dir dir;
    const QString path = dir.file(QStringLiteral("a.txt"));

    ASSERT_TRUE(Utils::saveToFile(path, "a long first content", Utils::KeepExisting));
    EXPECT_TRUE(Utils::saveToFile(path, "short", Utils::Overwrite));
    EXPECT_EQ(Utils::readAll(path), QByteArray("short"));

    testing_support::log_capture log;
    EXPECT_FALSE(Utils::saveToFile(path, "other", Utils::KeepExisting));
    EXPECT_EQ(Utils::readAll(path), QByteArray("short"));
    EXPECT_TRUE(log.contains(QStringLiteral("failed to save data %1: file already exists").arg(path)));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("a.txt")});
}

TEST(FileUtils, SaveIntoMissingFolderFailsWithWarning)
{
    testing_support::temp_data_dir dir;
    const QString path = dir.file(QStringLiteral("missing/a.txt"));
    testing_support::log_capture log;
    EXPECT_FALSE(Utils::saveToFile(path, "x"));
    EXPECT_TRUE(log.contains(QStringLiteral("failed to open %1 for writing: ").arg(path)));
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A write cut short (here by the file-size limit) must leave the old file whole
// and no temporary file behind.
TEST(FileUtils, InterruptedSaveKeepsOldContent)
{
    testing_support::temp_data_dir dir;
    const QString path = dir.file(QStringLiteral("store.stg"));
    write_file(path, "old content");

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    testing_support::log_capture log;
    const bool saved_ok = Utils::saveToFile(path, QByteArray(1 << 20, 'x'));

    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous_handler);

    EXPECT_FALSE(saved_ok);
    EXPECT_TRUE(log.contains(QStringLiteral("failed to write all data to %1").arg(path)) ||
                log.contains(QStringLiteral("failed to commit %1").arg(path)))
        << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Utils::readAll(path), QByteArray("old content"));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("store.stg")});
}

TEST(FileUtils, ReadAllOfMissingAndEmptyFiles)
{
    testing_support::temp_data_dir dir;
    {
        testing_support::log_capture log;
        EXPECT_TRUE(Utils::readAll(dir.file(QStringLiteral("none"))).isEmpty());
        EXPECT_TRUE(log.contains(QStringLiteral("failed to open '%1' for reading: ").arg(dir.file(QStringLiteral("none")))));
    }
    write_file(dir.file(QStringLiteral("empty")), {});
    testing_support::log_capture log;
    EXPECT_TRUE(Utils::readAll(dir.file(QStringLiteral("empty"))).isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(FileUtils, CopyFile)
{
    testing_support::temp_data_dir dir;
    const QString src = dir.file(QStringLiteral("src.bin"));
    const QString dst = dir.file(QStringLiteral("sub/deeper/dst.bin"));
    write_file(src, "source");

    {
        testing_support::log_capture log;
        EXPECT_FALSE(Utils::copyFile(dir.file(QStringLiteral("none")), dst));
        EXPECT_TRUE(log.contains(QStringLiteral("source doesn't exist")));
    }

    EXPECT_TRUE(Utils::copyFile(src, dst, Utils::KeepExisting));
    EXPECT_EQ(Utils::readAll(dst), QByteArray("source"));

    write_file(src, "newer");
    {
        testing_support::log_capture log;
        EXPECT_FALSE(Utils::copyFile(src, dst, Utils::KeepExisting));
        EXPECT_TRUE(log.contains(QStringLiteral("source=[%1], destination=[%2], overwrite=0").arg(src, dst)));
        EXPECT_TRUE(log.contains(QStringLiteral("%1 already exists, abort").arg(dst)));
        EXPECT_EQ(Utils::readAll(dst), QByteArray("source"));
    }
    EXPECT_TRUE(Utils::copyFile(src, dst, Utils::Overwrite));
    EXPECT_EQ(Utils::readAll(dst), QByteArray("newer"));
}

TEST(FileUtils, MoveFileToDir)
{
    testing_support::temp_data_dir dir;
    const QString file = dir.file(QStringLiteral("dump.dmp"));
    const QString target = dir.file(QStringLiteral("reports/sent"));
    write_file(file, "dump");

    Utils::moveFileToDir(file, target);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(Utils::readAll(target + QStringLiteral("/dump.dmp")), QByteArray("dump"));

    // A file of the same name is already there: nothing is replaced.
    write_file(file, "second");
    {
        testing_support::log_capture log;
        Utils::moveFileToDir(file, target);
        const QString expected = QStringLiteral("\"move %1 to %2 failed! reason: QFile::rename failed\"").arg(file, target);
        EXPECT_TRUE(log.contains(expected)) << log.lines().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(Utils::readAll(file), QByteArray("second"));
    EXPECT_EQ(Utils::readAll(target + QStringLiteral("/dump.dmp")), QByteArray("dump"));

    {
        testing_support::log_capture log;
        Utils::moveFileToDir(file, file);
        EXPECT_TRUE(log.contains(QStringLiteral("reason: %1 isn't dir path!").arg(file)));
        Utils::moveFileToDir(dir.file(QStringLiteral("none")), target);
        EXPECT_TRUE(log.contains(QStringLiteral("reason: %1 isn't file!").arg(dir.file(QStringLiteral("none")))));
    }
}

TEST(FileUtils, UniqueFilePath)
{
    testing_support::temp_data_dir dir;
    const QString d = QFileInfo(dir.path()).absoluteFilePath();
    for (const char* name : {"report.tar.gz", "report(1).tar.gz", "noext", "averyverylongname.txt", "averyverylongname(1).txt"})
        write_file(d + QLatin1Char('/') + QLatin1String(name), "x");

    EXPECT_EQ(Utils::uniqueFilePath(d + QStringLiteral("/report.tar.gz")), d + QStringLiteral("/report(2).tar.gz"));
    EXPECT_EQ(Utils::uniqueFilePath(QFileInfo(d + QStringLiteral("/noext"))), d + QStringLiteral("/noext(1)."));
    EXPECT_EQ(Utils::uniqueFilePath(d + QStringLiteral("/missing.txt")), d + QStringLiteral("/missing.txt"));

    // The base name is cut so that the candidate fits the limit.
    const QString full = d + QStringLiteral("/averyverylongname.txt");
    const int limit = d.size() + int(std::strlen("/averyverylong(1).txt"));
    EXPECT_EQ(Utils::uniqueFilePath(full, limit), d + QStringLiteral("/averyverylong(1).txt"));
    // A limit shorter than the folder leaves the base name whole.
    EXPECT_EQ(Utils::uniqueFilePath(full, 5), d + QStringLiteral("/averyverylongname(2).txt"));
}

TEST(FileUtils, ReadIniValuesAndTrailingDots)
{
    testing_support::temp_data_dir dir;
    const QString ini = dir.file(QStringLiteral("app.ini"));
    write_file(ini, "fulllog=true\n[dev]\napp_update_interval_secs=60\n");
    const auto values = Utils::readIniValues(ini);
    EXPECT_EQ(values.keys(), (QStringList{QStringLiteral("dev/app_update_interval_secs"), QStringLiteral("fulllog")}));
    EXPECT_EQ(values.value(QStringLiteral("dev/app_update_interval_secs")).toInt(), 60);
    EXPECT_TRUE(Utils::readIniValues(dir.file(QStringLiteral("none.ini"))).isEmpty());

    const std::pair<const char*, const char*> cases[] = {{"a.b...", "a.b"}, {"...", ""}, {"a.b", "a.b"}, {"", ""}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Utils::removeTrailingDots(QLatin1String(in)), QLatin1String(out)) << in;
}
