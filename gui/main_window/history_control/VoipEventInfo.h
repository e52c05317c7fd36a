#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

namespace core
{
    class coll_helper;
}

namespace HistoryControl
{
    class VoipEventInfo;
    using VoipEventInfoSptr = std::shared_ptr<VoipEventInfo>;

    // A call event of the history: missed (2), finished (3), accepted (4), declined or cancelled (5).
    class VoipEventInfo
    {
    public:
        static VoipEventInfoSptr make(const core::coll_helper& _info, int32_t _time);

        // Only missed, finished and declined calls are shown.
        bool isVisible() const { return type_ == 2 || type_ == 3 || type_ == 5; }
        bool isIncoming() const { return isIncoming_; }
        bool isMissed() const { return isIncoming_ && type_ == 2; }
        bool isVideo() const { return isVideo_; }
        const QString& getContact() const { return senderAimId_; }
        const std::vector<QString>& getConferenceMembers() const { return confMembers_; }
        int32_t getType() const { return type_; }
        int32_t getDurationSec() const { return durationSec_; }
        int32_t getTime() const { return time_; }
        bool hasDuration() const { return durationSec_ > 0; }
        // The call's length as "mm:ss", or "hh:mm:ss" from one hour on; it wraps every 24 hours.
        QString formatDurationText() const;
        // The short label of the call, as previews and copies show it.
        QString formatItemText() const;

    private:
        int32_t type_ = 0;
        QString senderAimId_;
        int32_t durationSec_ = -1;
        bool isIncoming_ = false;
        bool isVideo_ = false;
        std::vector<QString> confMembers_;
        int32_t time_ = 0;
    };
} // namespace HistoryControl
