#include "oauth2_login.h"

#include <QtGlobal>

#include "common.shared/config/client_credentials.h"
#include "common.shared/config/config.h"
#include "core/configuration/url_config.h"
#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/strings.h"

namespace core::wim
{
    namespace
    {
        // Every value is percent-encoded: a "+", "&" or "=" in a code or token must not corrupt the form.
        void oauth2_push(http_request_simple& _request, std::string _name, std::string_view _value)
        {
            _request.push_post_parameter(std::move(_name), tools::percent_encode(_value));
        }

        oauth2_login_type configured_login_type()
        {
            return get_oauth2_login_type(config::get().string_value(config::values::oauth_type));
        }
    } // namespace

    oauth2_login_type get_oauth2_login_type(std::string_view _text)
    {
        return _text == "keycloak" ? oauth2_login_type::keycloak : oauth2_login_type::oauth2_mail;
    }

    oauth2_login::oauth2_login(wim_packet_params _params) : wim_packet(std::move(_params)), login_type_(configured_login_type()) {}

    oauth2_login::oauth2_login(wim_packet_params _params, std::string _code, oauth2_login_type _login_type)
        : wim_packet(std::move(_params)), code_(std::move(_code)), login_type_(_login_type)
    {
    }

    int32_t oauth2_login::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        const bool keycloak = login_type_ == oauth2_login_type::keycloak;
        if (!keycloak && login_type_ != oauth2_login_type::oauth2_mail)
            return 1;

        const bool refresh = code_.empty();
        const auto& refresh_token = get_params().o2refresh_token;
        if (refresh && (!refresh_token || refresh_token->empty()))
        {
            qWarning("loginWithOAuth2: no refresh token to refresh with");
            return 1;
        }

        _request->set_url(urls::get_url(urls::url_type::oauth2_token, 1));
        _request->set_normalized_url("loginWithOAuth2");

        if (keycloak)
        {
            oauth2_push(*_request, "client_id", config::oauth2_client_id());
            if (!refresh)
            {
                oauth2_push(*_request, "grant_type", "authorization_code");
                oauth2_push(*_request, "code", code_);
                oauth2_push(*_request, "redirect_uri", urls::get_url(urls::url_type::oauth2_redirect, 1));
                oauth2_push(*_request, "client_secret", config::oauth2_client_secret());
            }
            else
            {
                oauth2_push(*_request, "grant_type", "refresh_token");
                oauth2_push(*_request, "refresh_token", *refresh_token);
            }
        }
        else if (!refresh)
        {
            _request->set_custom_header("Authorization: Basic " + std::string(config::get().string_value(config::values::client_b64)));
            oauth2_push(*_request, "grant_type", "authorization_code");
            oauth2_push(*_request, "code", code_);
            oauth2_push(*_request, "redirect_uri", "http://localhost");
        }
        else
        {
            oauth2_push(*_request, "client_id", config::get().string_value(config::values::client_id));
            oauth2_push(*_request, "grant_type", "refresh_token");
            oauth2_push(*_request, "refresh_token", *refresh_token);
        }

        _request->set_custom_header("Content-Type: application/x-www-form-urlencoded");

        // the client credentials, codes and tokens never reach the log, the full log included
        log_replace_functor filter;
        log_markers::add_literal(filter, "Authorization: Basic ");
        log_markers::add_url_params(filter, {"client_id", "client_secret", "code", "code_verifier", "refresh_token"});
        log_markers::add_json_values(filter, {"access_token", "refresh_token", "id_token"});
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    int32_t oauth2_login::parse_response(const std::shared_ptr<tools::binary_stream>& _response)
    {
        if (!_response || _response->available() == 0)
            return wpie_empty_response;

        rapidjson::Document doc;
        if (!parse_response_json(_response, doc))
            return wpie_json_parse_error;
        if (!doc.IsObject())
            return wpie_invalid_response;

        if (const auto error = doc.FindMember("error_code"); error != doc.MemberEnd() && error->value.IsInt64())
        {
            switch (error->value.GetInt64())
            {
            case 1:
                return wpie_http_client_error;
            case 2:
                return wpie_bad_request;
            case 3:
                return 47;
            case 6:
                return 8;
            default:
                break;
            }
        }

        const auto read_string = [&doc](const char* _name, std::string& _target)
        {
            const auto it = doc.FindMember(_name);
            if (it == doc.MemberEnd() || !it->value.IsString())
                return false;
            _target.assign(it->value.GetString(), it->value.GetStringLength());
            return true;
        };

        if (!code_.empty() && !read_string("refresh_token", refresh_token_))
            return wpie_invalid_response;
        if (!read_string("access_token", access_token_))
            return wpie_invalid_response;

        const auto expires_in = doc.FindMember("expires_in");
        if (expires_in == doc.MemberEnd() || !expires_in->value.IsUint())
            return wpie_invalid_response;
        expired_in_ = expires_in->value.GetUint();
        return wpie_success;
    }

    int32_t oauth2_login::on_http_client_error()
    {
        return get_http_code() == 401 ? 6 : wpie_http_client_error;
    }

    bool oauth2_login::is_valid() const
    {
        return true;
    }

    std::string_view oauth2_login::get_method() const
    {
        return "loginWithOAuth2";
    }

    int32_t oauth2_login::get_min_api_version() const
    {
        return 71;
    }

    bool oauth2_login::is_post() const
    {
        return true;
    }
} // namespace core::wim
