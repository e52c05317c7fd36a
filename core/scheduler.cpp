#include "scheduler.h"

#include <atomic>

#include "core/core_thread_runner.h"
#include "core/utils.h"

namespace core
{
    namespace
    {
        constexpr std::chrono::milliseconds tick(100);

        // shared by every scheduler of the process
        std::atomic<int32_t> g_last_timer_id{0};
    } // namespace

    scheduler::scheduler()
    {
        thread_ = std::thread(&scheduler::run, this);
    }

    scheduler::~scheduler()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        condition_.notify_all();
        if (thread_.joinable())
            thread_.join();
        timers_.clear();
    }

    int32_t scheduler::add_timer(timer_function _function, int64_t _period_ms)
    {
        return add(std::move(_function), _period_ms, false);
    }

    int32_t scheduler::add_single_shot_timer(timer_function _function, int64_t _delay_ms)
    {
        return add(std::move(_function), _delay_ms, true);
    }

    int32_t scheduler::add(timer_function _function, int64_t _period_ms, bool _single_shot)
    {
        std::list<timer_entry> entry(1);
        auto& e = entry.front();
        e.id = ++g_last_timer_id;
        e.last_run = std::chrono::steady_clock::now();
        e.period_ms = _period_ms;
        e.function = std::move(_function);
        e.single_shot = _single_shot;
        const auto id = e.id;

        std::lock_guard<std::mutex> lock(mutex_);
        timers_.splice(timers_.end(), entry);
        return id;
    }

    void scheduler::stop_timer(int32_t _id)
    {
        std::list<timer_entry> removed;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (auto it = timers_.begin(); it != timers_.end(); ++it)
            {
                if (it->id == _id)
                {
                    removed.splice(removed.end(), timers_, it);
                    break;
                }
            }
        }
        // the function is destroyed here, outside the lock
    }

    void scheduler::run()
    {
        core::utils::set_thread_name("scheduler");

        for (;;)
        {
            std::list<timer_entry> finished;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (condition_.wait_for(lock, tick, [this] { return stop_; }))
                    return;

                const auto now = std::chrono::steady_clock::now();
                for (auto it = timers_.begin(); it != timers_.end();)
                {
                    // whole milliseconds, so a huge period cannot overflow; a negative one is due at every tick
                    const auto elapsed_ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - it->last_run).count();
                    if (elapsed_ms < it->period_ms)
                    {
                        ++it;
                        continue;
                    }

                    it->last_run = now;
                    // Handed over under the lock: a timer function runs on the core thread and
                    // only queues here, so it may add or stop timers itself.
                    post_to_core_thread(it->function);

                    if (it->single_shot)
                        finished.splice(finished.end(), timers_, it++);
                    else
                        ++it;
                }
            }
            // finished entries are destroyed here, outside the lock
        }
    }
} // namespace core
