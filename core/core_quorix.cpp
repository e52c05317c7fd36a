#include "core.h"
#include "features.h"

#include <cstdlib>
#include <filesystem>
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
#include "tools/binary_stream.h"
#include "voip/voip_manager.h"

namespace core
{
    namespace
    {
        constexpr int64_t default_refresh_ms = 3600000;
        constexpr const char* build_channel = "RELEASE";

        struct quorix_state
        {
            std::mutex mutex;
            bool configured = false;
            std::optional<bool> account_missing;
        };

        quorix_state& state()
        {
            static quorix_state s;
            return s;
        }

        int32_t channel_build_type(std::string_view _channel)
        {
            if (_channel == "ALPHA")
                return quorixlib::alpha;
            if (_channel == "BETA")
                return quorixlib::beta;
            if (_channel == "RELEASE")
                return quorixlib::release;
            return quorixlib::develop;
        }

        // Caches written before the cache moved to the master key were protected with this key; it is
        // only read. Its setting keeps it available, else it is derived from the product's device key.
        constexpr const char* legacy_cache_key_env = "PALVEX_QUORIX_CACHE_KEY";

        const std::string& legacy_cache_key()
        {
            static const std::string key = []()
            {
                if (const char* set = std::getenv(legacy_cache_key_env); set && *set)
                    return std::string(set);
                const auto device_key = config::platform_string_value(config::values::quorix_dev_id_win);
                return QCryptographicHash::hash(QByteArray(device_key.data(), int(device_key.size())), QCryptographicHash::Sha256)
                    .toHex()
                    .toStdString();
            }();
            return key;
        }

        std::wstring cache_path()
        {
            return QString(common::utils::getProductDataPath() + QStringLiteral("/settings/quorix.stg")).toStdWString();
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

        std::string quorix_load_cache(const std::wstring& _path)
        {
            const std::filesystem::path path(_path);
            tools::binary_stream stream;
            if (archive::storage::load_from_file(path, stream, archive::encryption_mode::master_key, std::string()))
                return up_to_zero(stream.read_available());
            tools::binary_stream legacy;
            if (archive::storage::load_from_file(path, legacy, archive::encryption_mode::custom_key, legacy_cache_key()))
                return up_to_zero(legacy.read_available());
            return {};
        }

        bool quorix_save_cache(const std::wstring& _path, const std::string& _text)
        {
            tools::binary_stream stream;
            stream.write(std::string_view(_text));
            return archive::storage::save_to_file(std::filesystem::path(_path), stream, archive::encryption_mode::master_key,
                                                  std::string());
        }

        void quorix_log_helper(const std::string& _text)
        {
            if (!g_core)
                return;
            qInfo("%s", QString::fromStdString(_text).simplified().toUtf8().constData());
        }

        void quorix_on_update(const std::string& _data)
        {
            if (g_core)
                g_core->run_in_core_thread([_data]() { g_core->on_quorix_updated(_data); });
        }
    } // namespace

    void core_dispatcher::init_quorix()
    {
        auto& s = state();
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.configured)
                return;
            s.configured = true;
        }

        const auto l = links();
        const std::string app_dev_id = l.app_dev_id ? l.app_dev_id() : std::string();
        quorixlib::quorix_config cfg("https://" + std::string(config::get().url(config::urls::quorix)),
                                     !app_dev_id.empty() ? app_dev_id
                                                         : std::string(config::platform_string_value(config::values::quorix_dev_id_win)),
                                     channel_build_type(build_channel), default_refresh_ms);

        const VersionInfo version;
        cfg.set_param("app_version", version.toMajorMinorBuildString());
        cfg.set_param("app_build", version.revisionString());
        cfg.set_param("os_version", common::utils::get_os_product_name().toStdString());
        cfg.set_param("device_id", get_device_id());
        cfg.set_param("arch", system_arch());
        const std::string login = get_login();
        if (!login.empty())
            cfg.set_param("account", login);
        cfg.set_param("lang", get_locale());

        cfg.set_log(quorix_log_helper);
        cfg.set_on_update(quorix_on_update);
        cfg.set_download(
            [download = l.download](const quorixlib::proxy_settings&, const std::string& _url, std::string& _body, int32_t& _status)
            {
                if (!download)
                    return false;
                std::string body;
                int32_t code = 0;
                if (!download(_url, body, code))
                    return false;
                _body = up_to_zero(body);
                _status = code;
                return true;
            });
        cfg.set_load_cache(quorix_load_cache);
        cfg.set_save_cache(quorix_save_cache);

        quorixlib::init(cfg, cache_path());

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
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (!s.account_missing)
                s.account_missing = _account_missing;
            if (*s.account_missing && g_core)
            {
                const std::string login = get_login();
                if (!login.empty())
                {
                    s.account_missing = false;
                    quorixlib::set_param("account", login);
                }
            }
        }
        quorixlib::update_now();
    }

    void core_dispatcher::shutdown_quorix()
    {
        stop_timer(quorix_timer_id_);
        quorix_timer_id_ = 0;

        bool was_configured = false;
        {
            auto& s = state();
            std::lock_guard<std::mutex> lock(s.mutex);
            was_configured = s.configured;
            // a core started later in this process sets the client up again
            s.configured = false;
            s.account_missing.reset();
        }
        if (was_configured)
            quorixlib::stop();
    }

    void core_dispatcher::on_quorix_updated(const std::string& _data)
    {
        coll_helper c(create_collection(), true);
        if (c.get() && !_data.empty())
            c.set_value_as_string("data", _data);
        post_message_to_gui("quorix/update/data", 0, c.get());

        switch_network_change_notifier();
        update_parallel_packets_count();
        set_encryption_enabled(features::encryption_enabled());
        update_crashfree_metrics();
    }

    void core_dispatcher::on_external_config_changed()
    {
        auto react = [this]()
        {
            if (config::get().is_on(config::features::quorix_enabled))
                init_quorix();
            set_encryption_enabled(features::encryption_enabled());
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
