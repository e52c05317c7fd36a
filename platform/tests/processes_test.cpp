#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/peer_credentials.h"
#include "platform/processes.h"

namespace processes = platform::processes;

TEST(Processes, OwnProcessIsListedWithItsUserAndName)
{
    int error = -1;
    const auto all = processes::list(error);
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(std::is_sorted(all->begin(), all->end()));
    EXPECT_NE(std::find(all->begin(), all->end(), static_cast<uint32_t>(::getpid())), all->end());

    EXPECT_EQ(processes::real_uid(::getpid()), platform::current_uid());
    EXPECT_EQ(processes::executable_name(::getpid(), error), "platform_tests");
    EXPECT_EQ(error, 0);
}

TEST(Processes, HandleWaitsForAndEndsAProcess)
{
    const pid_t child = fork();
    if (child == 0)
    {
        for (;;)
            pause();
    }
    ASSERT_GT(child, 0);

    processes::handle process;
    ASSERT_TRUE(process.open(static_cast<uint32_t>(child)));
    EXPECT_EQ(process.wait_for_exit(50), processes::handle::wait_result::timed_out);
    ASSERT_TRUE(process.kill());
    EXPECT_EQ(process.wait_for_exit(5000), processes::handle::wait_result::exited);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    // the id is gone now
    EXPECT_FALSE(process.open(static_cast<uint32_t>(child)));
    EXPECT_EQ(process.error(), ESRCH);
    EXPECT_FALSE(processes::real_uid(static_cast<uint32_t>(child)).has_value());
    int error = 0;
    EXPECT_TRUE(processes::executable_name(static_cast<uint32_t>(child), error).isEmpty());
    EXPECT_EQ(error, ENOENT);
}
