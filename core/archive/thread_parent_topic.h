#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "common.shared/archive/thread_parent_topic_type.h"

namespace core
{
    class coll_helper;
    namespace tools
    {
        class binary_stream;
    }
} // namespace core

namespace core::archive
{
    // What a thread hangs off: a chat message, a task or a call. Travels as JSON members, as the
    // "parentTopic" collection of GUI messages and as a nested TLV pack in dialog-state files.
    class thread_parent_topic : public thread_parent_topic_type
    {
    public:
        thread_parent_topic() = default;
        thread_parent_topic(type _type, std::string _chat_id, int64_t _message_id, std::string _task_id = {},
                            std::string _conference_id = {});

        // Adds the record's members to an existing object.
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _allocator) const;
        // Members that are missing or mistyped leave their fields alone.
        bool unserialize(const rapidjson::Value& _node);

        // Adds the sub-collection "parentTopic".
        void serialize(coll_helper& _coll) const;
        // Reads the sub-collection "parentTopic"; without it the record becomes empty.
        bool unserialize(const coll_helper& _coll);

        void serialize(tools::binary_stream& _stream) const;
        // False also when the stream is not a TLV pack.
        bool unserialize(tools::binary_stream& _stream);

        bool is_valid() const;

        type get_type() const { return type_; }
        void set_type(type _type) { type_ = _type; }
        const std::string& get_chat_id() const { return chat_id_; }
        void set_chat_id(std::string _id) { chat_id_ = std::move(_id); }
        int64_t get_message_id() const { return message_id_; }
        void set_message_id(int64_t _id) { message_id_ = _id; }
        const std::string& get_task_id() const { return task_id_; }
        void set_task_id(std::string _id) { task_id_ = std::move(_id); }
        const std::string& get_conference_id() const { return conference_id_; }
        void set_conference_id(std::string _id) { conference_id_ = std::move(_id); }

        bool operator==(const thread_parent_topic& _other) const;
        bool operator!=(const thread_parent_topic& _other) const { return !(*this == _other); }

    private:
        type type_ = type::unknown;
        std::string chat_id_;
        int64_t message_id_ = 0;
        std::string task_id_;
        std::string conference_id_;
    };
} // namespace core::archive
