#include "core.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

#include <sys/utsname.h>

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QtGlobal>

#include "archive/storage.h"
#include "coll_helper.h"
#include "common.shared/config/config.h"
#include "common.shared/utils/paths.h"
#include "common.shared/utils/system_utils.h"
#include "common.shared/versioninfo.h"
#include "connections/base_im.h"
#include "connections/im_container.h"
#include "libquorix/src/quorix.h"
#include "libquorix/src/quorix_impl.h"
#include "tools/binary_stream.h"
#include "voip/voip_manager.h"

namespace core
{
    namespace
    {
        constexpr int64_t default_refresh_ms = 3600000;
        constexpr const char* build_channel = "RELEASE";
        // The setting that holds the cache key; without it the key is derived from the built-in device key.
        constexpr const char* cache_key_env = "PALVEX_QUORIX_CACHE_KEY";

        struct quorix_state
        {
            std::mutex mutex;
            std::unique_ptr<quorixlib::quorix_impl> client;
            bool configured = false;
            std::optional<bool> account_missing;
        };

        quorix_state& state()
        {
            static quorix_state s;
            return s;
        }

        int32_t channel_environment(std::string_view _channel)
        {
            if (_channel == "ALPHA")
                return 0;
            if (_channel == "BETA")
                return 1;
            if (_channel == "RELEASE")
                return 2;
            return 3;
        }

        const std::string& cache_key()
        {
            static const std::string key = []()
            {
                if (const char* set = std::getenv(cache_key_env); set && *set)
                    return std::string(set);
                const auto device_key = config::platform_string_value(config::values::quorix_dev_id_win);
                return QCryptographicHash::hash(QByteArray(device_key.data(), int(device_key.size())), QCryptographicHash::Sha256)
                    .toHex()
                    .toStdString();
            }();
            return key;
        }

        std::string cache_path()
        {
            return QDir::toNativeSeparators(common::utils::getProductDataPath() + QStringLiteral("/settings/quorix.stg")).toStdString();
        }

        // A 64-bit system, whatever this build's width.
        std::string system_arch()
        {
            struct utsname name = {};
            if (::uname(&name) == 0)
            {
                const std::string machine = name.machine;
                if (machine.find("64") != std::string::npos)
                    return "x64";
            }
            return sizeof(void*) == 8 ? "x64" : "x32";
        }

        std::string up_to_zero(std::string_view _text)
        {
            return std::string(_text.substr(0, _text.find('\0')));
        }

        std::string load_cache(const std::string& _path)
        {
            tools::binary_stream stream;
            if (!archive::storage::load_from_file(_path, stream, archive::encryption_mode::custom_key, cache_key()))
                return {};
            return up_to_zero(stream.read_available());
        }

        bool save_cache(const std::string& _path, const std::string& _text)
        {
            tools::binary_stream stream;
            stream.write(std::string_view(_text));
            return archive::storage::save_to_file(_path, stream, archive::encryption_mode::custom_key, cache_key());
        }

        void quorix_log_helper(const std::string& _text)
        {
            if (!g_core)
                return;
            qInfo("%s", QString::fromStdString(_text).simplified().toUtf8().constData());
        }
    } // namespace

    void core_dispatcher::init_quorix()
    {
        auto& s = state();
        std::unique_lock<std::mutex> lock(s.mutex);
        if (s.configured)
            return;
        s.configured = true;

        const auto l = links();
        quorixlib::quorix_config cfg;
        cfg.url = "https://" + std::string(config::get().url(config::urls::quorix));
        const std::string app_dev_id = l.app_dev_id ? l.app_dev_id() : std::string();
        cfg.dev_key = !app_dev_id.empty() ? app_dev_id : std::string(config::platform_string_value(config::values::quorix_dev_id_win));
        cfg.environment = channel_environment(build_channel);
        cfg.period_ms = default_refresh_ms;

        auto client = std::make_unique<quorixlib::quorix_impl>(std::move(cfg));
        const VersionInfo version;
        client->set_parameter("app_version", version.toString());
        client->set_parameter("app_build", version.buildString());
        client->set_parameter("os_version", common::utils::get_os_product_name().toStdString());
        client->set_parameter("device_id", get_device_id());
        client->set_parameter("arch", system_arch());
        const std::string login = get_login();
        if (!login.empty())
            client->set_parameter("account", login);
        client->set_parameter("lang", get_locale());

        client->set_log_function(quorix_log_helper);
        client->set_update_function(
            [](const std::string& _data)
            {
                if (g_core)
                    g_core->run_in_core_thread([_data]() { g_core->on_quorix_updated(_data); });
            });
        client->set_download_function(
            [download = l.download](const std::string& _url, std::string& _body, int32_t& _code)
            {
                if (!download)
                    return false;
                std::string body;
                int32_t code = 0;
                if (!download(_url, body, code))
                    return false;
                _body = up_to_zero(body);
                _code = code;
                return true;
            });
        client->set_cache_load_function(load_cache);
        client->set_cache_save_function(save_cache);

        client->start(cache_path());
        s.client = std::move(client);
        lock.unlock();

        const uint32_t interval_s = l.app_update_interval ? l.app_update_interval() : 0;
        const int64_t period_ms = interval_s != 0 ? int64_t(interval_s) * 1000 : default_refresh_ms;
        quorix_timer_id_ = add_timer([this, missing = login.empty()]() { update_quorix(missing); }, period_ms);
    }

    void core_dispatcher::update_quorix(bool _account_missing)
    {
        if (!config::get().is_on(config::features::quorix_enabled))
            return;
        init_quorix();

        auto& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.account_missing)
            s.account_missing = _account_missing;
        if (*s.account_missing && g_core)
        {
            const std::string login = get_login();
            if (!login.empty())
            {
                s.account_missing = false;
                if (s.client)
                    s.client->set_parameter("account", login);
            }
        }
        if (s.client)
            s.client->refresh();
    }

    void core_dispatcher::shutdown_quorix()
    {
        stop_timer(quorix_timer_id_);
        quorix_timer_id_ = 0;

        std::unique_ptr<quorixlib::quorix_impl> client;
        {
            auto& s = state();
            std::lock_guard<std::mutex> lock(s.mutex);
            client = std::move(s.client);
            // a core started later in this process sets the client up again
            s.configured = false;
            s.account_missing.reset();
        }
        if (client)
            client->shutdown();
    }

    void core_dispatcher::on_quorix_updated(const std::string& _data)
    {
        coll_helper c(create_collection(), true);
        if (c.get() && !_data.empty())
            c.set_value_as_string("data", _data);
        post_message_to_gui("quorix/update/data", 0, c.get());

        switch_network_change_notifier();
        update_parallel_packets_count();
        set_encryption_enabled(quorixlib::value_bool("encryption_enabled", true));
        update_crashfree_metrics();
    }

    void core_dispatcher::on_external_config_changed()
    {
        auto react = [this]()
        {
            if (config::get().is_on(config::features::quorix_enabled))
                init_quorix();
            set_encryption_enabled(quorixlib::value_bool("encryption_enabled", true));
            start_statistics();
            try_send_crash_report();
            update_parallel_packets_count();
            const auto changed = links().api_version_changed;
            if (changed && changed())
            {
                if (auto im = find_im_by_id(0))
                    im->handle_net_error({}, 1000);
            }
            if (voip_manager_)
                voip_manager_->reload_config();
        };

        if (is_core_thread())
            react();
        else
            run_in_core_thread(std::move(react));
    }
} // namespace core
