#include "validate_phone.h"

#include "core/configuration/url_config.h"
#include "core/connections/wim/log_markers.h"
#include "core/core.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/utils.h"

namespace core::wim
{
    validate_phone::validate_phone(wim_packet_params _params, const std::string& _phone, const std::string& _locale)
        : wim_packet(std::move(_params)), phone_(_phone), locale_(_locale)
    {
    }

    int32_t validate_phone::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        _request->set_url(urls::get_url(urls::url_type::smsreg, 1) + "/requestPhoneValidation.php?locale=" + locale_ + "&msisdn=" + phone_ +
                          "&smsFormatType=human&k=" + get_params().devid + "&r=" + utils::generate_uuid());
        _request->set_normalized_url(get_method());
        _request->set_keep_alive();

        log_replace_functor filter;
        log_markers::add_url_param(filter, "msisdn");
        log_markers::add_json_value(filter, "msisdn");
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    int32_t validate_phone::on_response_error_code()
    {
        switch (get_status_code())
        {
        case 465:
            return 19;
        case 471:
            return 34;
        default:
            return 22;
        }
    }

    int32_t validate_phone::read_response_data(const rapidjson::Value& _data)
    {
        if (!_data.IsObject())
            return wpie_invalid_response;
        const auto trans = _data.FindMember("trans_id");
        if (trans == _data.MemberEnd() || !trans->value.IsString())
            return wpie_invalid_response;
        trans_id_.assign(trans->value.GetString(), trans->value.GetStringLength());

        if (const auto it = _data.FindMember("existing"); it != _data.MemberEnd())
            existing_ = (it->value.IsBool() && it->value.GetBool()) || (it->value.IsInt() && it->value.GetInt() != 0) ||
                        (it->value.IsUint() && it->value.GetUint() != 0);
        if (const auto it = _data.FindMember("code_length"); it != _data.MemberEnd() && it->value.IsInt())
            code_length_ = it->value.GetInt();
        if (const auto it = _data.FindMember("ivr_url"); it != _data.MemberEnd() && it->value.IsString())
        {
            ivr_url_.assign(it->value.GetString(), it->value.GetStringLength());
            for (auto pos = ivr_url_.find("&amp;"); pos != std::string::npos; pos = ivr_url_.find("&amp;", pos + 1))
                ivr_url_.replace(pos, 5, "&");
        }
        if (const auto it = _data.FindMember("checks"); it != _data.MemberEnd() && it->value.IsString())
            checks_.assign(it->value.GetString(), it->value.GetStringLength());

        if (g_core)
            g_core->insert_event(2012);
        return wpie_success;
    }
} // namespace core::wim
