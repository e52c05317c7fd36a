#include "main_thread.h"

#include <QtGlobal>

#include <string>

namespace core
{
    namespace
    {
        constexpr int64_t core_lock_threshold_ms = 200;
    }

    void core_thread_watchdog(int64_t _run_time_ms, std::string_view _task_name)
    {
        if (_run_time_ms > core_lock_threshold_ms)
            qCritical("CORE LOCKED for %d ms by [%s]", int(_run_time_ms), std::string(_task_name).c_str());
    }

    main_thread::main_thread() : tools::threadpool("core main", 1, {}, false)
    {
        set_task_finished_callback(&core_thread_watchdog);
    }

    main_thread::~main_thread() = default;

    void main_thread::execute_core_context(std::function<void()> _function)
    {
        tools::task t;
        t.work = std::move(_function);
        t.cancel = [] { return false; };
        t.id = -1;
        // refused only while stopping: the function is then not run
        push_back(std::move(t));
    }

    std::thread::id main_thread::get_core_thread_id() const
    {
        const auto& ids = get_threads_ids();
        return ids.size() == 1 ? ids.front() : std::thread::id();
    }
} // namespace core
