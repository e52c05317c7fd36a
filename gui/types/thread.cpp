#include "gui/types/thread.h"

#include <cstring>
#include <unordered_map>

#include "core/coll_helper.h"
#include "gui/utils/gui_coll_helper.h"

namespace Data
{
    namespace thread_detail
    {
        constexpr std::string_view topicKey = "parentTopic";

        // 32-bit FNV-1a over the four bytes of the type's value.
        struct TopicTypeHash
        {
            size_t operator()(ParentTopic::Type _type) const
            {
                const auto value = static_cast<int32_t>(_type);
                unsigned char bytes[sizeof(value)];
                std::memcpy(bytes, &value, sizeof(value));
                uint32_t hash = 2166136261u;
                for (const auto b : bytes)
                {
                    hash ^= b;
                    hash *= 16777619u;
                }
                return hash;
            }
        };

        using CreatorPtr = std::unique_ptr<Detail::AbstractCreator<ParentTopic>>;
        using Registry = std::unordered_map<ParentTopic::Type, CreatorPtr, TopicTypeHash>;

        const Registry& registry()
        {
            static const Registry creators = []
            {
                Registry r;
                r.emplace(ParentTopic::Type::message, std::make_unique<Detail::Creator<MessageParentTopic, ParentTopic>>());
                r.emplace(ParentTopic::Type::task, std::make_unique<Detail::Creator<TaskParentTopic, ParentTopic>>());
                r.emplace(ParentTopic::Type::call, std::make_unique<Detail::Creator<CallParentTopic, ParentTopic>>());
                return r;
            }();
            return creators;
        }

        // Writes the topic's collection under "parentTopic" of the target.
        template <class Fill> void storeTopic(core::icollection* _target, ParentTopic::Type _type, Fill&& _fill)
        {
            if (!_target)
                return;
            Ui::gui_coll_helper topic(_target->create_collection(), true);
            _fill(topic);
            topic.set_value_as_int("type", static_cast<int32_t>(_type));
            core::coll_helper target(_target, false);
            target.set_value_as_collection(topicKey, topic.get());
        }

        core::coll_helper topicOf(core::icollection* _source)
        {
            const core::coll_helper source(_source, false);
            return core::coll_helper(source.get_value_as_collection(topicKey), false);
        }

        QString text(const core::coll_helper& _coll, std::string_view _key)
        {
            return QString::fromUtf8(_coll.get_value_as_string(_key));
        }
    } // namespace thread_detail

    using namespace thread_detail;

    void MessageParentTopic::serialize(core::icollection* _target) const
    {
        storeTopic(_target, type(),
                   [this](Ui::gui_coll_helper& _c)
                   {
                       _c.set_value_as_qstring("chat", chat);
                       _c.set_value_as_int64("msgId", msgId);
                   });
    }

    void MessageParentTopic::unserialize(core::icollection* _source)
    {
        const auto topic = topicOf(_source);
        chat = text(topic, "chat");
        msgId = topic.get_value_as_int64("msgId");
    }

    void TaskParentTopic::serialize(core::icollection* _target) const
    {
        storeTopic(_target, type(), [this](Ui::gui_coll_helper& _c) { _c.set_value_as_qstring("taskId", taskId); });
    }

    void TaskParentTopic::unserialize(core::icollection* _source)
    {
        taskId = text(topicOf(_source), "taskId");
    }

    void CallParentTopic::serialize(core::icollection* _target) const
    {
        storeTopic(_target, type(), [this](Ui::gui_coll_helper& _c) { _c.set_value_as_qstring("conferenceId", conferenceId); });
    }

    void CallParentTopic::unserialize(core::icollection* _source)
    {
        conferenceId = text(topicOf(_source), "conferenceId");
    }

    ParentTopic::Type getParentTopicType(core::icollection* _source)
    {
        const auto topic = topicOf(_source);
        if (!topic.is_value_exist("type"))
            return ParentTopic::Type::invalid;
        return static_cast<ParentTopic::Type>(topic.get_value_as_int("type"));
    }

    std::shared_ptr<ParentTopic> createParentTopic(ParentTopic::Type _type)
    {
        const auto& creators = registry();
        const auto it = creators.find(_type);
        return it == creators.end() ? nullptr : it->second->createShared();
    }

    bool hasParentTopicCreator(ParentTopic::Type _type)
    {
        return registry().count(_type) != 0;
    }

    void ThreadUpdate::unserialize(const core::coll_helper& _coll)
    {
        threadId = text(_coll, "id");
        repliesCount = _coll.get_value_as_int("repliesCount");
        unreadMessages = _coll.get_value_as_int("unreadMsg");
        unreadMentions = _coll.get_value_as_int("unreadMention");
        lastReadMsgId = _coll.get_value_as_int64("lastRead");
        lastReadMentionMsgId = _coll.get_value_as_int64("lastReadMention");
        isSubscriber = _coll.get_value_as_bool("subscriber");

        const auto type = getParentTopicType(_coll.get());
        if (type == ParentTopic::Type::invalid)
            return;
        parentTopic = createParentTopic(type);
        if (parentTopic)
            parentTopic->unserialize(_coll.get());
    }

    void ThreadInfo::unserialize(const core::coll_helper& _coll)
    {
        threadId = text(_coll, "thread_id");
        subscribersCount = _coll.get_value_as_int("subscribers_count");
        youSubscriber = _coll.get_value_as_bool("you_subscriber");
        if (const auto array = _coll.get_value_as_array("top_subscribers"))
        {
            topSubscribers.reserve(size_t(array->size()));
            for (int32_t i = 0, size = array->size(); i < size; ++i)
            {
                const auto value = array->get_at(i);
                const core::coll_helper element(value ? value->get_as_collection() : nullptr, false);
                ChatMemberInfo member;
                member.aimId = text(element, "sn");
                member.lastseen = LastSeen(element);
                topSubscribers.push_back(std::move(member));
            }
        }
    }
} // namespace Data
