#include "app_config.h"

#include <array>
#include <filesystem>

#include <QDebug>
#include <QFileInfo>
#include <QSettings>

#include "common.shared/config/config.h"
#include "common.shared/crash_handler.h"
#include "common.shared/utils/FileUtils.h"
#include "core/coll_helper.h"
#include "core/tools/empty_file.h"

namespace core::configuration
{
    namespace
    {
        enum class option_type
        {
            boolean,
            int32,
            uint32,
            real,
            text,
        };

        struct option_info
        {
            Options id;
            const char* key;
            option_type type;
            QVariant default_value;
        };

        const std::array<option_info, options_count>& option_table()
        {
            static const std::array<option_info, options_count> table = {{
                {Options::disable_server_history, "disable_server_history", option_type::boolean, false},
                {Options::force_dpi, "gui/force_dpi", option_type::int32, 0},
                {Options::enable_crash, "enable_crash", option_type::boolean, false},
                {Options::enable_testing, "enable_testing", option_type::boolean, false},
                {Options::full_log, "fulllog", option_type::boolean, false},
                {Options::unlock_context_menu_features, "dev/unlock_context_menu_features", option_type::boolean, false},
                {Options::show_message_ids, "dev/show_message_ids", option_type::boolean, false},
                {Options::save_rtp_dumps, "dev/save_rtp_dumps", option_type::boolean, false},
                {Options::gdpr_user_has_agreed, "gdpr/user_has_agreed", option_type::boolean, false},
                {Options::gdpr_agreement_reported_to_server, "gdpr/agreement_reported_to_server", option_type::int32, 3},
                {Options::gdpr_user_has_logged_in_ever, "gdpr/user_has_logged_in_ever", option_type::boolean, false},
                {Options::cache_history_pages_secs, "dev/cache_history_pages_secs", option_type::int32, 300},
                {Options::server_search, "dev/server_search", option_type::boolean, true},
                {Options::updateble, "updateble", option_type::boolean, true},
                {Options::dev_id, "dev_id", option_type::text, QString()},
                {Options::update_interval, "update_interval", option_type::uint32, 0u},
                {Options::curl_log, "curl_log", option_type::boolean, false},
                {Options::task_trace, "task_trace", option_type::boolean, false},
                {Options::hide_keyword_pattern, "dev/hide_keyword_pattern", option_type::boolean, false},
                {Options::show_hidden_themes, "show_hidden_themes", option_type::boolean, false},
                {Options::sys_crash_handler_enabled, "sys_crash_handler_enabled", option_type::boolean, false},
                {Options::watch_gui_memory, "dev/watch_gui_memory", option_type::boolean, false},
                {Options::app_update_interval_secs, "dev/app_update_interval_secs", option_type::uint32, 86400u},
                {Options::net_compression, "dev/net_compression", option_type::boolean, true},
                {Options::cache_history_pages_check_interval_secs, "dev/cache_history_pages_check_interval_secs", option_type::int32, 60},
                {Options::webview_ssl_check, "dev/webview_ssl_check", option_type::boolean, true},
                {Options::curl_timeout, "dev/curl_timeout", option_type::int32, 8},
                {Options::curl_connection_timeout, "dev/curl_connection_timeout", option_type::int32, 5},
                {Options::mini_app_update_interval_secs, "dev/mini_app_update_interval_secs", option_type::uint32, 3600u},
                {Options::recents_scrolling_scale, "gui/recents_scrolling_scale", option_type::real, 2.5},
                {Options::ruvavivuv_plugin_enabled, "gui/ruvavivuv_plugin_enabled", option_type::boolean, true},
            }};
            return table;
        }

        bool is_known(Options _option)
        {
            const auto id = static_cast<int32_t>(_option);
            return id >= 0 && id < options_count;
        }

        const option_info& info(Options _option)
        {
            return option_table()[static_cast<size_t>(_option)];
        }

        // Qt's own conversions: a word in a number field gives 0, any text but "", "0" and "false" is true.
        QVariant convert(const QVariant& _value, option_type _type)
        {
            switch (_type)
            {
            case option_type::boolean:
                return _value.toBool();
            case option_type::int32:
                return _value.toInt();
            case option_type::uint32:
                return _value.toUInt();
            case option_type::real:
                return _value.toDouble();
            case option_type::text:
                return _value.toString();
            }
            return _value;
        }

        std::mutex holder_mutex;
        std::shared_ptr<app_config> current;

        void install(std::shared_ptr<app_config> _config)
        {
            std::shared_ptr<app_config> previous;
            {
                std::lock_guard lock(holder_mutex);
                previous = std::exchange(current, std::move(_config));
            }
        }

        template <typename T> void set_current_option(Options _option, T _value)
        {
            if (auto config = get_app_config())
                config->set_option(_option, QVariant::fromValue(_value));
        }
    } // namespace

    const char* option_name(Options _option)
    {
        if (!is_known(_option))
        {
            qWarning("unhandled option for option_name()");
            return "";
        }
        return info(_option).key;
    }

    bool is_valid_dpi(int32_t _dpi)
    {
        return _dpi == 0 || _dpi == 100 || _dpi == 125 || _dpi == 150 || _dpi == 200;
    }

    app_config::app_config(options_map _options) : options_(std::move(_options))
    {
        const auto dpi = options_.find(Options::force_dpi);
        const int32_t value = dpi == options_.end() ? -1 : dpi->second.toInt();
        if (!is_valid_dpi(value))
            qWarning().noquote().nospace() << "Invalid DPI: " << value;
    }

    app_config::app_config(const QMap<QString, QVariant>& _ini_values)
    {
        for (const auto& option : option_table())
        {
            const auto it = _ini_values.find(QString::fromLatin1(option.key));
            auto value = convert(it == _ini_values.end() ? option.default_value : it.value(), option.type);
            if (option.id == Options::force_dpi && !is_valid_dpi(value.toInt()))
                value = 0;
            options_[option.id] = std::move(value);
        }
    }

    QVariant app_config::value(Options _option) const
    {
        std::lock_guard lock(mutex_);
        if (const auto it = options_.find(_option); it != options_.end())
            return it->second;
        return is_known(_option) ? info(_option).default_value : QVariant();
    }

    bool app_config::is_server_history_disabled() const
    {
        return value(Options::disable_server_history).toBool();
    }
    int32_t app_config::get_forced_dpi() const
    {
        return value(Options::force_dpi).toInt();
    }
    bool app_config::is_crash_enabled() const
    {
        return value(Options::enable_crash).toBool();
    }
    bool app_config::is_testing_enabled() const
    {
        return value(Options::enable_testing).toBool();
    }
    bool app_config::is_full_log_enabled() const
    {
        return value(Options::full_log).toBool();
    }
    bool app_config::unlock_context_menu_features() const
    {
        return value(Options::unlock_context_menu_features).toBool();
    }
    bool app_config::is_show_message_ids_enabled() const
    {
        return value(Options::show_message_ids).toBool();
    }
    bool app_config::is_save_rtp_dumps_enabled() const
    {
        return value(Options::save_rtp_dumps).toBool();
    }
    bool app_config::gdpr_user_has_agreed() const
    {
        return value(Options::gdpr_user_has_agreed).toBool();
    }
    int32_t app_config::gdpr_agreement_reported_to_server() const
    {
        return value(Options::gdpr_agreement_reported_to_server).toInt();
    }
    bool app_config::gdpr_user_has_logged_in_ever() const
    {
        return value(Options::gdpr_user_has_logged_in_ever).toBool();
    }
    int32_t app_config::cache_history_pages_secs() const
    {
        return value(Options::cache_history_pages_secs).toInt();
    }
    bool app_config::is_server_search_enabled() const
    {
        return value(Options::server_search).toBool();
    }
    bool app_config::is_updateble() const
    {
        return value(Options::updateble).toBool();
    }
    std::string app_config::device_id() const
    {
        return value(Options::dev_id).toString().toStdString();
    }
    uint32_t app_config::update_interval() const
    {
        return value(Options::update_interval).toUInt();
    }
    bool app_config::is_curl_log_enabled() const
    {
        return value(Options::curl_log).toBool();
    }
    bool app_config::is_task_trace_enabled() const
    {
        return value(Options::task_trace).toBool();
    }
    bool app_config::is_hide_keyword_pattern() const
    {
        return value(Options::hide_keyword_pattern).toBool();
    }
    bool app_config::show_hidden_themes() const
    {
        return value(Options::show_hidden_themes).toBool();
    }
    bool app_config::is_sys_crash_handler_enabled() const
    {
        return value(Options::sys_crash_handler_enabled).toBool();
    }
    bool app_config::is_watch_gui_memory_enabled() const
    {
        return value(Options::watch_gui_memory).toBool();
    }
    uint32_t app_config::app_update_interval_secs() const
    {
        return value(Options::app_update_interval_secs).toUInt();
    }
    bool app_config::is_net_compression_enabled() const
    {
        return value(Options::net_compression).toBool();
    }
    int32_t app_config::cache_history_pages_check_interval_secs() const
    {
        return value(Options::cache_history_pages_check_interval_secs).toInt();
    }
    bool app_config::is_webview_ssl_check_enabled() const
    {
        return value(Options::webview_ssl_check).toBool();
    }
    int64_t app_config::curl_timeout() const
    {
        return static_cast<int64_t>(value(Options::curl_timeout).toInt());
    }
    int64_t app_config::curl_connection_timeout() const
    {
        return static_cast<int64_t>(value(Options::curl_connection_timeout).toInt());
    }
    uint32_t app_config::mini_app_update_interval_secs() const
    {
        return value(Options::mini_app_update_interval_secs).toUInt();
    }
    double app_config::recents_scrolling_scale() const
    {
        return value(Options::recents_scrolling_scale).toDouble();
    }
    bool app_config::is_ruvavivuv_plugin_enabled() const
    {
        return value(Options::ruvavivuv_plugin_enabled).toBool();
    }

    void app_config::set_option(Options _option, const QVariant& _value)
    {
        auto converted = is_known(_option) ? convert(_value, info(_option).type) : _value;
        std::lock_guard lock(mutex_);
        options_[_option] = std::move(converted);
    }

    QVariant app_config::get_option(Options _option) const
    {
        return value(_option);
    }

    app_config::options_map app_config::get_options() const
    {
        std::lock_guard lock(mutex_);
        return options_;
    }

    QMap<QString, QVariant> app_config::as_qmap() const
    {
        QMap<QString, QVariant> result;
        for (const auto& [option, value] : get_options())
        {
            if (!is_known(option))
            {
                qWarning("unhandled option for as_qmap()");
                continue;
            }
            const auto& option_info = info(option);
            result.insert(QString::fromLatin1(option_info.key), convert(value, option_info.type));
        }
        return result;
    }

    void app_config::serialize(core::coll_helper& _collection) const
    {
        const auto options = get_options();
        const auto get = [&options](Options _option)
        {
            const auto it = options.find(_option);
            const auto& option_info = info(_option);
            return convert(it == options.end() ? option_info.default_value : it->second, option_info.type);
        };
        const auto put_bool = [&](Options _option) { _collection.set_value_as_bool(option_name(_option), get(_option).toBool()); };
        const auto put_int = [&](Options _option) { _collection.set_value_as_int(option_name(_option), get(_option).toInt()); };
        // The GUI reads the unsigned options with the raw-pointer getter.
        const auto put_uint = [&](Options _option)
        {
            const auto number = static_cast<uintptr_t>(get(_option).toUInt());
            _collection.set_value_as_pointer(option_name(_option), reinterpret_cast<void*>(number));
        };
        const auto put_text = [&](const char* _name, std::string_view _text)
        {
            if (!_text.empty())
                _collection.set_value_as_string(_name, _text);
        };

        _collection.set_value_as_bool("history.is_server_history_enabled", !get(Options::disable_server_history).toBool());
        put_bool(Options::unlock_context_menu_features);
        put_bool(Options::enable_crash);
        put_bool(Options::enable_testing);
        put_bool(Options::full_log);
        put_bool(Options::show_message_ids);
        put_int(Options::cache_history_pages_secs);
        put_int(Options::cache_history_pages_check_interval_secs);
        put_bool(Options::save_rtp_dumps);
        put_bool(Options::server_search);
        put_bool(Options::gdpr_user_has_agreed);
        put_int(Options::gdpr_agreement_reported_to_server);
        put_bool(Options::gdpr_user_has_logged_in_ever);
        put_bool(Options::updateble);
        put_text(option_name(Options::dev_id), get(Options::dev_id).toString().toStdString());
        put_uint(Options::update_interval);
        put_bool(Options::curl_log);
        put_bool(Options::task_trace);
        put_bool(Options::hide_keyword_pattern);
        put_bool(Options::show_hidden_themes);
        put_bool(Options::sys_crash_handler_enabled);
        put_bool(Options::watch_gui_memory);
        put_uint(Options::app_update_interval_secs);
        put_bool(Options::net_compression);
        put_bool(Options::webview_ssl_check);
        put_int(Options::curl_timeout);
        put_int(Options::curl_connection_timeout);
        put_uint(Options::mini_app_update_interval_secs);
        _collection.set_value_as_double(option_name(Options::recents_scrolling_scale), get(Options::recents_scrolling_scale).toDouble());
        put_bool(Options::ruvavivuv_plugin_enabled);

        put_text("urls.url_quorix_data", config::get().url(config::urls::quorix));
        put_text("urls.url_attach_phone", config::get().url(config::urls::attach_phone_url));

        const auto dpi = get(Options::force_dpi).toInt();
        if (dpi != 0)
        {
            if (is_valid_dpi(dpi))
                _collection.set_value_as_int(option_name(Options::force_dpi), dpi);
            else
                qWarning().noquote().nospace() << "Invalid DPI: " << dpi;
        }
    }

    std::shared_ptr<app_config> get_app_config()
    {
        std::lock_guard lock(holder_mutex);
        return current;
    }

    void load_app_config(const QString& _path)
    {
        install(std::make_shared<app_config>(QMap<QString, QVariant>()));

        if (!QFileInfo::exists(_path))
            return;

        const app_config from_file(Utils::readIniValues(_path));
        auto config = std::make_shared<app_config>(from_file.get_options());
        const bool sys_crash_handler = config->is_sys_crash_handler_enabled();
        install(std::move(config));

        core::dump::get_crash_handler().set_sys_crash_handler_enabled(sys_crash_handler);
    }

    bool save_app_config(const QString& _path)
    {
        const auto config = get_app_config();
        if (!config)
            return false;

        if (!QFileInfo::exists(_path) && !core::tools::create_empty_file(_path))
            return false;

        QSettings settings(_path, QSettings::IniFormat);
        const auto values = config->as_qmap();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settings.setValue(it.key(), it.value());
        settings.sync();
        return settings.status() == QSettings::NoError;
    }

    void set_app_option(Options _option, int32_t _value)
    {
        set_current_option(_option, _value);
    }
    void set_app_option(Options _option, uint32_t _value)
    {
        set_current_option(_option, _value);
    }
    void set_app_option(Options _option, double _value)
    {
        set_current_option(_option, _value);
    }
    void set_app_option(Options _option, bool _value)
    {
        set_current_option(_option, _value);
    }
    void set_app_option(Options _option, std::string_view _value)
    {
        set_current_option(_option, QString::fromUtf8(_value.data(), static_cast<int>(_value.size())));
    }
} // namespace core::configuration
