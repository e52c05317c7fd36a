// The own-info, mailbox and call-log caches are rewritten by a process that is killed at random
// moments: each file must then read as the version last reported or the one being written.
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <signal.h>

#include <QProcess>

#include <gtest/gtest.h>

#include "common.shared/encryption/cipher.h"
#include "core/archive/call_log_cache.h"
#include "core/connections/wim/mailbox_storage.h"
#include "core/connections/wim/my_info.h"
#include "core/connections/wim/tests/programs/account_cache_contents.h"
#include "tests/support/source_tree.h"
#include "tests/support/temp_dir.h"

namespace
{
    namespace contents = account_cache_contents;

    // -1 when the file does not read.
    int64_t my_info_version(const std::filesystem::path& _folder)
    {
        core::wim::my_info_cache cache;
        if (cache.load(_folder / contents::my_info_file) != 0)
            return -1;
        const auto& nick = cache.get_info()->get_nick();
        return nick.size() > 1 ? std::stoll(nick.substr(1)) : -1;
    }

    int64_t mailbox_version(const std::filesystem::path& _folder)
    {
        core::wim::mailbox_storage storage;
        if (storage.load(_folder / contents::mailbox_file) != 0 || storage.get_mailboxes().size() != 50)
            return -1;
        const auto first = storage.get_mailboxes().begin()->second.unread_count_;
        for (const auto& [email, box] : storage.get_mailboxes())
        {
            if (box.unread_count_ != first)
                return -1;
        }
        return first;
    }

    int64_t call_log_version(const std::filesystem::path& _folder)
    {
        core::archive::call_log_cache cache(_folder / contents::call_log_file);
        if (!cache.load() || cache.get_calls().size() != 20)
            return -1;
        return cache.get_calls().front().message.get_msgid() / 100;
    }
} // namespace

TEST(account_caches_crash, slow_each_cache_reopens_as_the_old_or_the_new_version)
{
    common::encryption::set_master_key(contents::master_key);
    testing_support::temp_data_dir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::mt19937 random(20261217);

    int64_t last_reported = -1;
    int64_t start = 1;
    for (int round = 0; round < 60; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        QProcess writer;
        writer.start(testing_support::program_path(QStringLiteral("tests/programs/palvex_account_cache_writer")),
                     {QString::fromStdString(folder.string()), QString::number(start)});
        ASSERT_TRUE(writer.waitForStarted(30000));

        // let it report a few rounds, then kill it somewhere inside the next ones
        const int wanted = 1 + int(random() % 3);
        std::string pending;
        int seen = 0;
        while (seen < wanted && writer.state() == QProcess::Running)
        {
            writer.waitForReadyRead(1000);
            pending += writer.readAllStandardOutput().toStdString();
            for (size_t end; (end = pending.find('\n')) != std::string::npos; ++seen)
            {
                last_reported = std::stoll(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(pid_t(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(30000));
        pending += writer.readAllStandardOutput().toStdString();
        for (size_t end; (end = pending.find('\n')) != std::string::npos;)
        {
            last_reported = std::stoll(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        ASSERT_GE(last_reported, start);

        for (const auto& [name, version] : {std::pair{"own info", my_info_version(folder)}, std::pair{"mailboxes", mailbox_version(folder)},
                                            std::pair{"call log", call_log_version(folder)}})
        {
            EXPECT_TRUE(version == last_reported || version == last_reported + 1)
                << name << ": read " << version << ", last reported " << last_reported;
        }
        start = last_reported + 2;
    }
}
