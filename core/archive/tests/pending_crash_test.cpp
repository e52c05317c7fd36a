// A writer process is killed (SIGKILL) while it queues, confirms and deletes pending messages,
// plain and encrypted. After each kill the store must load whole: every message whose queueing
// was reported is there unless its confirmation began, and no file is left half written.
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "core/archive/not_sent_messages.h"
#include "storage_test_support.h"

namespace
{
    namespace fs = std::filesystem;

    constexpr int rounds_per_mode = 30;
    constexpr int rounds_per_folder = 10;
    const std::string crash_key = "pending crash key";
    const char* const chats[] = {"amy@x", "bob@x", "team@chat.hollis"};

    // What the writers reported since the folder was started.
    struct reported
    {
        std::set<int64_t> queued;
        std::set<int64_t> confirming;
        std::set<int64_t> deletions;
        std::set<int64_t> removing;
        // the message each killed writer may have been queueing when it died
        std::set<int64_t> in_flight;
        int64_t max_seq = 0;
        int64_t next = 0;

        void start(int64_t _seq) { next = _seq; }
        void end() { in_flight.insert(next); }

        void take(const std::string& _line)
        {
            std::istringstream in(_line);
            std::string kind;
            int64_t seq = 0;
            in >> kind >> seq;
            if (kind == "i")
            {
                queued.insert(seq);
                next = seq + 1;
            }
            else if (kind == "x")
                confirming.insert(seq);
            else if (kind == "d")
                deletions.insert(seq);
            else if (kind == "y")
                removing.insert(seq);
            max_seq = std::max(max_seq, seq);
        }
    };

    class archive_pending_crash : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (!qEnvironmentVariableIsSet("PALVEX_PENDING_CRASH"))
                GTEST_SKIP() << "runs as the ctest entry core_pending_crash";
            common::encryption::set_master_key(crash_key);
        }

        // Lets the writer report _reports changes and a little more, then kills it.
        bool kill_writer(const fs::path& _folder, int64_t _start, bool _encrypted, int _reports, std::chrono::microseconds _more,
                         reported& _r)
        {
            QProcess writer;
            auto environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("PALVEX_PENDING_KEY"), QString::fromStdString(crash_key));
            writer.setProcessEnvironment(environment);
            writer.start(testing_support::program_path(QStringLiteral("tests/programs/palvex_pending_writer")),
                         {QString::fromStdString(_folder.string()), QString::number(_start),
                          _encrypted ? QStringLiteral("encrypted") : QStringLiteral("plain")});
            if (!writer.waitForStarted(30000))
                return false;
            return storage_testing::kill_after_reports(writer, _reports, _more, [&_r](const std::string& _line) { _r.take(_line); });
        }

        void check(const fs::path& _folder, const reported& _r)
        {
            std::set<int64_t> present;
            std::set<int64_t> deletions;
            {
                core::archive::pending_operations store(_folder / "pending.db", _folder / "pending.delete.db");
                for (const char* chat : chats)
                {
                    core::archive::history_block messages;
                    store.get_messages(chat, false, messages);
                    for (const auto& m : messages)
                        present.insert(std::stoll(m->get_internal_id().substr(1)));
                }
                std::string contact;
                std::vector<core::archive::delete_message> queued;
                if (store.get_pending_delete_messages(contact, queued))
                {
                    for (const auto& d : queued)
                        deletions.insert(d.message_id);
                }
            }
            // nothing was moved aside and no temporary file is left: each file is a whole one
            for (const auto& name : storage_testing::folder_entries(_folder))
                EXPECT_TRUE(name == "pending.db" || name == "pending.delete.db") << name;

            for (const auto seq : _r.queued)
            {
                if (_r.confirming.count(seq) == 0)
                    EXPECT_EQ(present.count(seq), 1u) << "queued message " << seq << " is lost";
            }
            for (const auto seq : present)
                EXPECT_TRUE(_r.queued.count(seq) != 0 || _r.in_flight.count(seq) != 0) << "message " << seq << " was never queued";
            for (const auto seq : _r.deletions)
            {
                if (_r.removing.count(seq) == 0)
                    EXPECT_EQ(deletions.count(seq), 1u) << "queued deletion " << seq << " is lost";
            }
        }
    };
} // namespace

TEST_F(archive_pending_crash, killed_writers_leave_whole_stores)
{
    testing_support::temp_data_dir dir;
    std::mt19937 random(20261217);
    for (const bool encrypted : {false, true})
    {
        SCOPED_TRACE(encrypted ? "encrypted" : "plain");
        // the checks read the files as the writer wrote them
        std::unique_ptr<storage_testing::dispatcher_scope> scope;
        if (encrypted)
            scope = std::make_unique<storage_testing::dispatcher_scope>(true);
        fs::path folder;
        reported r;
        int64_t start = 1;
        int kills = 0;
        for (int round = 0; round < rounds_per_mode; ++round)
        {
            if (round % rounds_per_folder == 0)
            {
                folder = fs::path(dir.path().toStdString()) / ((encrypted ? "e" : "p") + std::to_string(round));
                fs::create_directories(folder);
                r = reported();
            }
            const int reports = int(random() % 60) + 1;
            const auto more = std::chrono::microseconds(random() % 3000);
            r.start(start);
            if (kill_writer(folder, start, encrypted, reports, more, r))
                ++kills;
            r.end();
            check(folder, r);
            if (HasFailure())
                return;
            start = r.max_seq + 1000;
        }
        EXPECT_GT(kills, rounds_per_mode / 2) << "the writer should be killed, not end by itself";
    }
}
