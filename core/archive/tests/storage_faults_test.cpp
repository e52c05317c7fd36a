// Writes cut where a killed writer would leave them, without timing: a writer process runs
// under a file-size limit, so its write stops at a chosen byte. With SIGXFSZ at its default
// the writer ends right there, as if killed; with SIGXFSZ ignored the write fails and the
// writer goes on.
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QStringList>

#include "core/archive/pending_draft_contacts.h"
#include "core/archive/tests/programs/storage_writer_contents.h"
#include "core/tools/tlvpack.h"
#include "storage_test_support.h"
#include "tests/support/log_capture.h"

using namespace storage_testing;
using core::archive::storage_options;

namespace
{
    namespace contents = storage_writer_contents;

    constexpr const char* writer_key = "fault test master key";

    struct writer_run
    {
        int exit_status = -1; // -1: ended by a signal
        std::vector<std::string> lines;
    };

    writer_run run_writer(const QStringList& _arguments)
    {
        QProcess process;
        process.start(storage_testing::storage_writer_program(), _arguments);
        writer_run run;
        if (!process.waitForFinished(60000))
        {
            process.kill();
            process.waitForFinished();
            return run;
        }
        if (process.exitStatus() == QProcess::NormalExit)
            run.exit_status = process.exitCode();
        const auto output = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const auto& line : output)
            run.lines.push_back(line.toStdString());
        return run;
    }

    // Every record of a file read from its start, which must be readable to its end.
    std::vector<std::string> all_records(const fs::path& _file, encryption_mode _mode)
    {
        std::vector<std::string> records;
        storage s(_file);
        EXPECT_TRUE(s.open(reading, _mode, {}, true));
        for (;;)
        {
            binary_stream out;
            if (!s.read_data_block(-1, out))
                break;
            records.push_back(unread(out));
        }
        EXPECT_EQ(s.get_last_error(), 1) << "the file reads to its end";
        return records;
    }

    bool has_leftovers(const fs::path& _folder)
    {
        for (const auto& name : folder_entries(_folder))
            if (name.size() > 4 && (name.compare(name.size() - 4, 4, ".tmp") == 0 || name.compare(name.size() - 5, 5, ".undo") == 0))
                return true;
        return false;
    }

    class archive_storage_faults : public ::testing::Test
    {
    protected:
        void SetUp() override { common::encryption::set_master_key(writer_key); }

        fs::path folder() const { return fs::path(dir_.path().toStdString()); }

        testing_support::temp_data_dir dir_;
    };
} // namespace

TEST_F(archive_storage_faults, AppendCutShortLosesNoWrittenRecord)
{
    const struct
    {
        const char* what;
        bool encrypted;
        std::vector<size_t> before; // records written and reported before the cut one
        int64_t cut;                // bytes of the cut write that reach the file
        size_t size;                // the record being written
        bool dies;                  // the writer ends at the cut, as if killed
    } cases[] = {
        {"plain, cut in the opening frame", false, {100, 2000}, 4, 3000, true},
        {"plain, cut in the content", false, {100, 2000}, 1000, 3000, true},
        {"plain, closing frame missing", false, {100, 2000}, 8 + 3000, 3000, true},
        {"plain, cut in the closing frame", false, {100, 2000}, 8 + 3000 + 5, 3000, true},
        {"plain, write fails and the writer goes on", false, {100, 2000}, 1000, 3000, false},
        // 4016 plain bytes take 4032 in the file; the record crosses into block 1
        {"encrypted, full block written, next block missing", true, {4000}, 4112 - 4032, 500, true},
        {"encrypted, cut in the next block", true, {4000}, 4112 - 4032 + 100, 500, true},
        {"encrypted, block boundary, writer goes on", true, {4000}, 4112 - 4032, 500, false},
        // the last block is ciphered again from its last 16 bytes on
        {"encrypted, last block rewritten and cut", true, {100}, 20, 300, true},
        {"encrypted, last block rewritten, nothing added", true, {100}, 0, 300, true},
        {"encrypted, last block rewritten and cut, writer goes on", true, {100}, 20, 300, false},
        {"encrypted, record of several blocks cut", true, {100, 2000}, 5000, 10000, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto file = folder() / (std::string(c.encrypted ? "encrypted" : "plain") + ".db");
        std::error_code ec;
        fs::remove(file, ec);
        const auto mode = c.encrypted ? encryption_mode::master_key : encryption_mode::none;

        std::vector<std::string> expected;
        {
            storage s(file);
            ASSERT_TRUE(s.open(appending, mode, {}, true));
            for (size_t i = 0; i < c.before.size(); ++i)
            {
                expected.push_back(contents::record('a', int64_t(i), c.before[i]));
                binary_stream data = stream_of(expected.back());
                int64_t offset = 0;
                ASSERT_TRUE(s.write_data_block(data, offset).success);
            }
        }
        const auto size_before = int64_t(fs::file_size(file));

        const auto run = run_writer({QStringLiteral("append"), QString::fromStdString(file.string()),
                                     c.encrypted ? QString::fromLatin1(writer_key) : QStringLiteral("-"),
                                     QString::number(size_before + c.cut), c.dies ? QStringLiteral("die") : QStringLiteral("ignore"),
                                     QStringLiteral("100:%1").arg(c.size), QStringLiteral("101:700")});
        if (c.dies)
        {
            EXPECT_EQ(run.exit_status, -1) << "the writer ended at the cut";
            EXPECT_TRUE(run.lines.empty());
        }
        else
        {
            ASSERT_EQ(run.exit_status, 0);
            ASSERT_EQ(run.lines.size(), 2u);
            EXPECT_EQ(run.lines[0], "fail 100");
            EXPECT_EQ(run.lines[1].substr(0, 7), "ok 101 ");
            expected.push_back(contents::record('a', 101, 700));
        }

        // A record appended now follows the last one written.
        {
            storage s(file);
            ASSERT_TRUE(s.open(appending, mode, {}, true));
            expected.push_back("after the cut");
            binary_stream data = stream_of(expected.back());
            int64_t offset = 0;
            ASSERT_TRUE(s.write_data_block(data, offset).success);
        }
        EXPECT_EQ(all_records(file, mode), expected);
        EXPECT_FALSE(has_leftovers(folder()));
    }
}

// Files that an earlier version left with a record cut short at their end.
TEST_F(archive_storage_faults, AppendingCutsATornTailBackToTheLastWholeRecord)
{
    const std::string first = framed(content(300));
    const std::string torn = framed(content(2000));
    // a record whose length fields disagree: damage, not a cut write
    std::string damaged = framed("damaged");
    damaged[damaged.size() - 1] = '\x05';
    const std::string key_text = writer_key;

    const struct
    {
        const char* what;
        bool encrypted;
        std::string plain;
        size_t kept; // plain bytes that stay
    } cases[] = {
        {"cut in the opening frame", false, first + torn.substr(0, 5), first.size()},
        {"opening frame only", false, first + torn.substr(0, 8), first.size()},
        {"cut in the content", false, first + torn.substr(0, 1200), first.size()},
        {"closing frame missing", false, first + torn.substr(0, torn.size() - 8), first.size()},
        {"cut in the closing frame", false, first + torn.substr(0, torn.size() - 3), first.size()},
        {"only a cut record", false, torn.substr(0, 100), 0},
        {"encrypted, data ends at a block boundary", true, (first + torn + torn).substr(0, 4096), first.size() + torn.size()},
        {"encrypted, cut in a later block", true, (first + torn + torn + torn).substr(0, 5000), first.size() + 2 * torn.size()},
        {"damage of another shape stays", false, first + damaged, first.size() + damaged.size()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto file = folder() / "torn.db";
        const auto mode = c.encrypted ? encryption_mode::master_key : encryption_mode::none;
        write_file(file, c.encrypted ? block_file(c.plain, key_text) : c.plain);

        testing_support::log_capture log;
        {
            storage s(file);
            ASSERT_TRUE(s.open(appending, mode, {}, true));
            EXPECT_EQ(s.get_offset(), int64_t(c.kept));
            binary_stream data = stream_of("appended");
            int64_t offset = 0;
            ASSERT_TRUE(s.write_data_block(data, offset).success);
            EXPECT_EQ(offset, int64_t(c.kept));
        }
        const std::string expected = c.plain.substr(0, c.kept) + framed("appended");
        EXPECT_EQ(read_file(file), c.encrypted ? block_file(expected, key_text) : expected);
        EXPECT_EQ(log.contains(QStringLiteral("record cut short at the end of the file dropped")), c.kept < c.plain.size());
    }
}

TEST_F(archive_storage_faults, PendingDraftsKeepTheirListWhenASaveIsCutShort)
{
    const auto file = folder() / "pending.drafts.db";
    {
        core::archive::pending_draft_contacts list(file);
        list.add("first@example.org", 10);
        list.add("second@example.org", 20);
    }
    const auto size_before = int64_t(fs::file_size(file));

    // The new list does not fit under the limit: the writer ends in the middle of its save.
    const auto run = run_writer({QStringLiteral("pending"), QString::fromStdString(file.string()), QString::number(size_before - 10),
                                 QStringLiteral("die"), QStringLiteral("third@example.org"), QStringLiteral("30")});
    EXPECT_EQ(run.exit_status, -1) << "the writer ended in its save";
    EXPECT_TRUE(has_leftovers(folder())) << "its temporary file stays behind";

    std::vector<std::string> contacts;
    for (auto& record : all_records(file, encryption_mode::none))
    {
        core::tools::tlvpack pack;
        binary_stream stream = stream_of(record);
        ASSERT_TRUE(pack.unserialize(stream));
        contacts.push_back(pack.get_item(1)->get_value_string());
    }
    EXPECT_EQ(contacts, (std::vector<std::string>{"second@example.org", "first@example.org"}));

    core::archive::pending_draft_contacts list(file);
    EXPECT_EQ(list.get_next(), "first@example.org");
    EXPECT_FALSE(has_leftovers(folder())) << "the next load removes what the dead writer left";
}

TEST_F(archive_storage_faults, TemporaryFilesOfDeadProcessesAreRemoved)
{
    const pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ASSERT_GT(dead, 0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string dead_pid = std::to_string(dead);
    const std::string own_pid = std::to_string(::getpid());

    const auto file = folder() / "settings.stg";
    ASSERT_TRUE(storage::save_to_file(file, stream_of("settings"), encryption_mode::none, {}));
    const struct
    {
        std::string name;
        bool removed;
    } cases[] = {
        {"settings.stg." + dead_pid + ".1.tmp", true},
        {"settings.stg." + dead_pid + ".27.tmp", true},
        {"settings.stg." + own_pid + ".1.tmp", false},
        {"settings.stg.1.1.tmp", false}, // a process that runs
        {"settings.stg.x" + dead_pid + ".1.tmp", false},
        {"settings.stg." + dead_pid + ".tmp", false},
        {"settings.stg." + dead_pid + ".1.tmp.old", false},
        {"other.stg." + dead_pid + ".1.tmp", false},
        // the undo journal of a cut write into a temporary, with or without the temporary left
        {"settings.stg." + dead_pid + ".1.tmp.undo", true},
        {"settings.stg." + dead_pid + ".5.tmp.undo", true},
        {"settings.stg." + own_pid + ".1.tmp.undo", false},
        {"other.stg." + dead_pid + ".1.tmp.undo", false},
    };
    for (const auto& c : cases)
        write_file(folder() / c.name, "half a save");

    binary_stream loaded;
    ASSERT_TRUE(storage::load_from_file(file, loaded, encryption_mode::none, {}));
    EXPECT_EQ(unread(loaded), "settings");
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(folder() / c.name), !c.removed) << c.name;
}
