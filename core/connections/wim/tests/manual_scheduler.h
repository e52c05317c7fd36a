#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "core/connections/wim/session_scheduler.h"

namespace im_testing
{
    // A session clock that moves only when the test says so, timers the test runs, and request
    // waits that are recorded and return at once (or, with real_waits, really wait, so a stop
    // can interrupt them). Timer functions run on the thread that calls run_due: the core thread.
    class manual_scheduler : public core::wim::session_scheduler
    {
    public:
        struct timer
        {
            std::chrono::milliseconds period;
            bool repeating = false;
            core::tools::ticks due{0};
            std::function<void()> function;
        };

        manual_scheduler() : now_(core::tools::ticks_since_epoch()) {}

        core::tools::ticks now() const override
        {
            std::lock_guard lock(mutex_);
            return now_;
        }

        int32_t add_timer(std::function<void()> _function, std::chrono::milliseconds _period) override
        {
            return add(std::move(_function), _period, true);
        }

        int32_t add_single_shot_timer(std::function<void()> _function, std::chrono::milliseconds _delay) override
        {
            return add(std::move(_function), _delay, false);
        }

        void stop_timer(int32_t _timer_id) override
        {
            std::lock_guard lock(mutex_);
            timers_.erase(_timer_id);
        }

        bool wait(std::chrono::milliseconds _delay, const interruptible_wait& _wait) override
        {
            {
                std::lock_guard lock(mutex_);
                waits_.push_back(_delay);
                if (!real_waits_)
                    return false;
            }
            const bool woken = _wait ? _wait(_delay) : false;
            std::lock_guard lock(mutex_);
            woken_.push_back(woken);
            return woken;
        }

        void set_now(core::tools::ticks _now)
        {
            std::lock_guard lock(mutex_);
            now_ = _now;
        }

        // Moves the clock; nothing runs.
        void advance(std::chrono::milliseconds _step)
        {
            std::lock_guard lock(mutex_);
            now_ += _step;
        }

        // Runs the timers due by now in the order they fall due; repeating ones come back one period later.
        int run_due()
        {
            int ran = 0;
            for (;;)
            {
                std::function<void()> function;
                {
                    std::lock_guard lock(mutex_);
                    auto next = timers_.end();
                    for (auto it = timers_.begin(); it != timers_.end(); ++it)
                        if (it->second.due <= now_ && (next == timers_.end() || it->second.due < next->second.due))
                            next = it;
                    if (next == timers_.end())
                        return ran;
                    function = next->second.function;
                    if (next->second.repeating)
                        next->second.due += next->second.period;
                    else
                        timers_.erase(next);
                }
                function();
                ++ran;
            }
        }

        std::map<int32_t, timer> timers() const
        {
            std::lock_guard lock(mutex_);
            return timers_;
        }

        // The periods of the running timers, shortest first.
        std::vector<std::chrono::milliseconds> periods() const
        {
            std::vector<std::chrono::milliseconds> out;
            for (const auto& [id, t] : timers())
                out.push_back(t.period);
            std::sort(out.begin(), out.end());
            return out;
        }

        std::vector<std::chrono::milliseconds> waits() const
        {
            std::lock_guard lock(mutex_);
            return waits_;
        }

        // For each real wait that has ended: whether the session ended it before its time.
        std::vector<bool> woken() const
        {
            std::lock_guard lock(mutex_);
            return woken_;
        }

        void set_real_waits(bool _real)
        {
            std::lock_guard lock(mutex_);
            real_waits_ = _real;
        }

    private:
        int32_t add(std::function<void()> _function, std::chrono::milliseconds _period, bool _repeating)
        {
            std::lock_guard lock(mutex_);
            const auto id = ++last_id_;
            timers_[id] = {_period, _repeating, now_ + _period, std::move(_function)};
            return id;
        }

        mutable std::mutex mutex_;
        core::tools::ticks now_;
        int32_t last_id_ = 0;
        std::map<int32_t, timer> timers_;
        std::vector<std::chrono::milliseconds> waits_;
        std::vector<bool> woken_;
        bool real_waits_ = false;
    };
} // namespace im_testing
