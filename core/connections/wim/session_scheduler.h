#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "core/tools/ticks.h"

namespace core::wim
{
    // The session's clock, timers and request waits. This one runs on the core's scheduler and the
    // system clock; tests put in their own so that nothing sleeps through real 5, 10 or 30 seconds.
    class session_scheduler
    {
    public:
        // Blocks a request thread for the duration or until the session wakes it; true when woken.
        using interruptible_wait = std::function<bool(std::chrono::milliseconds)>;

        virtual ~session_scheduler();

        // Now, since 1970. Any thread.
        virtual tools::ticks now() const;

        // The function runs on the core thread every period (once for a single shot); 0 when no
        // timer could be made. Core thread.
        virtual int32_t add_timer(std::function<void()> _function, std::chrono::milliseconds _period);
        virtual int32_t add_single_shot_timer(std::function<void()> _function, std::chrono::milliseconds _delay);
        // An unknown id is ignored.
        virtual void stop_timer(int32_t _timer_id);

        // A request thread waiting out a delay before it sends; _wait is the session's own wait,
        // which ends early when the session stops. Any thread.
        virtual bool wait(std::chrono::milliseconds _delay, const interruptible_wait& _wait);
    };
} // namespace core::wim
