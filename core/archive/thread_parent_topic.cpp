#include "thread_parent_topic.h"

#include "../coll_helper.h"
#include "../tools/record_helpers.h"
#include "../tools/tlvpack.h"

namespace core::archive
{
    namespace
    {
        namespace tlv_type
        {
            constexpr uint32_t chat_id = 1;
            constexpr uint32_t message_id = 2;
            constexpr uint32_t task_id = 3;
            constexpr uint32_t conference_id = 4;
            constexpr uint32_t type = 5;
        } // namespace tlv_type

        using namespace core::tools::records;
    } // namespace

    thread_parent_topic::thread_parent_topic(type _type, std::string _chat_id, int64_t _message_id, std::string _task_id,
                                             std::string _conference_id)
        : type_(_type), chat_id_(std::move(_chat_id)), message_id_(_message_id), task_id_(std::move(_task_id)),
          conference_id_(std::move(_conference_id))
    {
    }

    void thread_parent_topic::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        add_string(_node, "type", type_to_string(type_), _a);
        add_string(_node, "chatId", chat_id_, _a);
        _node.AddMember("messageId", message_id_, _a);
        if (type_ == type::task)
            add_string(_node, "taskId", task_id_, _a);
        else if (type_ == type::call)
            add_string(_node, "conferenceId", conference_id_, _a);
    }

    bool thread_parent_topic::unserialize(const rapidjson::Value& _node)
    {
        std::string type_name;
        if (read_string(_node, "type", type_name))
            type_ = type_from_string(type_name);
        read_string(_node, "chatId", chat_id_);
        read_int64(_node, "messageId", message_id_);
        read_string(_node, "taskId", task_id_);
        read_string(_node, "conferenceId", conference_id_);
        return is_valid();
    }

    void thread_parent_topic::serialize(coll_helper& _coll) const
    {
        coll_helper topic = make_child(_coll);
        if (!chat_id_.empty())
            topic.set_value_as_string("chat", chat_id_);
        topic.set_value_as_int64("msgId", message_id_);
        if (!task_id_.empty())
            topic.set_value_as_string("taskId", task_id_);
        if (!conference_id_.empty())
            topic.set_value_as_string("conferenceId", conference_id_);
        topic.set_value_as_int("type", static_cast<int32_t>(type_));
        add_collection(_coll, "parentTopic", topic);
    }

    bool thread_parent_topic::unserialize(const coll_helper& _coll)
    {
        const coll_helper topic(_coll.is_value_exist("parentTopic") ? _coll.get_value_as_collection("parentTopic") : nullptr, false);
        type_ = static_cast<type>(topic.get_value_as_int("type"));
        chat_id_ = topic.get_value_as_string("chat");
        message_id_ = topic.get_value_as_int64("msgId");
        task_id_ = topic.get_value_as_string("taskId");
        conference_id_ = topic.get_value_as_string("conferenceId");
        return is_valid();
    }

    void thread_parent_topic::serialize(tools::binary_stream& _stream) const
    {
        tools::tlvpack pack;
        pack.push_child(tools::tlv(tlv_type::chat_id, chat_id_));
        pack.push_child(tools::tlv(tlv_type::message_id, message_id_));
        pack.push_child(tools::tlv(tlv_type::task_id, task_id_));
        pack.push_child(tools::tlv(tlv_type::conference_id, conference_id_));
        pack.push_child(tools::tlv(tlv_type::type, static_cast<int32_t>(type_)));
        pack.serialize(_stream);
    }

    bool thread_parent_topic::unserialize(tools::binary_stream& _stream)
    {
        tools::tlvpack pack;
        if (!pack.unserialize(_stream))
            return false;

        if (const auto record = pack.get_item(tlv_type::chat_id))
            chat_id_ = record->get_value_string();
        if (const auto record = pack.get_item(tlv_type::message_id))
            message_id_ = record->get_value<int64_t>(0);
        if (const auto record = pack.get_item(tlv_type::task_id))
            task_id_ = record->get_value_string();
        if (const auto record = pack.get_item(tlv_type::conference_id))
            conference_id_ = record->get_value_string();
        if (const auto record = pack.get_item(tlv_type::type))
            type_ = static_cast<type>(record->get_value<int32_t>(0));
        return is_valid();
    }

    bool thread_parent_topic::is_valid() const
    {
        switch (type_)
        {
        case type::message:
            return !chat_id_.empty();
        case type::task:
            return !task_id_.empty();
        case type::call:
            return !conference_id_.empty();
        case type::unknown:
            break;
        }
        return false;
    }

    bool thread_parent_topic::operator==(const thread_parent_topic& _other) const
    {
        return type_ == _other.type_ && chat_id_ == _other.chat_id_ && message_id_ == _other.message_id_ && task_id_ == _other.task_id_ &&
               conference_id_ == _other.conference_id_;
    }
} // namespace core::archive
