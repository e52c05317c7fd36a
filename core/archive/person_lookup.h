#pragma once

// Helpers the archive records share when they put display names to contact ids.

#include <string>
#include <string_view>

#include "core/archive/persons.h"

namespace core::archive::detail
{
    // Ids of ICQ-style accounts may come with this suffix; the rest is the id proper.
    inline void remove_last_uin_suffix(std::string& _id)
    {
        constexpr std::string_view uin_suffix = "@uin.vux";
        if (const auto pos = _id.rfind(uin_suffix); pos != std::string::npos)
            _id.erase(pos, uin_suffix.size());
    }

    inline const person* find_person(const persons_map& _persons, const std::string& _id)
    {
        if (!_persons)
            return nullptr;
        const auto it = _persons->find(_id);
        return it == _persons->end() ? nullptr : &it->second;
    }

    // The display name, or the id itself when the map does not know it.
    inline std::string lookup_name(const persons_map& _persons, const std::string& _id)
    {
        const auto p = find_person(_persons, _id);
        return p ? p->friendly : _id;
    }
} // namespace core::archive::detail
