#pragma once

#include <cstdint>
#include <string_view>

namespace core::smartreply
{
    enum class type : int32_t
    {
        invalid = 0,
        sticker = 1,
        sticker_by_text = 2,
        text = 3,
    };

    // Wire name of a suggestion kind; empty for unknown values.
    std::string_view type_to_string(type _type);
    // Unknown names give type::invalid.
    type string_to_type(std::string_view _name);
    // Array under which consecutive suggestions of one kind are gathered; empty when not gathered.
    std::string_view type_to_group(type _type);
} // namespace core::smartreply
