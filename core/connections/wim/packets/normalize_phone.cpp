#include "normalize_phone.h"

#include "core/configuration/url_config.h"
#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/strings.h"
#include "core/utils.h"

namespace core::wim
{
    normalize_phone::normalize_phone(wim_packet_params _params, const std::string& _country, const std::string& _phone)
        : wim_packet(std::move(_params)), country_(_country), phone_(_phone)
    {
    }

    int32_t normalize_phone::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        _request->set_url(urls::get_url(urls::url_type::smsreg, 1) +
                          "/normalizePhoneNumber.php?countryCode=" + tools::percent_encode(country_) + "&phoneNumber=" + phone_ +
                          "&k=" + get_params().devid + "&r=" + utils::generate_uuid());
        _request->set_normalized_url(get_method());
        _request->set_keep_alive();

        // the number stays out of the log, as asked and as normalised
        log_replace_functor filter;
        log_markers::add_url_param(filter, "phoneNumber");
        log_markers::add_json_value(filter, "msisdn");
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    int32_t normalize_phone::on_http_client_error()
    {
        switch (get_http_code())
        {
        case 462:
        case 464:
        case 465:
            return 24;
        default:
            return wpie_http_client_error;
        }
    }

    int32_t normalize_phone::read_response_data(const rapidjson::Value& _data)
    {
        if (!_data.IsObject())
            return wpie_invalid_response;
        const auto msisdn = _data.FindMember("msisdn");
        if (msisdn == _data.MemberEnd() || !msisdn->value.IsString())
            return wpie_invalid_response;
        msisdn_.assign(msisdn->value.GetString(), msisdn->value.GetStringLength());
        if (const auto sms = _data.FindMember("smsEnabled"); sms != _data.MemberEnd() && sms->value.IsBool())
            sms_enabled_ = sms->value.GetBool();
        return wpie_success;
    }
} // namespace core::wim
