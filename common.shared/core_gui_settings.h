#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace common
{
    // What the GUI tells the core when it links; the core keeps a copy.
    struct core_gui_settings
    {
        core_gui_settings() = default;
        core_gui_settings(int32_t _recents_avatars_size, std::string _os_version, std::string _locale)
            : recents_avatars_size(_recents_avatars_size), os_version(std::move(_os_version)), locale(std::move(_locale))
        {
        }

        // Size of the avatars in the chat list; -1 until the GUI sets it.
        int32_t recents_avatars_size = -1;
        // The operating-system version the GUI reports (used in service requests).
        std::string os_version;
        // The interface language, taken when the core settings hold none.
        std::string locale;
    };
} // namespace common
