#pragma once

#include <cstdint>

#include <rapidjson/document.h>

namespace core::wim
{
    // The threads of each chat.
    class chats_threads_cache
    {
    public:
        bool is_changed() const { return changed_; }
        void set_changed(bool _changed) { changed_ = _changed; }

        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        int32_t unserialize(const rapidjson::Value& _node);

    private:
        bool changed_ = false;
    };
} // namespace core::wim
