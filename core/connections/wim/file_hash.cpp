#include "file_hash.h"

namespace core::wim
{
    std::pair<std::string, std::optional<std::string>> split_file_hash(std::string_view _hash)
    {
        const auto pos = _hash.find('#');
        if (pos == std::string_view::npos)
            return {std::string(_hash), std::nullopt};
        return {std::string(_hash.substr(0, pos)), std::string(_hash.substr(pos + 1))};
    }
} // namespace core::wim
