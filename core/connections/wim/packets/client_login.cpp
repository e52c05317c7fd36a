#include "client_login.h"

#include <chrono>

#include "common.shared/config/config.h"
#include "common.shared/versioninfo.h"
#include "core/configuration/url_config.h"
#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/strings.h"
#include "core/utils.h"

namespace core::wim
{
    namespace
    {
        // Every value is percent-encoded: a "+", "&" or "=" in it must not corrupt the form.
        void push(http_request_simple& _request, std::string _name, std::string_view _value)
        {
            _request.push_post_parameter(std::move(_name), tools::percent_encode(_value));
        }
    } // namespace

    client_login::client_login(wim_packet_params _params, std::string _login, std::string _password, client_login_type _login_type)
        : wim_packet(std::move(_params)), login_(std::move(_login)), password_(std::move(_password)), login_type_(_login_type)
    {
    }

    int32_t client_login::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        const bool otp = login_type_ == client_login_type::otp_via_email;
        if (login_.empty() || (password_.empty() && !otp))
            return 1;

        _request->set_compression_auto();
        _request->set_url(urls::get_url(urls::url_type::wim, 1) + "auth/clientLogin");
        _request->set_normalized_url("authClientLogin");

        const auto& cfg = config::get();
        push(*_request, "f", "json");
        push(*_request, "devId", get_params().devid);
        push(*_request, "s", login_);
        push(*_request, "pwd", otp ? std::string_view("none") : std::string_view(password_));
        push(*_request, "service", cfg.string_value(config::values::client_rapi));
        if (!installation_token_.empty())
            push(*_request, "installationToken", installation_token_);
        push(*_request, "clientName", cfg.string_value(config::values::app_name_win));
        push(*_request, "clientVersion", VersionInfo().toString());
        push(*_request, "tokenType", otp ? "otp_via_email" : "longterm");
        push(*_request, "r", utils::generate_uuid());

        _request->set_keep_alive();

        // credentials and what the service answers with stay out of the log, the full log included
        log_replace_functor filter;
        log_markers::add_url_params(filter, {"pwd", "installationToken"});
        log_markers::add_json_values(filter, {"a", "sessionSecret", "sessionKey"});
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    int32_t client_login::execute_request(const std::shared_ptr<http_request_simple>& _request)
    {
        if (const auto error = post_request(*_request))
            return *error;
        return get_http_code() == 200 ? wpie_success : wpie_http_error;
    }

    int32_t client_login::read_response_data(const rapidjson::Value& _data)
    {
        if (login_type_ == client_login_type::otp_via_email)
            return wpie_success;
        if (!_data.IsObject())
            return wpie_invalid_response;

        const auto host_time = _data.FindMember("hostTime");
        if (host_time == _data.MemberEnd() || !host_time->value.IsUint())
            return wpie_invalid_response;
        host_time_ = host_time->value.GetUint();

        const auto token = _data.FindMember("token");
        if (token == _data.MemberEnd() || !token->value.IsObject())
            return wpie_invalid_response;
        const auto expires_in = token->value.FindMember("expiresIn");
        const auto a = token->value.FindMember("a");
        if (expires_in == token->value.MemberEnd() || !expires_in->value.IsUint() || a == token->value.MemberEnd() || !a->value.IsString())
            return wpie_invalid_response;

        if (const auto settings = _data.FindMember("settings"); settings != _data.MemberEnd() && settings->value.IsObject())
        {
            if (const auto fill = settings->value.FindMember("needFillProfile");
                fill != settings->value.MemberEnd() && fill->value.IsBool())
                need_fill_profile_ = fill->value.GetBool();
        }

        expired_in_ = expires_in->value.GetUint();
        a_token_.assign(a->value.GetString(), a->value.GetStringLength());
        const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        time_offset_ = now - int64_t(host_time_);
        return wpie_success;
    }

    int32_t client_login::on_missing_data()
    {
        return login_type_ == client_login_type::otp_via_email ? wpie_success : wpie_invalid_response;
    }

    int32_t client_login::on_response_error_code()
    {
        switch (get_status_code())
        {
        case 330:
            return get_status_detail_code() == 3012 ? 38 : 6;
        case 408:
            return 7;
        default:
            return 8;
        }
    }

    bool client_login::is_valid() const
    {
        return true;
    }

    std::string_view client_login::get_method() const
    {
        return "authClientLogin";
    }

    int32_t client_login::get_min_api_version() const
    {
        return 71;
    }

    int32_t client_login::get_priority() const
    {
        return 2;
    }

    bool client_login::is_post() const
    {
        return true;
    }
} // namespace core::wim
