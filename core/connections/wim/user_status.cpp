#include "core/connections/wim/user_status.h"

#include <limits>

#include "core/coll_helper.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    using namespace core::tools::records;

    namespace
    {
        constexpr int64_t ticks_per_second = 10'000'000;

        bool read_flag(const rapidjson::Value& _object, const char* _name, bool& _out)
        {
            const auto v = find(_object, _name);
            if (!v)
                return false;
            if (v->IsBool())
                _out = v->GetBool();
            else if (v->IsInt64())
                _out = v->GetInt64() != 0;
            else if (v->IsUint64())
                _out = v->GetUint64() != 0;
            else
                return false;
            return true;
        }
    } // namespace

    user_status::time_point user_status::from_seconds(int64_t _seconds)
    {
        // The seconds come from outside: keep them inside what the ticks can hold.
        constexpr int64_t limit = std::numeric_limits<int64_t>::max() / ticks_per_second;
        if (_seconds > limit)
            _seconds = limit;
        else if (_seconds < -limit)
            _seconds = -limit;
        return time_point(tools::ticks(_seconds * ticks_per_second));
    }

    int64_t user_status::to_seconds(time_point _time)
    {
        return _time.time_since_epoch().count() / ticks_per_second;
    }

    bool user_status::unserialize(const rapidjson::Value& _node)
    {
        std::string status;
        if (!read_string(_node, "status", status) && !read_string(_node, "media", status))
            return false;

        status_ = std::move(status);
        read_string(_node, "text", text_);

        int64_t seconds = 0;
        if (read_int64(_node, "startTime", seconds))
            start_time_ = from_seconds(seconds);
        if (read_int64(_node, "endTime", seconds))
        {
            end_time_ = from_seconds(seconds);
            has_end_time_ = true;
        }
        read_flag(_node, "isSending", is_sending_);
        return true;
    }

    void user_status::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        if (!_node.IsObject())
            _node.SetObject();
        add_string(_node, "status", status_, _a);
        add_string(_node, "text", text_, _a);
        _node.AddMember("startTime", to_seconds(start_time_), _a);
        if (has_end_time_)
            _node.AddMember("endTime", to_seconds(end_time_), _a);
        _node.AddMember("isSending", is_sending_, _a);
    }

    void user_status::serialize(coll_helper& _coll) const
    {
        auto child = make_child(_coll);
        if (!status_.empty())
            child.set_value_as_string("status", status_);
        if (!text_.empty())
            child.set_value_as_string("description", text_);
        child.set_value_as_int64("startTime", to_seconds(start_time_));
        if (has_end_time_)
            child.set_value_as_int64("endTime", to_seconds(end_time_));
        add_collection(_coll, "status", child);
    }

    bool user_status::unserialize(const coll_helper& _coll)
    {
        status_ = _coll.is_value_exist("status") ? _coll.get_value_as_string("status") : "";
        if (_coll.is_value_exist("description"))
            text_ = _coll.get_value_as_string("description");
        start_time_ = from_seconds(_coll.is_value_exist("startTime") ? _coll.get_value_as_int64("startTime") : 0);
        if (_coll.is_value_exist("endTime"))
        {
            end_time_ = from_seconds(_coll.get_value_as_int64("endTime"));
            has_end_time_ = true;
        }
        return true;
    }
} // namespace core::wim
