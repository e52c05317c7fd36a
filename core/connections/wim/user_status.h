#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "core/tools/ticks.h"

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // A user's chosen status with its text and validity period: carried by the "status" event,
    // by contact-list entries and by the own-info cache.
    class user_status
    {
    public:
        using time_point = std::chrono::time_point<std::chrono::system_clock, tools::ticks>;

        // False, and nothing changed, when neither "status" nor "media" is a string.
        bool unserialize(const rapidjson::Value& _node);
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;

        // A child collection stored under "status" in _coll.
        void serialize(coll_helper& _coll) const;
        // Reads the keys of a GUI request from _coll itself; always true.
        bool unserialize(const coll_helper& _coll);

        const std::string& get_status() const { return status_; }
        void set_status(std::string _status) { status_ = std::move(_status); }
        const std::string& get_text() const { return text_; }
        void set_text(std::string _text) { text_ = std::move(_text); }

        time_point get_start_time() const { return start_time_; }
        void set_start_time(time_point _time) { start_time_ = _time; }
        time_point get_end_time() const { return end_time_; }
        void set_end_time(time_point _time)
        {
            end_time_ = _time;
            has_end_time_ = true;
        }
        bool has_end_time() const { return has_end_time_; }
        void reset_end_time()
        {
            end_time_ = time_point();
            has_end_time_ = false;
        }

        bool is_sending() const { return is_sending_; }
        void set_sending(bool _sending) { is_sending_ = _sending; }

        // Whole seconds since the epoch, as the service and the GUI carry them.
        static time_point from_seconds(int64_t _seconds);
        static int64_t to_seconds(time_point _time);

    private:
        std::string status_;
        std::string text_;
        time_point start_time_;
        time_point end_time_;
        bool has_end_time_ = false;
        bool is_sending_ = false;
    };
} // namespace core::wim
