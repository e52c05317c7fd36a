#pragma once

#include <cstdint>

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QVector>

namespace Logic
{
    // The number after the last '-' of a client message id (the whole id when it has none);
    // 0 when that is no decimal number.
    int64_t pendingIdOf(const QString& _internalId);

    // Identifies and orders the items of a chat's history: messages, and the items the history
    // view places before or after one of them (control types 0, 2 and 3).
    class MessageKey
    {
    public:
        MessageKey() = default;
        MessageKey(int64_t _id, const QString& _internalId);
        MessageKey(int64_t _id, int32_t _controlType);
        MessageKey(bool _scheduled, int64_t _id, int64_t _prev, const QString& _internalId, int64_t _pendingId, int32_t _time,
                   int32_t _type, bool _outgoing, int32_t _controlType, const QDate& _date);

        int64_t getId() const { return id; }
        int64_t getPrev() const { return prev; }
        const QString& getInternalId() const { return internalId; }
        const QDate& getDate() const { return date; }
        int32_t getControlType() const { return controlType; }
        bool isScheduled() const { return scheduled; }

        void setType(int32_t _type) { type = _type; }
        void setControlType(int32_t _controlType) { controlType = _controlType; }

        bool hasId() const { return id != -1; }
        bool isChatEvent() const { return type == 6; }
        bool isDateItem() const { return controlType == 0; }
        bool isControlType3() const { return controlType == 3; }

        MessageKey toPendingKey() const;

        bool operator<(const MessageKey& _other) const;
        // Same control type and the same message: equal server ids, or equal client ids for
        // a message the server has not numbered yet. An id of -1 never matches by itself.
        bool operator==(const MessageKey& _other) const;
        bool operator!=(const MessageKey& _other) const { return !(*this == _other); }

        bool scheduled = false;
        int64_t id = -1;
        int64_t prev = -1;
        QString internalId;
        int32_t type = 2;
        int32_t controlType = 1;
        int32_t time = -1;
        int64_t pendingId = -1;
        bool outgoing = false;
        QDate date;
    };

    using MessageKeys = QVector<MessageKey>;
} // namespace Logic

Q_DECLARE_METATYPE(Logic::MessageKey)
Q_DECLARE_METATYPE(QVector<Logic::MessageKey>)
