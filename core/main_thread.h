#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <thread>

#include "core/tools/threadpool.h"

namespace core
{
    // The one "core main" thread: every piece of core state is touched from here,
    // one task at a time.
    class main_thread : public tools::threadpool
    {
    public:
        main_thread();
        ~main_thread() override;

        // Any thread: runs _function later on the core thread, in arrival order.
        // Once the thread is stopping the function is dropped unrun.
        void execute_core_context(std::function<void()> _function);

        // A default (no-thread) id unless the pool holds exactly one worker.
        std::thread::id get_core_thread_id() const;
    };

    // The core thread's watchdog, called after each of its tasks: logs a task that
    // held the thread longer than 200 ms.
    void core_thread_watchdog(int64_t _run_time_ms, std::string_view _task_name);
} // namespace core
