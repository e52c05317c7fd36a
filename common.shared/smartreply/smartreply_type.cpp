#include "common.shared/smartreply/smartreply_type.h"

namespace core::smartreply
{
    std::string_view type_to_string(type _type)
    {
        switch (_type)
        {
        case type::sticker:
            return "sticker-smartreply";
        case type::sticker_by_text:
            return "sticker-by-text";
        case type::text:
            return "text-smartreply";
        case type::invalid:
            break;
        }
        return {};
    }

    type string_to_type(std::string_view _name)
    {
        for (auto t : {type::sticker, type::sticker_by_text, type::text})
        {
            if (type_to_string(t) == _name)
                return t;
        }
        return type::invalid;
    }

    std::string_view type_to_group(type _type)
    {
        switch (_type)
        {
        case type::sticker:
        case type::sticker_by_text:
            return "stickers";
        case type::text:
            return "text";
        case type::invalid:
            break;
        }
        return {};
    }
} // namespace core::smartreply
