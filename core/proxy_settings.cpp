#include "proxy_settings.h"

namespace core
{
    bool proxy_settings::need_use_proxy(std::string_view, std::string_view) const
    {
        // The bypass lists are filled by the proxy manager, which is not there yet: nothing is exempt.
        return use_proxy;
    }
}
