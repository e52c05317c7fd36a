#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QDateTime>

class QWidget;

namespace Utils
{
    // How far ahead a message can be scheduled: 365 days.
    constexpr int64_t maxScheduledAheadSeconds()
    {
        return 31536000;
    }

    // Asks when to send a scheduled message, starting at _initial (seconds since the epoch) when
    // that is in the future. On OK writes the chosen time in seconds since the epoch to _time and
    // returns true; on cancel leaves _time alone and returns false.
    bool selectScheduledTime(QWidget* _parent, int64_t& _time, int64_t _initial = 0);

    // Where the picker starts at _now for an initial time that is not in the future: today 09:00
    // before nine, the next full hour before six in the evening, else tomorrow 09:00.
    QDateTime scheduledTimeStart(const QDateTime& _now, int64_t _initial);

    // Tests answer in place of the dialog: given the time the picker would start at, the chosen
    // time, or no value for cancel. An empty function brings the dialog back.
    using ScheduledTimeSeam = std::function<std::optional<int64_t>(int64_t _start)>;
    void setScheduledTimeSeam(ScheduledTimeSeam _seam);
} // namespace Utils
