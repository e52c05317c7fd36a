#pragma once

namespace core::tools
{
    // Makes the process's crash handler. Called by the thread that starts workers, before it
    // starts them: made by the first worker instead, the handler would be destroyed at exit
    // before the clean-ups registered meanwhile that stop and join those workers.
    void prepare_thread_crash_handlers();

    // Called by every pool worker as it starts, to set up the crash handler's
    // per-thread handlers for that thread.
    void install_thread_crash_handlers();
} // namespace core::tools
