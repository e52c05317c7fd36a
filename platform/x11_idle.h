#pragma once

#include <cstdint>
#include <optional>

namespace platform
{
    // Milliseconds since the last keyboard or mouse input on the X display (an Xlib Display*),
    // from the XScreenSaver extension; nothing without a display or the extension.
    std::optional<int64_t> x11_idle_milliseconds(void* _display);
} // namespace platform
