#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <mutex>

enum class GraphiteEvent
{
    Crashed = 0,
    CrashfreeUserStarted = 1,
    CrashfreeSessionStarted = 2,
    PacketSuccessfullySent = 3,
    PacketHttpError = 4,
    PacketParseError = 5,
    MessagesFromCreatedToSent = 6,
    MessagesFromCreatedToDelivered = 7,
};

// "crashed", "crashfree_user_started", ...; empty for any other value.
QString graphiteEventName(GraphiteEvent _event);

// Counts technical events for the client-statistics endpoint. Packing and sending come with
// the statistics service; for now it keeps every event it is given. Any thread.
class GraphiteSender
{
public:
    struct RecordedEvent
    {
        QString name;
        QStringList tags;
    };

    GraphiteSender(const QString& _dataPath, const QString& _login);

    GraphiteSender(const GraphiteSender&) = delete;
    GraphiteSender& operator=(const GraphiteSender&) = delete;

    void addEvent(GraphiteEvent _event, const QStringList& _tags);

    QString dataPath() const { return dataPath_; }
    QString login() const { return login_; }
    QVector<RecordedEvent> recordedEvents() const;

private:
    const QString dataPath_;
    const QString login_;
    // std::mutex: core threads record while others read, and ThreadSanitizer sees this lock
    mutable std::mutex mutex_;
    QVector<RecordedEvent> events_;
};
