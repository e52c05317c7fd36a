#pragma once

#include <cstdint>

#include <rapidjson/document.h>

namespace core::wim
{
    // The two global unread counters of threads shown on the threads entry.
    class threads_unread_cache
    {
    public:
        // Both mark the cache changed, even when the value stays the same.
        void set_unread_count(int32_t _count);
        void set_unread_mentions_count(int32_t _count);

        int32_t unread_count() const { return unread_count_; }
        int32_t unread_mentions_count() const { return unread_mentions_count_; }

        bool is_changed() const { return changed_; }
        void set_changed(bool _changed) { changed_ = _changed; }

        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        // Takes each counter that is a 32-bit integer and keeps the others; always 0.
        int32_t load(const rapidjson::Value& _node);
        int32_t unserialize(const rapidjson::Value& _node) { return load(_node); }

    private:
        int32_t unread_count_ = 0;
        int32_t unread_mentions_count_ = 0;
        bool changed_ = false;
    };
} // namespace core::wim
