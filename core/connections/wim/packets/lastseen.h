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
    // A person's presence word or the time they were last seen, as member lists carry it.
    class lastseen
    {
    public:
        enum class state : int32_t
        {
            none = 0,
            absent = 1,
            blocked = 2,
            bot = 3,
        };

        lastseen() = default;
        lastseen(state _state, std::optional<int64_t> _time) : state_(_state), time_(_time) {}

        // Reads "userState" (an object with "state" and "lastseen", or a bare state word) or, without
        // it, "lastseen" of _node itself; whatever was held before is dropped.
        void unserialize(const rapidjson::Value& _node);
        // Adds "lastseen" for the GUI: the state word, else the time, else an empty collection.
        void serialize(coll_helper& _coll) const;
        // Adds "userState" when there is something to say.
        void to_json(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;

        state get_state() const { return state_; }
        const std::optional<int64_t>& get_time() const { return time_; }

        bool operator==(const lastseen& _other) const { return state_ == _other.state_ && time_ == _other.time_; }

    private:
        state state_ = state::none;
        // seconds
        std::optional<int64_t> time_;
    };
} // namespace core::wim
