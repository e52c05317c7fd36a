#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QMetaType>
#include <QString>
#include <QVector>

#include "gui/types/chat_info.h"

namespace core
{
    class coll_helper;
    class icollection;
} // namespace core

namespace Data
{
    // What a thread hangs on: a message in a chat, a task or a call.
    class ParentTopic
    {
    public:
        enum class Type : int32_t
        {
            invalid = 0,
            message = 1,
            task = 2,
            call = 3,
        };

        ParentTopic() = default;
        explicit ParentTopic(Type _type) : type_(_type) {}
        virtual ~ParentTopic() = default;

        // Stores the topic under "parentTopic" of the target.
        virtual void serialize(core::icollection* _target) const = 0;
        // Reads the topic's own keys from "parentTopic" of the source.
        virtual void unserialize(core::icollection* _source) = 0;

        Type type() const { return type_; }

    private:
        Type type_ = Type::invalid;
    };

    class MessageParentTopic : public ParentTopic
    {
    public:
        MessageParentTopic() : ParentTopic(Type::message) {}
        void serialize(core::icollection* _target) const override;
        void unserialize(core::icollection* _source) override;

        QString chat;
        int64_t msgId = -1;
    };

    class TaskParentTopic : public ParentTopic
    {
    public:
        TaskParentTopic() : ParentTopic(Type::task) {}
        void serialize(core::icollection* _target) const override;
        void unserialize(core::icollection* _source) override;

        QString taskId;
    };

    class CallParentTopic : public ParentTopic
    {
    public:
        CallParentTopic() : ParentTopic(Type::call) {}
        void serialize(core::icollection* _target) const override;
        void unserialize(core::icollection* _source) override;

        QString conferenceId;
    };

    // The int32 "type" of the "parentTopic" sub-collection; invalid when either key is missing.
    ParentTopic::Type getParentTopicType(core::icollection* _source);
    // A topic with its class's defaults; null for a type without a creator.
    std::shared_ptr<ParentTopic> createParentTopic(ParentTopic::Type _type);
    bool hasParentTopicCreator(ParentTopic::Type _type);

    // Counters and read positions of one thread.
    struct ThreadUpdate
    {
        QString threadId;
        std::shared_ptr<ParentTopic> parentTopic;
        int32_t repliesCount = 0;
        int32_t unreadMessages = 0;
        int32_t unreadMentions = 0;
        int64_t lastReadMsgId = -1;
        int64_t lastReadMentionMsgId = -1;
        bool isSubscriber = false;

        // Every key is read; a topic type of 0 keeps the topic held so far.
        void unserialize(const core::coll_helper& _coll);
    };
    using ThreadUpdates = QVector<std::shared_ptr<ThreadUpdate>>;

    // Who follows a thread.
    struct ThreadInfo
    {
        // filled by the pages that show the thread
        QString chatId;
        QString chatName;
        QString messageText;
        int64_t messageId = -1;

        bool youSubscriber = false;
        QString threadId;
        int32_t subscribersCount = -1;
        std::vector<ChatMemberInfo> topSubscribers;

        void unserialize(const core::coll_helper& _coll);
    };
} // namespace Data

namespace Detail
{
    template <class Base> class AbstractCreator
    {
    public:
        virtual ~AbstractCreator() = default;
        virtual Base* create() const = 0;
        virtual void create(std::unique_ptr<Base>& _holder) const = 0;
        virtual std::shared_ptr<Base> createShared() const = 0;
    };

    template <class T, class Base> class Creator : public AbstractCreator<Base>
    {
    public:
        Base* create() const override { return new T(); }
        void create(std::unique_ptr<Base>& _holder) const override { _holder = std::make_unique<T>(); }
        std::shared_ptr<Base> createShared() const override { return std::make_shared<T>(); }
    };
} // namespace Detail

Q_DECLARE_METATYPE(Data::MessageParentTopic)
Q_DECLARE_METATYPE(Data::ThreadUpdates)
Q_DECLARE_METATYPE(Data::ThreadInfo)
