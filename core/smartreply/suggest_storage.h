#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "core/smartreply/smartreply_suggest.h"

namespace core::smartreply
{
    // The latest smart-reply suggestions of each contact; all of one contact answer one message.
    class suggest_storage
    {
    public:
        // Merges one pack: a pack for an older message is ignored, one for a newer message replaces
        // the contact's suggestions, one for the same message replaces those of its type.
        void add_suggests(const suggest_vec& _suggests);
        void remove_suggests(std::string_view _contact);
        // The contact's suggestions, or an empty list.
        const suggest_vec& get_suggests(std::string_view _contact) const;

        bool is_changed() const { return changed_; }
        void set_changed(bool _changed) { changed_ = _changed; }

        // {"instant_suggests": [pack, ...]}
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        // -1 when "instant_suggests" is missing or not an array.
        int32_t unserialize(const rapidjson::Value& _node);

    private:
        std::map<std::string, suggest_vec, std::less<>> suggests_;
        bool changed_ = false;
    };
} // namespace core::smartreply
