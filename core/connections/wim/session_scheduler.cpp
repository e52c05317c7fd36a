#include "session_scheduler.h"

#include "core/core.h"

namespace core::wim
{
    session_scheduler::~session_scheduler() = default;

    tools::ticks session_scheduler::now() const
    {
        return tools::ticks_since_epoch();
    }

    int32_t session_scheduler::add_timer(std::function<void()> _function, std::chrono::milliseconds _period)
    {
        return g_core ? g_core->add_timer(std::move(_function), _period.count()) : 0;
    }

    int32_t session_scheduler::add_single_shot_timer(std::function<void()> _function, std::chrono::milliseconds _delay)
    {
        return g_core ? g_core->add_single_shot_timer(std::move(_function), _delay.count()) : 0;
    }

    void session_scheduler::stop_timer(int32_t _timer_id)
    {
        if (g_core)
            g_core->stop_timer(_timer_id);
    }

    bool session_scheduler::wait(std::chrono::milliseconds _delay, const interruptible_wait& _wait)
    {
        return _wait ? _wait(_delay) : false;
    }
} // namespace core::wim
