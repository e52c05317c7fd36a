#include "chat_params.h"

#include <string_view>

#include "core/coll_helper.h"

namespace core::wim
{
    namespace
    {
        void read_text(const coll_helper& _params, std::string_view _name, std::optional<std::string>& _to)
        {
            if (_params.is_value_exist(_name))
                _to = _params.get_value_as_string(_name);
        }

        void read_flag(const coll_helper& _params, std::string_view _name, std::optional<bool>& _to)
        {
            if (_params.is_value_exist(_name))
                _to = _params.get_value_as_bool(_name);
        }
    } // namespace

    chat_params chat_params::create(const coll_helper& _params)
    {
        chat_params result;
        read_text(_params, "name", result.name);
        read_text(_params, "avatar", result.avatar);
        read_text(_params, "about", result.about);
        read_flag(_params, "public", result.public_);
        read_flag(_params, "approved", result.approved);
        read_flag(_params, "link", result.link);
        read_flag(_params, "ro", result.ro);
        read_text(_params, "stamp", result.stamp);
        read_flag(_params, "is_channel", result.is_channel);
        read_flag(_params, "trustRequired", result.trust_required);
        read_flag(_params, "threadsEnabled", result.threads_enabled);
        read_flag(_params, "threadsAutoSubscribe", result.threads_auto_subscribe);
        return result;
    }

    bool chat_params::operator==(const chat_params& _other) const
    {
        return name == _other.name && avatar == _other.avatar && about == _other.about && rules == _other.rules && stamp == _other.stamp &&
               public_ == _other.public_ && approved == _other.approved && link == _other.link && ro == _other.ro &&
               is_channel == _other.is_channel && trust_required == _other.trust_required && threads_enabled == _other.threads_enabled &&
               threads_auto_subscribe == _other.threads_auto_subscribe;
    }
} // namespace core::wim
