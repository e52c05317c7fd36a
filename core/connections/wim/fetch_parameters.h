#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/tools/ticks.h"

namespace core::tools
{
    class binary_stream;
}

namespace core::wim
{
    // Given a parameter's value, the inclusive index range of it to hide (first > last: nothing).
    using url_param_range_evaluator = std::function<std::pair<size_t, size_t>(std::string_view)>;

    // The value of the first "_name=" runs to the next "&" or the end. Masking keeps the length
    // (one "*" per byte); without an evaluator the whole value is masked. Texts without the name
    // come back unchanged.
    std::string mask_url_param(std::string_view _text, std::string_view _name, const url_param_range_evaluator& _evaluator = {});
    std::string replace_url_param(std::string_view _text, std::string_view _name, std::string_view _value);

    // Where the event stream goes on, kept in "key/fetch". The saved URL never holds a usable session id.
    class fetch_parameters
    {
    public:
        fetch_parameters();

        bool is_valid() const { return !fetch_url.empty(); }

        void serialize(tools::binary_stream& _stream) const;
        // Puts _aimsid back into the URL; false, with nothing changed, for a damaged file.
        bool unserialize(tools::binary_stream& _stream, std::string_view _aimsid);

        std::string fetch_url;
        // Earliest start of the next fetch, since 1970; not stored.
        tools::ticks next_fetch_time{0};
        // Seconds since 1970 of the last successful fetch, in the service's time.
        int64_t last_fetch_mark = 0;
        // Seconds the service may hold a fetch.
        int64_t fetch_timeout = 60;
        // Smart-reply kinds the next fetch asks for, in this order.
        std::vector<int32_t> supported_suggest_types;
        bool hotstart = false;
    };
} // namespace core::wim
