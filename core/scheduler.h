#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace core
{
    // The core's timers. Its own thread ("scheduler") checks every 100 ms and hands
    // each due timer's function to the core thread; it never runs them itself.
    class scheduler
    {
    public:
        using timer_function = std::function<void()>;

        // Starts the thread; throws std::system_error when it cannot be started.
        scheduler();
        // Stops and joins the thread; pending timers are dropped unrun.
        ~scheduler();

        scheduler(const scheduler&) = delete;
        scheduler& operator=(const scheduler&) = delete;

        // Any thread. Ids come from one process-wide counter starting at 1 and are never reused.
        int32_t add_timer(timer_function _function, int64_t _period_ms);
        int32_t add_single_shot_timer(timer_function _function, int64_t _delay_ms);

        // Any thread, including a timer function. A hand-over already made still runs;
        // an unknown id does nothing.
        void stop_timer(int32_t _id);

    private:
        struct timer_entry
        {
            std::chrono::steady_clock::time_point last_run;
            int32_t id = 0;
            int64_t period_ms = 0;
            timer_function function;
            bool single_shot = false;
        };

        int32_t add(timer_function _function, int64_t _period_ms, bool _single_shot);
        void run();

        std::thread thread_;
        std::list<timer_entry> timers_;
        std::mutex mutex_;
        std::condition_variable condition_;
        bool stop_ = false;
    };
} // namespace core
