#include "proxy_settings.h"

namespace core
{
    bool proxy_settings::need_use_proxy(std::string_view, std::string_view) const
    {
        // No bypass entry is matched: a proxy in use takes every URL.
        return use_proxy;
    }
} // namespace core
