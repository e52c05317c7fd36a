#pragma once

#include <cstdint>
#include <optional>

#include <rapidjson/document.h>

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // What the service says of a person's presence: a state word, or else the last-seen time.
    class lastseen
    {
    public:
        enum class user_state : int32_t
        {
            none = 0,
            absent = 1,
            blocked = 2,
            bot = 3,
        };

        lastseen() = default;
        lastseen(user_state _state, std::optional<int64_t> _time) : state_(_state), time_(_time) {}

        user_state get_state() const { return state_; }
        bool is_bot() const { return state_ == user_state::bot; }
        const std::optional<int64_t>& get_time() const { return time_; }
        void set_time(std::optional<int64_t> _time) { time_ = _time; }
        bool is_empty() const { return state_ == user_state::none && !time_; }

        // From a person or member object: "userState" (object or state word), else its own "lastseen".
        void unserialize(const rapidjson::Value& _node);
        // GUI form: the collection "lastseen".
        void serialize(coll_helper& _coll) const;
        // Cache form: the object "userState", added only when there is something to say.
        void to_json(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;

        bool operator==(const lastseen& _other) const { return state_ == _other.state_ && time_ == _other.time_; }
        bool operator!=(const lastseen& _other) const { return !(*this == _other); }

    private:
        user_state state_ = user_state::none;
        std::optional<int64_t> time_;
    };
} // namespace core::wim
