#include "quorix.h"

#include <cstdio>
#include <limits>

#include <curl/curl.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "common.shared/url/url_parts.h"
#include "quorix_impl.h"

namespace quorixlib
{
    namespace
    {
        constexpr std::string_view secret_mask = "*****";
        // Query items that identify the application or the user; never logged in the clear.
        constexpr std::string_view secret_items[] = {"statlyn_id", "account"};

        std::string query_of(const quorix_config& _config, bool _masked)
        {
            auto item = [_masked](std::string& _out, std::string_view _key, std::string_view _encoded_value)
            {
                bool secret = false;
                for (const auto s : secret_items)
                    secret = secret || _key == s;
                _out += common::url::percent_encode(_key);
                _out += '=';
                _out += (_masked && secret) ? std::string(secret_mask) : std::string(_encoded_value);
            };

            std::string q = "?";
            item(q, "statlyn_id", common::url::percent_encode(_config.dev_id));
            q += "&";
            item(q, "app_env", common::url::percent_encode(build_type_name(_config.build_type)));
            // the versions come from the service: encoded so they cannot add items of their own
            if (!_config.config_v.empty())
            {
                q += "&";
                item(q, "config_v", common::url::percent_encode(_config.config_v));
            }
            if (!_config.cond_s.empty())
            {
                q += "&";
                item(q, "cond_s", common::url::percent_encode(_config.cond_s));
            }
            for (const auto& [key, value] : _config.params)
            {
                q += "&";
                item(q, key, common::url::percent_encode(value));
            }
            if (!_config.segments.empty())
            {
                q += "&segments=";
                bool first = true;
                for (const auto& [key, value] : _config.segments)
                {
                    if (!first)
                        q += ',';
                    first = false;
                    q += common::url::percent_encode(value);
                }
            }
            return q;
        }

        const rapidjson::Value* find(const char* _key, std::shared_ptr<const rapidjson::Document>& _values)
        {
            _values = quorix_impl::instance()->values();
            if (!_values || !_key || !_values->IsObject())
                return nullptr;
            const auto it = _values->FindMember(_key);
            return it == _values->MemberEnd() ? nullptr : &it->value;
        }
    } // namespace

    const char* build_type_name(int32_t _type)
    {
        switch (_type)
        {
        case alpha:
            return "Alpha";
        case beta:
            return "Beta";
        case release:
            return "Release";
        case develop:
            return "Develop";
        default:
            return "Unknown";
        }
    }

    std::string mask_secrets(std::string_view _text)
    {
        std::string out(_text);
        for (const auto key : secret_items)
        {
            const std::string item = std::string(key) + '=';
            for (size_t pos = out.find(item); pos != std::string::npos; pos = out.find(item, pos + 1))
            {
                if (pos == 0 || (out[pos - 1] != '?' && out[pos - 1] != '&'))
                    continue;
                const size_t value = pos + item.size();
                size_t end = out.find_first_of("& \t\r\n#", value);
                if (end == std::string::npos)
                    end = out.size();
                out.replace(value, end - value, secret_mask);
            }
        }
        return out;
    }

    quorix_config::quorix_config(std::string _url, std::string _dev_id, int32_t _build_type, int64_t _update_interval_ms)
        : url(std::move(_url)), dev_id(std::move(_dev_id)), update_interval(_update_interval_ms), build_type(_build_type)
    {
    }

    void quorix_config::set_param(const std::string& _key, const std::string& _value)
    {
        if (!_key.empty() && !_value.empty())
            params[_key] = _value;
    }

    void quorix_config::insert_segment(const std::string& _key, const std::string& _value)
    {
        if (!_key.empty() && !_value.empty())
            segments[_key] = _value;
    }

    std::string quorix_config::query() const
    {
        return query_of(*this, false);
    }

    std::string quorix_config::masked_query() const
    {
        return query_of(*this, true);
    }

    void init(const quorix_config& _config, const std::wstring& _cache_path)
    {
        quorix_impl::instance()->init(_config, _cache_path);
    }

    int32_t update_now()
    {
        return quorix_impl::instance()->update_now();
    }

    bool start_scheduler()
    {
        return quorix_impl::instance()->start_scheduler();
    }

    void stop()
    {
        quorix_impl::instance()->stop();
    }

    void set_param(const std::string& _key, const std::string& _value)
    {
        quorix_impl::instance()->set_param(_key, _value);
    }

    std::string value_string(const char* _key, const char* _default)
    {
        return value_string(_key, std::string(_default ? _default : ""));
    }

    std::string value_string(const char* _key, const std::string& _default)
    {
        std::shared_ptr<const rapidjson::Document> hold;
        const auto v = find(_key, hold);
        return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : _default;
    }

    std::string value_json(const char* _key, const std::string& _default)
    {
        std::shared_ptr<const rapidjson::Document> hold;
        const auto v = find(_key, hold);
        if (!v || !(v->IsObject() || v->IsArray()))
            return _default;
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        v->Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    }

    int32_t value_int(const char* _key, int32_t _default)
    {
        std::shared_ptr<const rapidjson::Document> hold;
        const auto v = find(_key, hold);
        return v && v->IsInt() ? v->GetInt() : _default;
    }

    uint32_t value_uint(const char* _key, uint32_t _default)
    {
        std::shared_ptr<const rapidjson::Document> hold;
        const auto v = find(_key, hold);
        return v && v->IsInt() ? uint32_t(v->GetInt()) : _default;
    }

    int64_t value_int64(const char* _key, int64_t _default)
    {
        std::shared_ptr<const rapidjson::Document> hold;
        const auto v = find(_key, hold);
        return v && v->IsInt64() ? v->GetInt64() : _default;
    }

    uint64_t value_uint64(const char* _key, uint64_t _default)
    {
        std::shared_ptr<const rapidjson::Document> hold;
        const auto v = find(_key, hold);
        return v && v->IsInt64() ? uint64_t(v->GetInt64()) : _default;
    }

    double value_double(const char* _key, double _default)
    {
        std::shared_ptr<const rapidjson::Document> hold;
        const auto v = find(_key, hold);
        // integers (5) are no doubles
        return v && v->IsDouble() ? v->GetDouble() : _default;
    }

    bool value_bool(const char* _key, bool _default)
    {
        std::shared_ptr<const rapidjson::Document> hold;
        const auto v = find(_key, hold);
        return v && v->IsBool() ? v->GetBool() : _default;
    }

    int32_t status()
    {
        return quorix_impl::instance()->status();
    }

    int64_t last_update_time()
    {
        return quorix_impl::instance()->last_update() / 10000000;
    }

    bool builtin_download(const proxy_settings& _proxy, const std::string& _url, std::string& _body, int32_t& _status)
    {
        CURL* curl = curl_easy_init();
        if (!curl)
            return false;
        std::string body;
        auto write = +[](char* _data, size_t _size, size_t _count, void* _out) -> size_t
        {
            static_cast<std::string*>(_out)->append(_data, _size * _count);
            return _size * _count;
        };
        curl_easy_setopt(curl, CURLOPT_URL, _url.c_str());
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
        curl_easy_setopt(curl, CURLOPT_PIPEWAIT, 1L);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "deflate");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        std::string credentials;
        if (_proxy.use_proxy)
        {
            curl_easy_setopt(curl, CURLOPT_PROXY, _proxy.server.c_str());
            curl_easy_setopt(curl, CURLOPT_PROXYTYPE, long(_proxy.proxy_type));
            curl_easy_setopt(curl, CURLOPT_PROXYPORT, long(_proxy.port));
            if (_proxy.need_auth)
            {
                credentials = _proxy.login + ':' + _proxy.password;
                curl_easy_setopt(curl, CURLOPT_PROXYUSERPWD, credentials.c_str());
            }
        }
        const bool done = curl_easy_perform(curl) == CURLE_OK;
        if (done)
        {
            long code = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
            _status = int32_t(code);
            _body = std::move(body);
        }
        curl_easy_cleanup(curl);
        return done;
    }

    namespace testing
    {
        bool set_values(std::string_view _config_object_json)
        {
            return quorix_impl::instance()->publish_config_object(_config_object_json);
        }

        void clear_values()
        {
            quorix_impl::instance()->clear_values();
        }
    } // namespace testing
} // namespace quorixlib
