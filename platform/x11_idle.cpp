#include "platform/x11_idle.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace platform
{
    std::optional<int64_t> x11_idle_milliseconds(void* _display)
    {
        auto display = static_cast<Display*>(_display);
        if (!display)
            return std::nullopt;
        int event_base = 0;
        int error_base = 0;
        if (!XScreenSaverQueryExtension(display, &event_base, &error_base))
            return std::nullopt;
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        if (!info)
            return std::nullopt;
        std::optional<int64_t> idle;
        if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
            idle = int64_t(info->idle);
        XFree(info);
        return idle;
    }
} // namespace platform
