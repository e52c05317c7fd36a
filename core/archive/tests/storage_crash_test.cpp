// A writer process is killed (SIGKILL) while it appends records and replaces whole files,
// plain and encrypted; what it had been told was written must be there afterwards.
//
// The writer is this test program itself, started again with a filter that runs only
// the writer below, so that it begins as a clean single-threaded process.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "storage_test_support.h"
#include "tests/support/log_capture.h"

extern char** environ;

using namespace storage_testing;

namespace
{
    constexpr const char* folder_env = "PALVEX_STORAGE_CRASH_DIR";
    constexpr const char* start_env = "PALVEX_STORAGE_CRASH_START";
    constexpr int report_fd = 3;
    constexpr const char* crash_master_key = "crash test master key";

    struct file_set
    {
        char tag; // 'p' plain, 'e' encrypted
        encryption_mode mode;
        const char* records;
        const char* whole;
    };
    const file_set files[] = {
        {'p', encryption_mode::none, "plain_db", "plain.stg"},
        {'e', encryption_mode::master_key, "encrypted_db", "encrypted.stg"},
    };

    // Contents differ in length and bytes from one number to the next, so a record or a
    // file that is cut, mixed or misplaced never matches.
    std::string record_content(char _tag, int64_t _seq)
    {
        std::string s = std::string(1, _tag) + ":" + std::to_string(_seq) + ":";
        s.append(size_t((_seq * 7919) % 700), char('a' + _seq % 26));
        return s;
    }

    std::string whole_content(char _tag, int64_t _seq)
    {
        std::string s = std::string(1, _tag) + ":" + std::to_string(_seq) + ":";
        s.append(size_t((_seq * 104729) % 9000 + 1), char('A' + _seq % 26));
        return s;
    }

    bool report(const std::string& _line)
    {
        const std::string line = _line + "\n";
        return ::write(report_fd, line.data(), line.size()) == ssize_t(line.size());
    }

    struct written_record
    {
        int64_t offset;
        int64_t seq;
    };

    // What the writer reported, per file tag.
    struct reports
    {
        std::map<char, std::vector<written_record>> records;
        std::map<char, int64_t> last_save;
        std::map<char, int> records_this_round;
        std::map<char, int> saves_this_round;
        int64_t max_record_seq = -1;
    };

    void take_report(const std::string& _line, reports& _r)
    {
        std::istringstream in(_line);
        std::string kind;
        char tag = 0;
        int64_t seq = 0;
        in >> kind >> tag >> seq;
        if (kind == "r")
        {
            int64_t offset = 0;
            in >> offset;
            _r.records[tag].push_back({offset, seq});
            ++_r.records_this_round[tag];
            _r.max_record_seq = std::max(_r.max_record_seq, seq);
        }
        else if (kind == "w")
        {
            _r.last_save[tag] = seq;
            ++_r.saves_this_round[tag];
        }
    }

    std::string self_path()
    {
        char buffer[4096];
        const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
        return length > 0 ? std::string(buffer, size_t(length)) : std::string();
    }

    // Starts the writer; its reports arrive on the returned descriptor.
    pid_t start_writer(const fs::path& _folder, int64_t _record_start, int64_t _save_start, int& _reports)
    {
        int pipe_fds[2];
        if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
            return -1;

        const std::string exe = self_path();
        std::vector<std::string> args = {exe, "--gtest_filter=archive_storage_crash_writer.*"};
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "PALVEX_STORAGE_CRASH_", 21) != 0 && std::strncmp(*e, "TMPDIR=", 7) != 0)
                env.emplace_back(*e);
        // The killed writer cannot remove its temporary folders: they go where ours go.
        env.push_back("TMPDIR=" + _folder.parent_path().string());
        env.push_back(std::string(folder_env) + "=" + _folder.string());
        env.push_back(std::string(start_env) + "=" + std::to_string(_record_start) + "," + std::to_string(_save_start));

        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], report_fd);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int spawned = ::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe_fds[1]);
        if (spawned != 0)
        {
            ::close(pipe_fds[0]);
            return -1;
        }
        _reports = pipe_fds[0];
        return pid;
    }

    // Reads whole lines from _fd until _enough says so, the writer ends or the time is up.
    // True when _enough was reached.
    template <typename Enough> bool read_reports(int _fd, std::string& _pending, reports& _r, Enough _enough, std::chrono::seconds _limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + _limit;
        char buffer[65536];
        while (!_enough())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            pollfd p{_fd, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0)
                continue;
            const ssize_t got = ::read(_fd, buffer, sizeof(buffer));
            if (got <= 0)
                return _enough();
            _pending.append(buffer, size_t(got));
            for (size_t end; (end = _pending.find('\n')) != std::string::npos;)
            {
                take_report(_pending.substr(0, end), _r);
                _pending.erase(0, end + 1);
            }
        }
        return true;
    }
} // namespace

// The writer: runs only when the test below starts it.
TEST(archive_storage_crash_writer, AppendAndSaveUntilKilled)
{
    const char* folder_text = std::getenv(folder_env);
    const char* start_text = std::getenv(start_env);
    if (!folder_text || !start_text)
        GTEST_SKIP() << "started by archive_storage_crash only";
    common::encryption::set_master_key(crash_master_key);
    // A parent that went away closes the pipe: the next report ends the writer.
    ::signal(SIGPIPE, SIG_DFL);

    const fs::path folder(folder_text);
    int64_t record_seq = 0;
    int64_t save_seq = 0;
    char comma = 0;
    std::istringstream(start_text) >> record_seq >> comma >> save_seq;

    std::map<char, std::unique_ptr<storage>> open_files;
    const auto reopen = [&]
    {
        for (const auto& f : files)
        {
            open_files[f.tag] = std::make_unique<storage>(folder / f.records);
            ASSERT_TRUE(open_files[f.tag]->open({false, false}, f.mode, {}, true));
        }
    };
    reopen();

    // Never outlives a lost parent by much.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (int64_t i = 0; std::chrono::steady_clock::now() < give_up; ++i, ++record_seq)
    {
        for (const auto& f : files)
        {
            binary_stream data = stream_of(record_content(f.tag, record_seq));
            int64_t offset = -1;
            ASSERT_TRUE(open_files[f.tag]->write_data_block(data, offset).success);
            ASSERT_TRUE(report("r " + std::string(1, f.tag) + " " + std::to_string(record_seq) + " " + std::to_string(offset)));
        }
        if (i % 4 == 0)
        {
            for (const auto& f : files)
            {
                ASSERT_TRUE(storage::save_to_file(folder / f.whole, stream_of(whole_content(f.tag, save_seq)), f.mode, {}));
                ASSERT_TRUE(report("w " + std::string(1, f.tag) + " " + std::to_string(save_seq)));
            }
            ++save_seq;
        }
        if (i % 50 == 49)
            reopen();
    }
}

class archive_storage_crash : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous_master_key_ = common::encryption::get_master_key();
        common::encryption::set_master_key(crash_master_key);
    }
    void TearDown() override { common::encryption::set_master_key(previous_master_key_); }

    std::string previous_master_key_;
    testing_support::temp_data_dir dir_;
};

TEST_F(archive_storage_crash, KilledWriterLeavesEveryReturnedWrite)
{
    const fs::path folder = fs::path(dir_.path().toStdString()) / "archive" / "chat";
    reports r;
    int64_t record_start = 0;
    int64_t save_start = 0;

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        r.records_this_round.clear();
        r.saves_this_round.clear();

        int fd = -1;
        const pid_t pid = start_writer(folder, record_start, save_start, fd);
        ASSERT_GT(pid, 0);
        std::string pending;
        // Enough work that the kill lands somewhere in the middle of it; no timing is assumed.
        const bool busy = read_reports(
            fd, pending, r,
            [&]
            {
                for (const auto& f : files)
                    if (r.records_this_round[f.tag] < 150 || r.saves_this_round[f.tag] < 8)
                        return false;
                return true;
            },
            std::chrono::seconds(120));
        ::kill(pid, SIGKILL);
        // Whatever was reported before the kill counts as written.
        read_reports(
            fd, pending, r, [] { return false; }, std::chrono::seconds(60));
        ::close(fd);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(busy) << "the writer stopped early";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        for (const auto& f : files)
        {
            SCOPED_TRACE(f.records);
            testing_support::log_capture log;
            storage s(folder / f.records);
            ASSERT_TRUE(s.open({false, false}, f.mode, {}, true));
            const int64_t data_end = s.get_offset();
            // A block whose write was cut by the kill is dropped with what it held (and logged).
            const bool block_dropped = log.contains(QStringLiteral("last block of the file is incomplete"));
            auto& written = r.records[f.tag];
            std::vector<written_record> kept;
            for (const auto& w : written)
            {
                const std::string expected = record_content(f.tag, w.seq);
                if (block_dropped && w.offset + int64_t(expected.size()) + 16 > data_end)
                    continue;
                binary_stream out;
                ASSERT_TRUE(s.read_data_block(w.offset, out)) << "record " << w.seq << " at " << w.offset;
                ASSERT_EQ(unread(out), expected) << "record " << w.seq;
                kept.push_back(w);
            }
            if (block_dropped)
            {
                EXPECT_GE(data_end, kept.empty() ? 0 : kept.back().offset) << "only the end of the data is dropped";
            }
            written = kept;

            binary_stream whole;
            ASSERT_TRUE(storage::load_from_file(folder / f.whole, whole, f.mode, {}));
            const int64_t last = r.last_save[f.tag];
            const std::string found = unread(whole);
            EXPECT_TRUE(found == whole_content(f.tag, last) || found == whole_content(f.tag, last + 1))
                << "whole file " << f.whole << " is neither save " << last << " nor the next one";
        }

        // Numbers the killed writer may have used half-way are not used again.
        record_start = r.max_record_seq + 2;
        save_start = std::max(r.last_save['p'], r.last_save['e']) + 2;
    }
}
