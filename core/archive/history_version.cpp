#include "history_version.h"

#include <charconv>
#include <cstdint>

namespace core::archive
{
    namespace history_version_detail
    {
        int64_t version_number(std::string_view _text)
        {
            int32_t value = 0;
            const auto [end, error] = std::from_chars(_text.data(), _text.data() + _text.size(), value);
            return error == std::errc() && end == _text.data() + _text.size() ? value : 0;
        }
    } // namespace history_version_detail

    bool version_less(std::string_view _a, std::string_view _b)
    {
        return history_version_detail::version_number(_a) < history_version_detail::version_number(_b);
    }

    bool version_next(std::string_view _a, std::string_view _b)
    {
        // 64-bit so that the difference of two 32-bit numbers cannot overflow
        return history_version_detail::version_number(_b) - history_version_detail::version_number(_a) == 1;
    }
} // namespace core::archive
