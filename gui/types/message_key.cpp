#include "gui/types/message_key.h"

namespace Logic
{
    int64_t pendingIdOf(const QString& _internalId)
    {
        const auto dash = _internalId.lastIndexOf(QLatin1Char('-'));
        bool ok = false;
        const auto number = QStringView(_internalId).mid(dash + 1).toLongLong(&ok, 10);
        return ok ? number : 0;
    }

    namespace message_key_detail
    {
        int64_t keyPendingId(const QString& _internalId)
        {
            return _internalId.isEmpty() ? -1 : pendingIdOf(_internalId);
        }
    } // namespace message_key_detail

    MessageKey::MessageKey(int64_t _id, const QString& _internalId)
        : id(_id), internalId(_internalId), pendingId(message_key_detail::keyPendingId(_internalId))
    {
    }

    MessageKey::MessageKey(int64_t _id, int32_t _controlType) : id(_id), controlType(_controlType) {}

    MessageKey::MessageKey(bool _scheduled, int64_t _id, int64_t _prev, const QString& _internalId, int64_t _pendingId, int32_t _time,
                           int32_t _type, bool _outgoing, int32_t _controlType, const QDate& _date)
        : scheduled(_scheduled), id(_id), prev(_prev), internalId(_internalId), type(_type), controlType(_controlType), time(_time),
          pendingId(_pendingId), outgoing(_outgoing), date(_date)
    {
    }

    MessageKey MessageKey::toPendingKey() const
    {
        auto key = *this;
        key.id = -1;
        key.prev = -1;
        key.pendingId = message_key_detail::keyPendingId(internalId);
        return key;
    }

    bool MessageKey::operator<(const MessageKey& _other) const
    {
        const auto& a = *this;
        const auto& b = _other;
        const bool aPending = a.pendingId != -1;
        const bool bPending = b.pendingId != -1;

        // scheduled messages keep their own time order
        if (a.scheduled && b.scheduled)
        {
            if (a.time != b.time)
                return a.time < b.time;
            if (!aPending)
                return bPending ? true : a.id < b.id;
            return bPending ? a.pendingId < b.pendingId : false;
        }

        // items tied to one message sort around it by control type
        if (!a.internalId.isEmpty() && a.internalId == b.internalId)
            return a.controlType < b.controlType;

        if (aPending && !bPending)
        {
            if (a.controlType == b.controlType)
                return false;
            if (b.controlType == 0)
                return a.controlType < 0;
            if (a.time == b.time)
                return false;
            return a.time < b.time;
        }

        if (bPending && !aPending)
        {
            if (a.controlType == b.controlType)
                return true;
            if (a.controlType == 0)
                return b.controlType > 0;
            if (a.time == b.time)
                return true;
            return a.time < b.time;
        }

        if (a.id != -1 && b.id != -1 && a.id != b.id)
            return a.id < b.id;
        if (aPending && bPending && a.internalId != b.internalId)
        {
            if (a.pendingId != b.pendingId)
                return a.pendingId < b.pendingId;
            if (a.time != b.time)
                return a.time < b.time;
        }
        return a.controlType < b.controlType;
    }

    bool MessageKey::operator==(const MessageKey& _other) const
    {
        if (controlType != _other.controlType)
            return false;
        if (id != -1 && id == _other.id)
            return true;
        return !internalId.isEmpty() && internalId == _other.internalId;
    }
} // namespace Logic
