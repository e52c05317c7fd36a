#pragma once

#include <cstdint>

#include <rapidjson/document.h>

namespace core::search
{
    // The last search patterns of each chat.
    class search_pattern_history
    {
    public:
        bool is_changed() const { return changed_; }
        void set_changed(bool _changed) { changed_ = _changed; }

        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        int32_t unserialize(const rapidjson::Value& _node);

    private:
        bool changed_ = false;
    };
} // namespace core::search
