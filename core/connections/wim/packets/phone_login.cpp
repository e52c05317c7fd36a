#include "phone_login.h"

#include <chrono>
#include <optional>

#include "core/configuration/url_config.h"
#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/utils.h"

namespace core::wim
{
    namespace
    {
        constexpr int32_t not_verified = 23;

        // A boolean, or an integer read as true when not 0.
        std::optional<bool> read_flag(const rapidjson::Value& _value)
        {
            if (_value.IsBool())
                return _value.GetBool();
            if (_value.IsInt64())
                return _value.GetInt64() != 0;
            if (_value.IsUint64())
                return _value.GetUint64() != 0;
            return std::nullopt;
        }

        bool read_uint32(const rapidjson::Value& _object, const char* _name, uint32_t& _target)
        {
            const auto it = _object.FindMember(_name);
            if (it == _object.MemberEnd() || !it->value.IsUint())
                return false;
            _target = it->value.GetUint();
            return true;
        }
    } // namespace

    phone_login::phone_login(wim_packet_params _params, phone_info _info)
        : wim_packet(std::move(_params)), info_(std::make_shared<phone_info>(std::move(_info)))
    {
    }

    int32_t phone_login::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        _request->set_url(urls::get_url(urls::url_type::smsreg, 1) + "/loginWithPhoneNumber.php?&msisdn=" + info_->phone +
                          "&trans_id=" + info_->trans_id + "&k=" + get_params().devid + "&r=" + utils::generate_uuid() +
                          "&f=json&sms_code=" + info_->sms_code + "&create_account=1");
        _request->set_normalized_url(get_method());
        _request->set_keep_alive();
        // the number, the code and the session the service answers with stay out of the log, the full log included
        log_replace_functor filter;
        log_markers::add_url_params(filter, {"msisdn", "sms_code"});
        log_markers::add_json_values(filter, {"a", "sessionKey", "sessionSecret", "msisdn"});
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    int32_t phone_login::on_response_error_code()
    {
        return not_verified;
    }

    int32_t phone_login::on_http_client_error()
    {
        switch (get_http_code())
        {
        case 401:
        case 463:
        case 466:
        case 468:
        case 469:
            return 6;
        default:
            return wpie_http_client_error;
        }
    }

    int32_t phone_login::read_response_data(const rapidjson::Value& _data)
    {
        if (!_data.IsObject())
            return wpie_invalid_response;
        const auto verified_it = _data.FindMember("phone_verified");
        if (verified_it == _data.MemberEnd())
            return wpie_invalid_response;
        const auto verified = read_flag(verified_it->value);
        if (!verified)
            return wpie_invalid_response;
        if (!*verified)
            return not_verified;

        if (!read_uint32(_data, "hostTime", host_time_))
            return wpie_invalid_response;
        const auto token = _data.FindMember("token");
        if (token == _data.MemberEnd() || !token->value.IsObject())
            return wpie_invalid_response;
        if (!read_uint32(token->value, "expiresIn", expires_in_))
            return wpie_invalid_response;
        const auto a = token->value.FindMember("a");
        if (a == token->value.MemberEnd() || !a->value.IsString())
            return wpie_invalid_response;
        token_.assign(a->value.GetString(), a->value.GetStringLength());

        if (const auto settings = _data.FindMember("settings"); settings != _data.MemberEnd() && settings->value.IsObject())
        {
            if (const auto fill = settings->value.FindMember("needFillProfile"); fill != settings->value.MemberEnd())
                need_fill_profile_ = read_flag(fill->value).value_or(false);
        }

        const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        time_offset_ = now - int64_t(host_time_);
        return wpie_success;
    }
} // namespace core::wim
