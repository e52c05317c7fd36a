#pragma once

#include <string>
#include <vector>

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // One person the user may mention.
    struct mention_suggest
    {
        std::string aimid;
        std::string friendly;
        std::string nick;

        bool operator==(const mention_suggest& _other) const
        {
            return aimid == _other.aimid && friendly == _other.friendly && nick == _other.nick;
        }
    };

    using mention_suggest_vec = std::vector<mention_suggest>;

    // Adds "suggests", one collection per suggestion with "aimid", "friendly" and "nick".
    void serialize_mention_suggests(coll_helper& _coll, const mention_suggest_vec& _suggests);
} // namespace core::wim
