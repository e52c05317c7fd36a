#include "phoneinfo.h"

#include "core/configuration/url_config.h"
#include "core/http_request.h"
#include "core/tools/binary_stream.h"
#include "core/tools/strings.h"
#include "core/utils.h"

namespace core::wim
{
    namespace
    {
        void take_string(const rapidjson::Value& _object, const char* _name, std::string& _target)
        {
            const auto it = _object.FindMember(_name);
            if (it != _object.MemberEnd() && it->value.IsString())
                _target.assign(it->value.GetString(), it->value.GetStringLength());
        }

        void take_strings(const rapidjson::Value& _object, const char* _name, std::vector<std::string>& _target)
        {
            const auto it = _object.FindMember(_name);
            if (it == _object.MemberEnd() || !it->value.IsArray())
                return;
            for (const auto& element : it->value.GetArray())
                if (element.IsString())
                    _target.emplace_back(element.GetString(), element.GetStringLength());
        }
    } // namespace

    phoneinfo::phoneinfo(wim_packet_params _params, const std::string& _phone, const std::string& _language)
        : wim_packet(std::move(_params)), request_phone_(_phone), language_(_language)
    {
    }

    int32_t phoneinfo::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        _request->set_url(urls::get_url(urls::url_type::smsapi, 1) + "/fcgi-bin/smsphoneinfo?service=vux_registration" +
                          "&info=typing_check,score,iso_country_code&lang=" + (language_.size() == 2 ? language_ : std::string("en")) +
                          "&phone=" + tools::percent_encode(request_phone_) + "&id=" + utils::generate_uuid());
        _request->set_normalized_url(get_method());
        _request->set_keep_alive();
        return wpie_success;
    }

    int32_t phoneinfo::parse_response(const std::shared_ptr<tools::binary_stream>& _response)
    {
        if (!_response || _response->available() == 0)
            return wpie_empty_response;
        const auto body = _response->read_available();
        set_response_text(body.data(), body.size());

        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
        if (doc.HasParseError())
            return wpie_json_parse_error;
        if (!doc.IsObject())
            return wpie_success;

        if (const auto info = doc.FindMember("info"); info != doc.MemberEnd() && info->value.IsObject())
        {
            take_string(info->value, "operator", details_.operator_name);
            take_string(info->value, "phone", details_.phone);
            take_string(info->value, "iso_country_code", details_.iso_country);
        }
        take_strings(doc, "printable", details_.printable);
        take_string(doc, "status", details_.status);
        details_.is_ok = details_.status == "OK";
        if (const auto check = doc.FindMember("typing_check"); check != doc.MemberEnd() && check->value.IsObject())
        {
            const auto& c = check->value;
            take_string(c, "trunk_code", details_.trunk_code);
            take_string(c, "modified_phone_number", details_.modified_phone_number);
            take_string(c, "modified_prefix", details_.modified_prefix);
            if (const auto lengths = c.FindMember("remaining_lengths"); lengths != c.MemberEnd() && lengths->value.IsArray())
            {
                for (const auto& element : lengths->value.GetArray())
                    if (element.IsInt())
                        details_.remaining_lengths.push_back(element.GetInt());
            }
            take_strings(c, "prefix_state", details_.prefix_state);
        }
        return wpie_success;
    }
} // namespace core::wim
