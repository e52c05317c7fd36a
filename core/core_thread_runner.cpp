#include "core_thread_runner.h"

#include <mutex>
#include <shared_mutex>
#include <utility>

namespace core
{
    namespace
    {
        std::shared_mutex g_runner_mutex;
        core_thread_runner g_runner;
    } // namespace

    void set_core_thread_runner(core_thread_runner _runner)
    {
        core_thread_runner previous;
        {
            std::unique_lock<std::shared_mutex> lock(g_runner_mutex);
            previous = std::exchange(g_runner, std::move(_runner));
        }
        // previous (and whatever it holds) goes here, outside the lock
    }

    void post_to_core_thread(core_thread_function _function)
    {
        // Shared lock: hand-overs from many threads run side by side, and
        // set_core_thread_runner waits until they are done with the old runner.
        std::shared_lock<std::shared_mutex> lock(g_runner_mutex);
        if (g_runner)
            g_runner(std::move(_function));
    }
} // namespace core
