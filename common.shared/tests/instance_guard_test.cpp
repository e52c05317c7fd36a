#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "common.shared/utils/InstanceGuard.h"
#include "platform/runtime_dir.h"
#include "tests/support/log_capture.h"

using common::utils::InstanceGuard;

namespace
{
    // Keeps environment variables as they were before the test.
    class saved_env
    {
    public:
        explicit saved_env(std::initializer_list<const char*> _names)
        {
            for (auto n : _names)
                saved_.push_back({n, qEnvironmentVariableIsSet(n), qgetenv(n)});
        }
        ~saved_env()
        {
            for (const auto& s : saved_)
            {
                if (s.was_set)
                    qputenv(s.name, s.value);
                else
                    qunsetenv(s.name);
            }
        }

    private:
        struct item
        {
            const char* name;
            bool was_set;
            QByteArray value;
        };
        std::vector<item> saved_;
    };

    // A child process that holds a guard until it is killed.
    pid_t hold_in_child(bool _forInstaller)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return -1;
        const pid_t pid = fork();
        if (pid == 0)
        {
            close(ready[0]);
            InstanceGuard guard(_forInstaller);
            const char held = guard.isMainInstance() ? '1' : '0';
            if (write(ready[1], &held, 1) != 1)
                _exit(2);
            for (;;)
                pause();
        }
        close(ready[1]);
        char held = 0;
        const bool ok = read(ready[0], &held, 1) == 1 && held == '1';
        close(ready[0]);
        if (!ok)
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -1;
        }
        return pid;
    }

    void end_child(pid_t _pid)
    {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
    }
} // namespace

TEST(InstanceGuard, FirstHolderIsMainUntilItEnds)
{
    auto first = std::make_unique<InstanceGuard>(false);
    EXPECT_TRUE(first->isValid());
    EXPECT_TRUE(first->isMainInstance());
    EXPECT_EQ(first->error(), 0);

    InstanceGuard second(false);
    EXPECT_TRUE(second.isValid());
    EXPECT_FALSE(second.isMainInstance());
    EXPECT_EQ(second.error(), 0);

    // the installer's guard is a different name
    EXPECT_TRUE(InstanceGuard(true).isMainInstance());

    first.reset();
    EXPECT_TRUE(second.recreate());
    EXPECT_FALSE(second.isMainInstance());               // the claim's answer stays
    EXPECT_FALSE(InstanceGuard(false).isMainInstance()); // but the lock is held now
    EXPECT_TRUE(second.detach());
    EXPECT_FALSE(second.isValid());
    EXPECT_TRUE(InstanceGuard(false).isMainInstance());
}

TEST(InstanceGuard, AnotherProcessHoldsTheNameUntilItDies)
{
    const pid_t child = hold_in_child(false);
    ASSERT_GT(child, 0);
    {
        InstanceGuard guard(false);
        EXPECT_TRUE(guard.isValid());
        EXPECT_FALSE(guard.isMainInstance());
    }
    end_child(child); // killed, never released by itself
    EXPECT_TRUE(InstanceGuard(false).isMainInstance());
}

TEST(InstanceGuard, InstallerCheck)
{
    {
        testing_support::log_capture log;
        EXPECT_FALSE(common::utils::installerIsRunning());
        EXPECT_TRUE(log.contains("Installer guard: is_valid=1, is_main_instance=1, error=0"));
    }
    // the check does not keep the installer's name
    EXPECT_TRUE(InstanceGuard(true).isMainInstance());

    const pid_t installer = hold_in_child(true);
    ASSERT_GT(installer, 0);
    {
        testing_support::log_capture log;
        EXPECT_TRUE(common::utils::installerIsRunning());
        EXPECT_TRUE(log.contains("Installer guard: is_valid=1, is_main_instance=0, error=0"));
    }
    end_child(installer);
    EXPECT_FALSE(common::utils::installerIsRunning());
}

TEST(InstanceGuard, UnusableRuntimeFolderIsAnErrorNotAnInstaller)
{
    saved_env env({platform::runtime_dir_env});
    QTemporaryDir dir;
    const auto blocked = dir.filePath("file");
    QFile(blocked).open(QIODevice::WriteOnly);
    qputenv(platform::runtime_dir_env, (blocked + "/runtime").toUtf8()); // a folder below a file

    InstanceGuard guard(false);
    EXPECT_FALSE(guard.isValid());
    EXPECT_FALSE(guard.isMainInstance());
    EXPECT_NE(guard.error(), 0);

    testing_support::log_capture log;
    EXPECT_FALSE(common::utils::installerIsRunning());
    EXPECT_TRUE(log.contains("Installer guard could not be made"));
}

TEST(InstanceGuard, LockStaysInThePrivateRuntimeFolder)
{
    saved_env env({"USER"});
    qputenv("USER", "../../etc/x");
    InstanceGuard guard(false);
    ASSERT_TRUE(guard.isMainInstance());
    const QFileInfo lock(guard.lockPath());
    EXPECT_EQ(lock.absolutePath(), platform::runtime_dir());
    EXPECT_TRUE(lock.exists());
    EXPECT_EQ(QFileInfo(platform::runtime_dir()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
}

TEST(InstanceGuard, UserNames)
{
    saved_env env({"USER", "USERNAME"});
    const struct
    {
        const char* user;     // nullptr: unset
        const char* username; // nullptr: unset
        uint32_t hash;
    } cases[] = {
        {"ab", nullptr, 31u * 'a' + 'b'},
        {nullptr, "ab", 31u * 'a' + 'b'},
        {"", "ab", 31u * 'a' + 'b'},
        {"b", "ab", 'b'},
        {nullptr, nullptr, 0},
        {"alice", nullptr, 92903040u},
    };
    for (const auto& c : cases)
    {
        c.user ? qputenv("USER", c.user) : qunsetenv("USER");
        c.username ? qputenv("USERNAME", c.username) : qunsetenv("USERNAME");
        EXPECT_EQ(common::utils::userNameHash(), c.hash) << (c.user ? c.user : "-") << " " << (c.username ? c.username : "-");
    }

    // the key names the user of "USER"; a Windows-only "USERNAME" changes nothing
    qputenv("USER", "Jörg");
    qputenv("USERNAME", "other");
    EXPECT_TRUE(common::utils::userKey().endsWith(QString::fromUtf8("_Jörg")));
    qputenv("USER", "bob");
    const auto bob = common::utils::userKey();
    qputenv("USERNAME", "carol");
    EXPECT_EQ(common::utils::userKey(), bob);
    qputenv("USER", "carol");
    EXPECT_NE(common::utils::userKey(), bob);
}
