#include "thread_update.h"

#include "../coll_helper.h"
#include "../tools/record_helpers.h"
#include "../tools/tlvpack.h"

namespace core::archive
{
    namespace
    {
        namespace tlv_type
        {
            constexpr uint32_t thread_id = 1;
            constexpr uint32_t topic_type = 2;
            constexpr uint32_t topic_chat_id = 3;
            constexpr uint32_t topic_message_id = 4;
            constexpr uint32_t replies_count = 5;
            constexpr uint32_t unread_messages = 6;
            constexpr uint32_t unread_mentions_me = 7;
            constexpr uint32_t last_read = 8;
            constexpr uint32_t last_read_mention = 9;
            constexpr uint32_t subscriber = 10;
            constexpr uint32_t topic_task_id = 11;
            constexpr uint32_t topic_conference_id = 12;
        } // namespace tlv_type

        using namespace core::tools::records;
    } // namespace

    int32_t thread_update::unserialize(const rapidjson::Value& _node)
    {
        if (const auto topic = find(_node, "parentTopic"))
        {
            if (!parent_topic_.unserialize(*topic))
                return 1;
        }

        if (!_node.IsObject())
            return 0;

        read_string(_node, "threadId", thread_id_);
        read_int(_node, "repliesCount", replies_count_);
        if (!read_int(_node, "unreadMessagesCount", unread_messages_))
            read_int(_node, "unreadCnt", unread_messages_);
        if (!read_int(_node, "unreadMentionsMeCount", unread_mentions_me_))
            read_int(_node, "unreadMentionMeCount", unread_mentions_me_);
        if (const auto yours = find(_node, "yours"); yours && yours->IsObject())
        {
            read_int64(*yours, "lastRead", last_read_);
            read_int64(*yours, "lastReadMention", last_read_mention_);
        }
        if (const auto you = find(_node, "you"); you && you->IsObject())
        {
            if (const auto subscriber = find(*you, "subscriber"))
            {
                if (subscriber->IsBool())
                    subscriber_ = subscriber->GetBool();
                else if (subscriber->IsNumber())
                    subscriber_ = subscriber->GetDouble() != 0.0;
            }
        }
        return 0;
    }

    void thread_update::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        add_string(_node, "threadId", thread_id_, _a);
        _node.AddMember("repliesCount", replies_count_, _a);
        _node.AddMember("unreadMessagesCount", unread_messages_, _a);
        _node.AddMember("unreadMentionsMeCount", unread_mentions_me_, _a);

        rapidjson::Value yours(rapidjson::kObjectType);
        yours.AddMember("lastRead", last_read_, _a);
        yours.AddMember("lastReadMention", last_read_mention_, _a);
        _node.AddMember("yours", yours, _a);

        rapidjson::Value you(rapidjson::kObjectType);
        you.AddMember("subscriber", subscriber_, _a);
        _node.AddMember("you", you, _a);

        rapidjson::Value topic(rapidjson::kObjectType);
        parent_topic_.serialize(topic, _a);
        _node.AddMember("parentTopic", topic, _a);
    }

    void thread_update::serialize(tools::binary_stream& _stream) const
    {
        tools::tlvpack pack;
        pack.push_child(tools::tlv(tlv_type::thread_id, thread_id_));
        pack.push_child(tools::tlv(tlv_type::topic_type, static_cast<int32_t>(parent_topic_.get_type())));
        pack.push_child(tools::tlv(tlv_type::topic_chat_id, parent_topic_.get_chat_id()));
        pack.push_child(tools::tlv(tlv_type::topic_message_id, parent_topic_.get_message_id()));
        pack.push_child(tools::tlv(tlv_type::topic_task_id, parent_topic_.get_task_id()));
        pack.push_child(tools::tlv(tlv_type::topic_conference_id, parent_topic_.get_conference_id()));
        pack.push_child(tools::tlv(tlv_type::replies_count, replies_count_));
        pack.push_child(tools::tlv(tlv_type::unread_messages, unread_messages_));
        pack.push_child(tools::tlv(tlv_type::unread_mentions_me, unread_mentions_me_));
        pack.push_child(tools::tlv(tlv_type::last_read, last_read_));
        pack.push_child(tools::tlv(tlv_type::last_read_mention, last_read_mention_));
        pack.push_child(tools::tlv(tlv_type::subscriber, subscriber_));
        pack.serialize(_stream);
    }

    bool thread_update::unserialize(tools::binary_stream& _stream)
    {
        tools::tlvpack pack;
        if (!pack.unserialize(_stream))
            return false;

        // Records in any order; a later record of a type wins over an earlier one.
        for (auto record = pack.get_first(); record; record = pack.get_next())
        {
            switch (record->get_type())
            {
            case tlv_type::thread_id:
                thread_id_ = record->get_value_string();
                break;
            case tlv_type::topic_type:
                parent_topic_.set_type(static_cast<thread_parent_topic::type>(record->get_value<int32_t>(0)));
                break;
            case tlv_type::topic_chat_id:
                parent_topic_.set_chat_id(record->get_value_string());
                break;
            case tlv_type::topic_message_id:
                parent_topic_.set_message_id(record->get_value<int64_t>(0));
                break;
            case tlv_type::topic_task_id:
                parent_topic_.set_task_id(record->get_value_string());
                break;
            case tlv_type::topic_conference_id:
                parent_topic_.set_conference_id(record->get_value_string());
                break;
            case tlv_type::replies_count:
                replies_count_ = record->get_value<int32_t>(0);
                break;
            case tlv_type::unread_messages:
                unread_messages_ = record->get_value<int32_t>(0);
                break;
            case tlv_type::unread_mentions_me:
                unread_mentions_me_ = record->get_value<int32_t>(0);
                break;
            case tlv_type::last_read:
                last_read_ = record->get_value<int64_t>(0);
                break;
            case tlv_type::last_read_mention:
                last_read_mention_ = record->get_value<int64_t>(0);
                break;
            case tlv_type::subscriber:
                subscriber_ = record->get_value<bool>(false);
                break;
            default:
                break;
            }
        }
        return is_valid();
    }

    void thread_update::serialize(coll_helper& _coll) const
    {
        if (!thread_id_.empty())
            _coll.set_value_as_string("id", thread_id_);
        _coll.set_value_as_int("repliesCount", replies_count_);
        _coll.set_value_as_int("unreadMsg", unread_messages_);
        _coll.set_value_as_int("unreadMention", unread_mentions_me_);
        _coll.set_value_as_int64("lastRead", last_read_);
        _coll.set_value_as_int64("lastReadMention", last_read_mention_);
        _coll.set_value_as_bool("subscriber", subscriber_);
        parent_topic_.serialize(_coll);
    }
} // namespace core::archive
