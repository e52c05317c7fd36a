#pragma once

#include <functional>

namespace core
{
    using core_thread_function = std::function<void()>;
    using core_thread_runner = std::function<void(core_thread_function)>;

    // Where timers and background completions hand their work to the core thread.
    // The core dispatcher installs its run_in_core_thread here while it has a core
    // thread and clears it (empty runner) when it unlinks. Once this returns, no
    // hand-over into the previous runner is still in progress.
    void set_core_thread_runner(core_thread_runner _runner);

    // Any thread: passes _function to the installed runner; without one the function
    // is destroyed unrun, as the dispatcher does when there is no core thread.
    void post_to_core_thread(core_thread_function _function);
} // namespace core
