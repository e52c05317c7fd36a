// A process that stores message blocks and dialog states of one chat is killed (SIGKILL) in the
// middle of its work, plain and encrypted; every block whose insert returned must read back,
// and the dialog state must be the last one merged or the one being merged. These run as the
// storage crash entry of ctest, not with the other archive tests.
//
// The writer is this test program itself, started again with a filter that runs only the
// writer below.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/archive/contact_archive.h"
#include "storage_test_support.h"

extern char** environ;

namespace chat_crash_testing
{
    namespace fs = std::filesystem;
    using core::archive::contact_archive;

    constexpr const char* folder_env = "PALVEX_CHAT_CRASH_DIR";
    constexpr const char* mode_env = "PALVEX_CHAT_CRASH_MODE";
    constexpr int report_fd = 3;
    constexpr const char* crash_key = "chat crash test master key";
    constexpr int64_t block_size = 5;
    // Kills per mode; each lands after a random number of blocks and a random moment more.
    constexpr int rounds = 20;

    std::string text_of(int64_t _id)
    {
        return "message " + std::to_string(_id) + " " + std::string(size_t(_id * 37 % 300), char('a' + _id % 26));
    }

    core::archive::history_block block_after(int64_t _last)
    {
        core::archive::history_block block;
        for (int64_t id = _last + 1; id <= _last + block_size; ++id)
        {
            auto m = std::make_shared<core::archive::history_message>();
            m->set_msgid(id);
            m->set_prev_msgid(id - 1 == 0 ? -1 : id - 1);
            m->set_text(text_of(id));
            block.push_back(m);
        }
        return block;
    }

    core::archive::dlg_state state_at(int64_t _last)
    {
        core::archive::dlg_state state;
        state.set_last_msgid(_last);
        state.set_unreads(uint32_t(_last % 1000));
        return state;
    }

    bool report(const std::string& _line)
    {
        const std::string line = _line + "\n";
        return ::write(report_fd, line.data(), line.size()) == ssize_t(line.size());
    }

    std::string self_path()
    {
        char buffer[4096];
        const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
        return length > 0 ? std::string(buffer, size_t(length)) : std::string();
    }

    pid_t start_writer(const fs::path& _folder, bool _encrypted, int& _reports)
    {
        int pipe_fds[2];
        if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
            return -1;
        const std::string exe = self_path();
        std::vector<std::string> args = {exe, "--gtest_filter=contact_archive_crash_writer.*"};
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
        {
            if (std::strncmp(*e, "PALVEX_CHAT_CRASH_", 18) != 0 && std::strncmp(*e, "TMPDIR=", 7) != 0)
                env.emplace_back(*e);
        }
        env.push_back("TMPDIR=" + _folder.parent_path().string());
        env.push_back(std::string(folder_env) + "=" + _folder.string());
        env.push_back(std::string(mode_env) + "=" + (_encrypted ? "e" : "p"));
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

    struct progress
    {
        int64_t last_block = 0;
        int64_t last_state = 0;
        int blocks_this_run = 0;
    };

    // Reads whole report lines until _enough, the writer's end or the limit; true when _enough was reached.
    template <typename Enough> bool read_reports(int _fd, std::string& _pending, progress& _p, Enough _enough, std::chrono::seconds _limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + _limit;
        char buffer[4096];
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
                std::istringstream in(_pending.substr(0, end));
                _pending.erase(0, end + 1);
                std::string kind;
                int64_t id = 0;
                in >> kind >> id;
                if (kind == "b")
                {
                    _p.last_block = id;
                    ++_p.blocks_this_run;
                }
                else if (kind == "s")
                {
                    _p.last_state = id;
                }
            }
        }
        return true;
    }
} // namespace chat_crash_testing

using namespace chat_crash_testing;

TEST(contact_archive_crash_writer, InsertAndMergeUntilKilled)
{
    const char* folder_text = std::getenv(folder_env);
    const char* mode_text = std::getenv(mode_env);
    if (!folder_text || !mode_text)
        GTEST_SKIP() << "started by contact_archive_crash only";
    common::encryption::set_master_key(crash_key);
    ::signal(SIGPIPE, SIG_DFL);
    std::optional<storage_testing::dispatcher_scope> encryption;
    if (mode_text[0] == 'e')
        encryption.emplace(true);

    contact_archive archive(folder_text, "chat");
    archive.load();
    int64_t last = std::max<int64_t>(archive.last_id(), 0);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < give_up)
    {
        core::archive::headers_list headers;
        core::archive::dlg_state stored;
        core::archive::dlg_state_changes changes;
        core::archive::storage::result_type result;
        const auto block = block_after(last);
        archive.insert_history_block(block, headers, stored, changes, result, -1, false);
        ASSERT_TRUE(result.success);
        last += block_size;
        ASSERT_TRUE(report("b " + std::to_string(last)));
        archive.set_dlg_state(state_at(last), changes);
        ASSERT_TRUE(report("s " + std::to_string(last)));
    }
}

class contact_archive_crash : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        previous_key_ = common::encryption::get_master_key();
        common::encryption::set_master_key(crash_key);
        if (GetParam())
            encryption_.emplace(true);
    }
    void TearDown() override
    {
        encryption_.reset();
        common::encryption::set_master_key(previous_key_);
    }

    std::string previous_key_;
    testing_support::temp_data_dir dir_;
    std::optional<storage_testing::dispatcher_scope> encryption_;
};

INSTANTIATE_TEST_SUITE_P(plain_and_encrypted, contact_archive_crash, ::testing::Bool());

TEST_P(contact_archive_crash, KilledWriterKeepsEveryReturnedBlockAndAWholeState)
{
    const auto seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    const fs::path folder = fs::path(dir_.path().toStdString()) / "archive" / "chat";
    progress p;
    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        p.blocks_this_run = 0;
        const int blocks = std::uniform_int_distribution<int>(1, 30)(random);
        const auto more = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
        int fd = -1;
        const pid_t pid = start_writer(folder, GetParam(), fd);
        ASSERT_GT(pid, 0);
        std::string pending;
        const bool busy = read_reports(
            fd, pending, p, [&] { return p.blocks_this_run >= blocks; }, std::chrono::seconds(120));
        std::this_thread::sleep_for(more);
        ::kill(pid, SIGKILL);
        read_reports(
            fd, pending, p, [] { return false; }, std::chrono::seconds(60));
        ::close(fd);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(busy) << "the writer stopped early";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";

        contact_archive archive(folder, "chat");
        archive.load();

        // A write the kill cut is undone at the next open: every returned block reads back whole.
        std::vector<int64_t> ids;
        for (int64_t id = 1; id <= p.last_block; ++id)
            ids.push_back(id);
        core::archive::history_block read;
        archive.get_messages_buddies(ids, read);
        ASSERT_EQ(read.size(), ids.size());
        for (size_t i = 0; i < read.size(); ++i)
        {
            ASSERT_EQ(read[i]->get_msgid(), ids[i]);
            ASSERT_EQ(read[i]->get_text(), text_of(ids[i])) << "message " << ids[i];
        }
        EXPECT_TRUE(archive.get_messages_for_update().empty());
        core::archive::archive_hole hole;
        EXPECT_EQ(archive.get_next_hole(-1, hole, -1), core::archive::archive_hole_error::no_hole)
            << "hole from " << hole.from << " to " << hole.to;

        // A merge follows the report of its block: the state is the last one reported, or that of
        // the last reported block when the kill cut its merge or its report. Before the first merge
        // the state may not exist yet.
        const auto state = archive.get_dlg_state();
        const int64_t old_state = p.last_state == 0 ? -1 : p.last_state;
        EXPECT_TRUE(state.get_last_msgid() == old_state || state.get_last_msgid() == p.last_block)
            << state.get_last_msgid() << " against " << p.last_state << ", last block " << p.last_block;
        if (state.get_last_msgid() > 0)
        {
            EXPECT_EQ(state.get_unreads(), uint32_t(state.get_last_msgid() % 1000)) << "the state is one merge, not a mix";
        }
        // what a cut rewrite or a cut write left beside the files is gone after the first load
        for (const auto& name : storage_testing::folder_entries(folder))
        {
            const bool known = name == "_idx6" || name == "_db6" || name == "_ste6" || name == "_mentions1";
            EXPECT_TRUE(known) << name << " is left in the folder";
        }
        // the next round starts from the state found
        p.last_state = std::max(p.last_state, state.get_last_msgid());
        if (HasFatalFailure())
            return;
    }
}

TEST_P(contact_archive_crash, DamagedTailTurnsIntoPlaceholdersFetchedAgain)
{
    const fs::path folder = fs::path(dir_.path().toStdString()) / "archive" / "chat";
    {
        contact_archive archive(folder, "chat");
        archive.load();
        for (int64_t last = 0; last < 4 * block_size; last += block_size)
        {
            core::archive::headers_list headers;
            core::archive::dlg_state stored;
            core::archive::dlg_state_changes changes;
            core::archive::storage::result_type result;
            archive.insert_history_block(block_after(last), headers, stored, changes, result, -1, false);
            ASSERT_TRUE(result.success);
        }
    }
    // what a disk, not a kill, does: the end of the data file is gone
    const auto data_file = folder / contact_archive::get_db_filename();
    fs::resize_file(data_file, fs::file_size(data_file) - 600);

    contact_archive archive(folder, "chat");
    archive.load();
    const std::vector<int64_t> ids = {1, 2, 3, 18, 19, 20};
    core::archive::history_block read;
    archive.get_messages_buddies(ids, read);
    ASSERT_EQ(read.size(), ids.size());
    EXPECT_EQ(read.front()->get_text(), text_of(1)) << "the head of the file is untouched";
    EXPECT_EQ(read.back()->get_text(), core::archive::messages_data::invalid_text);
    const auto to_fetch = archive.get_messages_for_update();
    ASSERT_FALSE(to_fetch.empty());
    EXPECT_EQ(to_fetch.back(), 20);
    for (const auto id : to_fetch)
        EXPECT_GT(id, 3);
}
