#pragma once

namespace core::tools
{
    // Called by every pool worker as it starts, to set up the crash handler's
    // per-thread handlers for that thread. Empty until the crash handler exists;
    // it will forward to its install_thread_handlers.
    void install_thread_crash_handlers();
} // namespace core::tools
