#pragma once

#include <QDateTime>
#include <QImage>
#include <QMetaType>
#include <QString>

namespace core
{
    class coll_helper;
}

namespace Statuses
{
    // A user's status: an emoji, an optional description and the time it is set for.
    class Status
    {
    public:
        Status() = default;
        explicit Status(const QString& _emoji, const QString& _description = {});

        // Reads "status" (the emoji text), "description", "start_time" and "end_time".
        void unserialize(const core::coll_helper& _coll);

        bool isEmpty() const;
        const QString& toString() const { return emoji_; }
        const QString& getDescription() const { return description_; }
        // The status emoji at this size; a null image without an emoji.
        QImage getImage(int _size) const;

        const QDateTime& getStartTime() const { return startTime_; }
        const QDateTime& getEndTime() const { return endTime_; }
        void setStartTime(const QDateTime& _time) { startTime_ = _time; }
        void setEndTime(const QDateTime& _time) { endTime_ = _time; }

        bool operator==(const Status& _other) const
        {
            return emoji_ == _other.emoji_ && description_ == _other.description_ && startTime_ == _other.startTime_
                   && endTime_ == _other.endTime_;
        }
        bool operator!=(const Status& _other) const { return !(*this == _other); }

    private:
        QString emoji_;
        QString description_;
        QDateTime startTime_;
        QDateTime endTime_;
    };

    // Statuses are on in the configuration and the user has not turned them off.
    bool isStatusEnabled();
} // namespace Statuses

Q_DECLARE_METATYPE(Statuses::Status)
