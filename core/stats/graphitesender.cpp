#include "graphitesender.h"

QString graphiteEventName(GraphiteEvent _event)
{
    switch (_event)
    {
    case GraphiteEvent::Crashed:
        return QStringLiteral("crashed");
    case GraphiteEvent::CrashfreeUserStarted:
        return QStringLiteral("crashfree_user_started");
    case GraphiteEvent::CrashfreeSessionStarted:
        return QStringLiteral("crashfree_session_started");
    case GraphiteEvent::PacketSuccessfullySent:
        return QStringLiteral("packet_successfully_sent");
    case GraphiteEvent::PacketHttpError:
        return QStringLiteral("packet_http_error");
    case GraphiteEvent::PacketParseError:
        return QStringLiteral("packet_parse_error");
    case GraphiteEvent::MessagesFromCreatedToSent:
        return QStringLiteral("messages_from_created_to_sent");
    case GraphiteEvent::MessagesFromCreatedToDelivered:
        return QStringLiteral("messages_from_created_to_delivered");
    }
    return {};
}

GraphiteSender::GraphiteSender(const QString& _dataPath, const QString& _login) : dataPath_(_dataPath), login_(_login) {}

void GraphiteSender::addEvent(GraphiteEvent _event, const QStringList& _tags)
{
    std::lock_guard lock(mutex_);
    events_.push_back({graphiteEventName(_event), _tags});
}

QVector<GraphiteSender::RecordedEvent> GraphiteSender::recordedEvents() const
{
    std::lock_guard lock(mutex_);
    // A copy of its own, not one sharing the list: a caller iterating it would detach it outside
    // the lock while addEvent grows the list on another thread.
    return QVector<RecordedEvent>(events_.cbegin(), events_.cend());
}
