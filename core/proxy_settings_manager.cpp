#include "proxy_settings_manager.h"

#include <cstdlib>

#include <QByteArray>
#include <QUrl>
#include <QtGlobal>

#include "coll_helper.h"

namespace core
{
    namespace
    {
        constexpr int32_t curl_proxy_http = 0;
        constexpr int32_t curl_proxy_socks5 = 5;

        proxy_settings automatic_choice(bool _use_system_proxy)
        {
            proxy_settings s;
            s.use_system_proxy = _use_system_proxy;
            return s;
        }
    } // namespace

    proxy_settings_manager::proxy_settings_manager(proxy_settings _user, std::optional<proxy_settings> _system, store_function _store)
        : store_(std::move(_store))
    {
        candidates_.push_back(_user);
        candidates_.push_back(automatic_choice(_user.use_system_proxy));
        has_system_ = _system.has_value();
        candidates_.push_back(_system.value_or(proxy_settings{}));
        current_ = _user.proxy_type == -1 ? automatic : user;
        qInfo("System proxy: %s", has_system_ ? to_log_text(candidates_[system]).c_str() : "none");
    }

    std::optional<proxy_settings> proxy_settings_manager::read_system_proxy()
    {
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        {
            const char* value = std::getenv(name);
            if (!value || !*value)
                continue;
            QString text = QString::fromUtf8(value);
            if (!text.contains(QLatin1String("://")))
                text.prepend(QLatin1String("http://"));
            const QUrl url(text);
            if (!url.isValid() || url.host().isEmpty())
                continue;

            proxy_settings s;
            s.use_proxy = true;
            s.is_system = true;
            s.use_system_proxy = true;
            s.server = url.host().toStdString();
            s.proxy_type = url.scheme().startsWith(QLatin1String("socks")) ? curl_proxy_socks5 : curl_proxy_http;
            s.port = url.port(s.proxy_type == curl_proxy_socks5 ? 1080 : 80);
            s.username = url.userName().toStdString();
            s.password = url.password().toStdString();
            s.need_auth = !s.username.empty();
            return s;
        }
        return std::nullopt;
    }

    proxy_settings proxy_settings_manager::get_current_settings() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return candidates_[current_];
    }

    void proxy_settings_manager::update(const proxy_settings& _settings)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (_settings.proxy_type == -1)
            {
                candidates_[automatic].use_system_proxy = _settings.use_system_proxy;
                current_ = automatic;
            }
            else
            {
                candidates_[user] = _settings;
                current_ = user;
            }
        }
        if (store_)
            store_(_settings);
    }

    bool proxy_settings_manager::try_to_apply_alternative_settings()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (current_ != automatic || !has_system_)
            return false;
        current_ = system;
        qInfo("Try to use System proxy: current_settings=%d", int(current_));
        return true;
    }

    std::string to_log_text(const proxy_settings& _settings)
    {
        std::string text = "type=" + std::to_string(_settings.proxy_type) + " server=" + _settings.server +
                           " port=" + std::to_string(_settings.port) + " username=" + _settings.username +
                           " password=" + (_settings.password.empty() ? "" : "****") + " need_auth=" + std::to_string(_settings.need_auth) +
                           " auth_type=" + std::to_string(_settings.auth_type) + " is_system=" + std::to_string(_settings.is_system);
        return text;
    }

    void serialize_proxy_settings(const proxy_settings& _settings, coll_helper& _collection)
    {
        _collection.set_value_as_int("settings_proxy_type", _settings.proxy_type);
        _collection.set_value_as_string("settings_proxy_server", _settings.server);
        _collection.set_value_as_int("settings_proxy_port", _settings.port);
        _collection.set_value_as_string("settings_proxy_username", _settings.username);
        _collection.set_value_as_string("settings_proxy_password", _settings.password);
        _collection.set_value_as_bool("settings_proxy_need_auth", _settings.need_auth);
        _collection.set_value_as_int("settings_proxy_auth_type", _settings.auth_type);
        _collection.set_value_as_bool("is_system", _settings.is_system);
        _collection.set_value_as_bool("settings_proxy_use_sys_proxy", _settings.use_system_proxy);
    }
} // namespace core
