#include "provider_info.h"

#include "core/coll_helper.h"
#include "core/configuration/url_config.h"
#include "core/http_request.h"

namespace core::wim::glenta
{
    int32_t provider_data::unserialize(const rapidjson::Value& _node)
    {
        if (!_node.IsObject())
            return wpie_success;

        if (const auto it = _node.FindMember("available"); it != _node.MemberEnd())
        {
            const auto& value = it->value;
            if (value.IsBool())
                available = value.GetBool();
            else if (value.IsInt())
                available = value.GetInt() != 0;
            else if (value.IsUint())
                available = value.GetUint() != 0;
        }

        const auto take = [&_node](const char* _name, std::string& _field)
        {
            const auto it = _node.FindMember(_name);
            if (it != _node.MemberEnd() && it->value.IsString())
                _field.assign(it->value.GetString(), it->value.GetStringLength());
        };
        take("type", type);
        take("createdAt", created_at);
        take("iconUrl", icon_url);
        return wpie_success;
    }

    void provider_data::serialize(coll_helper _coll) const
    {
        _coll.set_value_as_bool("available", available);
        if (!type.empty())
            _coll.set_value_as_string("type", type);
        if (!created_at.empty())
            _coll.set_value_as_string("createdAt", created_at);
        if (!icon_url.empty())
            _coll.set_value_as_string("iconUrl", icon_url);
    }

    provider_info::provider_info(wim_packet_params _params) : glenta_packet(std::move(_params))
    {
        status_mode_ = !get_params().aimsid.empty();
    }

    std::string_view provider_info::get_method() const
    {
        return status_mode_ ? "provider/status" : "provider/list";
    }

    http_method provider_info::get_http_method() const
    {
        return http_method::post;
    }

    bool provider_info::resend_after_temporary_error() const
    {
        return true;
    }

    int32_t provider_info::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        const auto method = get_method();
        _request->set_url(urls::get_url(urls::url_type::glenta_idm, 1) + std::string(method));
        if (!status_mode_)
        {
            rapidjson::Document doc(rapidjson::kObjectType);
            auto& a = doc.GetAllocator();
            doc.AddMember("email", rapidjson::Value(get_params().aimid.c_str(), rapidjson::SizeType(get_params().aimid.size()), a), a);
            set_json_body(_request, doc, a);
        }
        setup_request(_request, method);
        return wpie_success;
    }

    int32_t provider_info::parse_results(const rapidjson::Value& _results)
    {
        if (!_results.IsObject())
            return wpie_invalid_response;
        const auto it = _results.FindMember("providers");
        if (it == _results.MemberEnd())
            return wpie_invalid_response;
        if (!it->value.IsArray())
            return wpie_success;

        providers_.reserve(it->value.Size());
        for (const auto& node : it->value.GetArray())
        {
            provider_data data;
            data.unserialize(node);
            providers_.push_back(std::move(data));
        }
        return wpie_success;
    }
} // namespace core::wim::glenta
