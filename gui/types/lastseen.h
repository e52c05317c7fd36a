#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace core
{
    class coll_helper;
}

namespace Data
{
    // A user's presence: when last online (0: online now), or never seen, blocked, a bot.
    class LastSeen
    {
    public:
        enum class State : int32_t
        {
            active = 0,
            absent = 1,
            blocked = 2,
            bot = 3,
        };

        LastSeen() = default;
        // Reads the sub-collection "lastseen"; without it: no time, active.
        explicit LastSeen(const core::coll_helper& _coll);

        static LastSeen online();
        static LastSeen bot();

        std::optional<int64_t> time() const { return time_; }
        State state() const { return state_; }

        // Local time; no time reads as the epoch.
        QDateTime getTime() const;
        // The short status line under a name.
        QString getStatusString(bool _noSeenPrefix = false, bool _isBot = false) const;
        QString getStatusString(bool _noSeenPrefix, bool _isBot, const QDateTime& _now) const;

        bool operator==(const LastSeen& _other) const { return time_ == _other.time_ && state_ == _other.state_; }
        bool operator!=(const LastSeen& _other) const { return !(*this == _other); }

    private:
        LastSeen(std::optional<int64_t> _time, State _state) : time_(_time), state_(_state) {}

        std::optional<int64_t> time_;
        State state_ = State::active;
    };
} // namespace Data

namespace Data
{
    // Last-seen states by contact id, as one answer brings them.
    using LastSeens = std::map<QString, LastSeen>;
} // namespace Data

Q_DECLARE_METATYPE(Data::LastSeen)
Q_DECLARE_METATYPE(Data::LastSeens)
