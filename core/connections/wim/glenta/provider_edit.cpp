#include "provider_edit.h"

#include "core/configuration/url_config.h"
#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"

namespace core::wim::glenta
{
    provider_edit::provider_edit(wim_packet_params _params, const std::string& _access_token, const std::string& _token_type,
                                 const std::string& _provider_type, const int& _action)
        : glenta_packet(std::move(_params)), access_token_(_access_token), token_type_(_token_type), provider_type_(_provider_type),
          action_(_action)
    {
    }

    std::string_view provider_edit::get_method() const
    {
        return action_ == 0 ? "provider/create" : "provider/delete";
    }

    http_method provider_edit::get_http_method() const
    {
        return http_method::post;
    }

    int32_t provider_edit::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        const auto method = get_method();
        _request->set_url(urls::get_url(urls::url_type::glenta_idm, 1) + std::string(method));

        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();
        doc.AddMember("token", rapidjson::Value(access_token_.c_str(), rapidjson::SizeType(access_token_.size()), a), a);
        set_json_body(_request, doc, a);
        setup_request(_request, method);

        // the one-time token never reaches the log
        log_replace_functor filter;
        log_markers::add_json_value(filter, "token");
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    int32_t provider_edit::on_response_error_code()
    {
        if (get_status_code() == 40001)
            return 52;
        return glenta_packet::on_response_error_code();
    }
} // namespace core::wim::glenta
