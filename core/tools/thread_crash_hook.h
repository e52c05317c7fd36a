#pragma once

namespace core::tools
{
    // Called by every pool worker as it starts, to set up the crash handler's
    // per-thread handlers for that thread.
    void install_thread_crash_handlers();
} // namespace core::tools
