#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "thread_parent_topic.h"

namespace core::archive
{
    // The reply information of one thread: which thread, where it hangs, its counters, how far the user
    // has read and whether the user follows it.
    class thread_update
    {
    public:
        // 0 on success; 1 when "parentTopic" is there but is not a valid topic (nothing else is read then).
        int32_t unserialize(const rapidjson::Value& _node);
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _allocator) const;

        void serialize(tools::binary_stream& _stream) const;
        // True when the record read has a thread id and a valid parent topic.
        bool unserialize(tools::binary_stream& _stream);

        void serialize(coll_helper& _coll) const;

        bool is_valid() const { return !thread_id_.empty() && parent_topic_.is_valid(); }

        const std::string& get_thread_id() const { return thread_id_; }
        void set_thread_id(std::string _id) { thread_id_ = std::move(_id); }
        const thread_parent_topic& get_parent_topic() const { return parent_topic_; }
        void set_parent_topic(thread_parent_topic _topic) { parent_topic_ = std::move(_topic); }
        int64_t get_last_read() const { return last_read_; }
        int64_t get_last_read_mention() const { return last_read_mention_; }
        int32_t get_replies_count() const { return replies_count_; }
        int32_t get_unread_messages() const { return unread_messages_; }
        int32_t get_unread_mentions_me() const { return unread_mentions_me_; }
        bool is_subscriber() const { return subscriber_; }
        void set_subscriber(bool _subscriber) { subscriber_ = _subscriber; }

    private:
        std::string thread_id_;
        thread_parent_topic parent_topic_;
        int64_t last_read_ = -1;
        int64_t last_read_mention_ = -1;
        int32_t replies_count_ = 0;
        int32_t unread_messages_ = 0;
        int32_t unread_mentions_me_ = 0;
        bool subscriber_ = false;
    };
} // namespace core::archive
