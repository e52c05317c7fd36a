#include "start_session.h"

#include "common.shared/config/config.h"
#include "common.shared/versioninfo.h"
#include "core/configuration/url_config.h"
#include "core/connections/wim/log_markers.h"
#include "core/features.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/strings.h"
#include "core/utils.h"

namespace core::wim
{
    namespace
    {
        constexpr const char* events[] = {
            "myInfo", "presence",   "buddylist", "typing",     "dataIM",  "userAddedToBuddyList", "webrtcMsg", "mchat",
            "hist",   "hiddenChat", "diff",      "permitDeny", "imState", "notification",         "apps",
        };

        constexpr const char* presence_fields[] = {
            "aimId",     "iconId",        "bigIconId",    "largeIconId", "displayId", "friendly",      "offlineMsg",     "state",
            "statusMsg", "userType",      "phoneNumber",  "cellNumber",  "smsNumber", "workNumber",    "otherNumber",    "capabilities",
            "ssl",       "abPhoneNumber", "moodIcon",     "lastName",    "abPhones",  "abContactName", "mute",           "livechat",
            "official",  "public",        "autoAddition", "readonly",    "nick",      "bot",           "counterEnabled",
        };

        constexpr const char* assert_caps[] = {
            "094613504c7f11d18222444553540000", "094613514c7f11d18222444553540000", "094613564c7f11d18222444553540000",
            "094613503c7f11d18222444553540000", "094613534c7f11d18222444553540000", "094613544c7f11d18222444553540000",
            "094613594c7f11d18222444553540000", "0946135b4c7f11d18222444553540000", "0946135a4c7f11d18222444553540000",
            "0946135c4c7f11d18222444553540000", "0946135e4c7f11d18222444553540000", "1f99494e76cbc880215d6aeab8e42268",
            "0946135d4c7f11d18222444553540000", "a20c362cd4944b6ea3d1e77642201fd8", "2381B328-7AA4-4979-A9A2-573EA646B5DE",
        };

        template <typename Range> std::string join(const Range& _items)
        {
            std::string out;
            for (const auto& item : _items)
            {
                if (!out.empty())
                    out += ',';
                out += item;
            }
            return out;
        }

        // Every value is percent-encoded: a "+", "&" or "=" in it must not corrupt the form.
        void session_push(http_request_simple& _request, std::string _name, std::string_view _value)
        {
            _request.push_post_parameter(std::move(_name), tools::percent_encode(_value));
        }

        int64_t now_seconds()
        {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        }

        bool read_uint32(const rapidjson::Value& _object, const char* _name, int64_t& _target)
        {
            const auto it = _object.FindMember(_name);
            if (it == _object.MemberEnd() || !it->value.IsUint())
                return false;
            _target = it->value.GetUint();
            return true;
        }

        bool read_string(const rapidjson::Value& _object, const char* _name, std::string& _target)
        {
            const auto it = _object.FindMember(_name);
            if (it == _object.MemberEnd() || !it->value.IsString())
                return false;
            _target.assign(it->value.GetString(), it->value.GetStringLength());
            return true;
        }
    } // namespace

    start_session::start_session(wim_packet_params _params, std::string _device_id, std::string _language, int64_t _delay_ms,
                                 wait_function _wait_function)
        : wim_packet(std::move(_params)), device_id_(std::move(_device_id)), language_(std::move(_language)), delay_ms_(_delay_ms),
          wait_function_(std::move(_wait_function))
    {
    }

    std::string start_session::events_list()
    {
        return join(events);
    }

    std::string start_session::presence_fields_list()
    {
        auto list = join(presence_fields);
        if (!features::user_state_subscribe_enabled())
            list += ",lastseen";
        return list;
    }

    std::string start_session::assert_caps_list()
    {
        return join(assert_caps);
    }

    std::string start_session::interest_caps_list()
    {
        return "8eec67ce70d041009409a7c1602a5c84," + std::string(assert_caps[0]) + ',' + assert_caps[1] + ',' + assert_caps[2] + ',' +
               assert_caps[3];
    }

    int32_t start_session::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        const auto& params = get_params();

        // the token signed in with and the session id, in the full log as well
        log_replace_functor filter;
        log_markers::add_session_id(filter);
        log_markers::add_url_params(filter, {"a", "o2token"});
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });

        _request->set_compression_auto();
        _request->set_url(urls::get_url(urls::url_type::wim, 1) + "aim/startSession");
        _request->set_normalized_url("startSession");
        _request->set_keep_alive();
        _request->set_fresh_connection(true);

        const VersionInfo version;
        session_push(*_request, "f", "json");
        session_push(*_request, "k", params.devid);
        if (params.o2token)
            session_push(*_request, "o2token", *params.o2token);
        else if (!params.atoken.empty())
            session_push(*_request, "a", params.atoken);
        session_push(*_request, "clientName", config::get().string_value(config::values::app_name_win));
        session_push(*_request, "imf", "plain");
        session_push(*_request, "buildNumber", std::to_string(version.revision()));
        session_push(*_request, "majorVersion", std::to_string(version.major()));
        session_push(*_request, "minorVersion", std::to_string(version.minor()));
        session_push(*_request, "pointVersion", std::to_string(version.build()));
        session_push(*_request, "clientVersion", "5000");
        session_push(*_request, "events", events_list());
        session_push(*_request, "includePresenceFields", presence_fields_list());
        session_push(*_request, "assertCaps", assert_caps_list());
        session_push(*_request, "interestCaps", interest_caps_list());
        session_push(*_request, "invisible", "false");
        session_push(*_request, "language", language_.empty() ? std::string_view("en-us") : std::string_view(language_));
        session_push(*_request, "mobile", "0");
        session_push(*_request, "rawMsg", "0");
        session_push(*_request, "deviceId", device_id_);
        session_push(*_request, "sessionTimeout", "7776000");
        session_push(*_request, "inactiveView", "offline");
        session_push(*_request, "activeTimeout", "180");
        session_push(*_request, "ts", std::to_string(now_seconds() - params.timeoffset));
        session_push(*_request, "view", "online");
        session_push(*_request, "nonce", utils::generate_uuid());
        session_push(*_request, "subscriptions", R"([{"type":"status"}])");
        return wpie_success;
    }

    int32_t start_session::execute_request(const std::shared_ptr<http_request_simple>& _request)
    {
        if (wait_function_)
            wait_function_(std::chrono::milliseconds(delay_ms_));

        if (const auto error = post_request(*_request))
            return *error;
        return get_http_code() == 200 ? wpie_success : wpie_http_error;
    }

    int32_t start_session::read_response_data(const rapidjson::Value& _data)
    {
        if (!_data.IsObject())
            return wpie_json_parse_error;
        if (!read_uint32(_data, "ts", ts_) || !read_string(_data, "aimsid", aimsid_) || !read_string(_data, "fetchBaseURL", fetch_url_))
            return wpie_json_parse_error;

        const auto my_info = _data.FindMember("myInfo");
        if (my_info == _data.MemberEnd() || !my_info->value.IsObject())
            return wpie_success;
        read_string(my_info->value, "aimId", aim_id_);
        read_string(my_info->value, "tenantId", tenant_id_);
        return wpie_success;
    }

    void start_session::read_error_data(const rapidjson::Value& _data)
    {
        if (_data.IsObject())
            read_uint32(_data, "ts", ts_);
    }

    int32_t start_session::on_response_error_code()
    {
        need_relogin_ = true;
        switch (get_status_code())
        {
        case 400:
            if (get_status_detail_code() == 1015)
            {
                need_relogin_ = false;
                need_correct_ts_ = true;
            }
            return 10;
        case 401:
            return 9;
        case 408:
            need_relogin_ = false;
            return 11;
        case 430:
        case 607:
            need_relogin_ = false;
            return wpie_rate_limited;
        case 440:
            return 13;
        default:
            return 14;
        }
    }

    bool start_session::is_valid() const
    {
        const auto& params = get_params();
        return params.o2token.has_value() || !params.atoken.empty() || wim_packet::is_valid();
    }

    bool start_session::aux_flag_b() const
    {
        return true;
    }

    std::string_view start_session::get_method() const
    {
        return "startSession";
    }

    int32_t start_session::get_min_api_version() const
    {
        return 71;
    }

    int32_t start_session::get_priority() const
    {
        return 2;
    }

    bool start_session::is_post() const
    {
        return true;
    }
} // namespace core::wim
