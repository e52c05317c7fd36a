#pragma once

#include <map>
#include <string>

namespace core::wim
{
    // "k1=v1&k2=v2..." in ascending key order; keys and values go in as they are, the caller escapes.
    std::string join_params(const std::map<std::string, std::string>& _params);
} // namespace core::wim
