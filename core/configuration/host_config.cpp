#include "host_config.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

#include "common.shared/config/config.h"
#include "common.shared/utils/paths.h"
#include "core/archive/storage.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/curl_handler.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "external_config.h"
#include "libquorix/src/quorix.h"
#include "url_config.h"

namespace config::hosts
{
    namespace
    {
        constexpr uint32_t dns_list_record = 1;
        constexpr const char* resolve_port = "443";

        // The map is read from transfer threads for every request: held only for a copy or one change.
        struct dns_state
        {
            std::atomic_flag lock = ATOMIC_FLAG_INIT;
            std::unordered_map<std::string, dns_entry> map;
        };

        dns_state& state()
        {
            static dns_state s;
            return s;
        }

        struct spin_guard
        {
            explicit spin_guard(std::atomic_flag& _flag) : flag_(_flag)
            {
                while (flag_.test_and_set(std::memory_order_acquire))
                    std::this_thread::yield();
            }
            ~spin_guard() { flag_.clear(std::memory_order_release); }
            std::atomic_flag& flag_;
        };

        std::unordered_map<std::string, dns_entry> copy_map()
        {
            spin_guard guard(state().lock);
            return state().map;
        }

        std::atomic<bool> dns_workaround_seen{false};

        bool is_dns_workaround_enabled()
        {
            const bool enabled =
                quorixlib::value_bool("dns_workaround_enabled", config::get().is_on(config::features::dns_workaround_enabled));
            if (enabled)
                dns_workaround_seen = true;
            return enabled;
        }

        bool is_fallback_to_ip_mode_enabled()
        {
            return quorixlib::value_bool("fallback_to_ip_mode_enabled", true);
        }

        using event_sink = std::function<void(int32_t, std::vector<std::pair<std::string, std::string>>)>;

        std::mutex& hooks_mutex()
        {
            static std::mutex m;
            return m;
        }
        event_sink& custom_event_sink()
        {
            static event_sink sink;
            return sink;
        }
        resolver_function& custom_resolver()
        {
            static resolver_function resolver;
            return resolver;
        }

        void resolve(const std::string& _host, std::function<void(const std::string&, int32_t)> _callback)
        {
            resolver_function resolver;
            {
                std::lock_guard lock(hooks_mutex());
                resolver = custom_resolver();
            }
            if (resolver)
                resolver(_host, std::move(_callback));
            else
                core::curl_handler::instance().resolve_host(_host, std::move(_callback));
        }

        std::string host_of(const std::vector<external_url_config::host_record>& _hosts, host_url_type _type)
        {
            for (const auto& record : _hosts)
            {
                if (record.type == _type)
                    return record.host;
            }
            return {};
        }

        bool external_config_on()
        {
            return config::get().is_on(config::features::external_url_config);
        }

        void run_on_async_executer(void (*_task)())
        {
            if (core::g_core)
                core::g_core->run_async_function(
                    [_task]()
                    {
                        _task();
                        return 0;
                    });
        }
    } // namespace

    const std::vector<builtin_host>& builtin_hosts()
    {
        static const std::vector<builtin_host> hosts = []()
        {
            using config::urls;
            const std::pair<host_url_type, urls> sources[] = {
                {host_url_type::base, urls::base},
                {host_url_type::base_binary, urls::base_binary},
                {host_url_type::files_parsing, urls::files_parser_url},
                {host_url_type::stickerpack_sharing, urls::stickerpack_share},
                {host_url_type::profile, urls::profile},
                {host_url_type::mail_auth, urls::auth_ostwen},
                {host_url_type::mail_redirect, urls::r_ostwen},
                {host_url_type::mail_win, urls::win_ostwen},
                {host_url_type::mail_read, urls::read_msg},
                {host_url_type::privacy_policy, urls::privacy_policy_url},
                {host_url_type::terms_of_use, urls::terms_of_use_url},
                {host_url_type::oauth_auth, urls::oauth_url},
                {host_url_type::oauth_token, urls::token_url},
                {host_url_type::oauth_redirect, urls::redirect_uri},
                {host_url_type::updates_custom_landing, urls::updates_custom_landing_url},
            };
            std::vector<builtin_host> result;
            for (const auto& [type, url] : sources)
                result.push_back({type, std::string(config::get().url(url))});
            return result;
        }();
        return hosts;
    }

    std::string service_host_override()
    {
        // "127.0.0.1:PORT" (and, in test builds, ";feature=0|1" switches read by the GUI): every
        // service host is the fake service on loopback. Anything but loopback is refused.
        static const std::string host = []
        {
            const auto raw = qgetenv(service_host_env);
            const auto value = raw.split(';').value(0).trimmed().toStdString();
            const auto colon = value.rfind(':');
            const auto name = colon == std::string::npos ? value : value.substr(0, colon);
            if (name == "127.0.0.1" || name == "localhost" || name == "[::1]")
                return value;
            return std::string();
        }();
        return host;
    }

    std::string get_host_url(host_url_type _type)
    {
        if (const auto over = service_host_override(); !over.empty())
            return _type == host_url_type::oauth_token ? over + "/oauth/token" : over;
        if (external_config_on())
            return external_url_config::instance().get_host(_type);
        for (const auto& record : builtin_hosts())
        {
            if (record.type == _type)
                return record.host;
        }
        return {};
    }

    std::vector<std::string> get_host_urls(host_url_type _type)
    {
        if (const auto over = service_host_override(); !over.empty())
            return {get_host_url(_type)};
        if (external_config_on())
            return external_url_config::instance().get_hosts(_type);
        for (const auto& record : builtin_hosts())
        {
            if (record.type == _type)
                return {record.host};
        }
        return {};
    }

    std::string make_hosts_json()
    {
        std::vector<external_url_config::host_record> hosts;
        if (external_config_on())
        {
            hosts = external_url_config::instance().get_main_hosts();
        }
        else
        {
            for (const auto& record : builtin_hosts())
                hosts.push_back({record.type, record.host});
        }
        const auto text = [&hosts](host_url_type _type) { return QString::fromStdString(host_of(hosts, _type)); };

        QJsonObject json;
        json[QStringLiteral("base")] = text(host_url_type::base);
        json[QStringLiteral("baseBinary")] = text(host_url_type::base_binary);

        const std::pair<host_url_type, std::pair<const char*, const char*>> parsed[] = {
            {host_url_type::files_parsing, {"files", "filesParsing"}},
            {host_url_type::stickerpack_sharing, {"stickers", "stickersParsing"}},
            {host_url_type::profile, {"profile", "profileParsing"}},
            {host_url_type::vcs_room, {"vcsRoom", "vcsRoomParsing"}},
        };
        for (const auto& [type, keys] : parsed)
        {
            json[QLatin1String(keys.first)] = text(type);
            QJsonArray list;
            for (const auto& host : get_host_urls(type))
                list.append(QString::fromStdString(host));
            if (!list.isEmpty())
                json[QLatin1String(keys.second)] = list;
        }

        QJsonObject templates;
        for (const auto& [name, domain_hosts] : external_url_config::instance().get_template_domains())
        {
            QJsonArray list;
            for (const auto& host : domain_hosts)
                list.append(QString::fromStdString(host));
            templates[QString::fromStdString(name)] = list;
        }
        json[QStringLiteral("templates-url")] = templates;

        json[QStringLiteral("survey")] = text(host_url_type::survey);
        json[QStringLiteral("webView")] = text(host_url_type::web_view);
        json[QStringLiteral("mailAuth")] = text(host_url_type::mail_auth);
        json[QStringLiteral("mailRedirect")] = text(host_url_type::mail_redirect);
        json[QStringLiteral("mailWin")] = text(host_url_type::mail_win);
        json[QStringLiteral("mailRead")] = text(host_url_type::mail_read);
        json[QStringLiteral("appUpdate")] = text(host_url_type::app_update);

        const std::string config_host = core::g_core ? core::g_core->get_external_config_url()
                                                     : std::string(config::get().string_value(config::values::external_config_preset_url));
        json[QStringLiteral("config-host")] = QString::fromStdString(config_host);

        using core::urls::get_url;
        using core::urls::url_type;
        json[QStringLiteral("avatars")] = QStringLiteral("%1/get/").arg(QString::fromStdString(get_url(url_type::files_avatar, 1)));
        json[QStringLiteral("auth_url")] = QString::fromStdString(get_url(url_type::oauth2_authorize, 1));
        json[QStringLiteral("redirect_uri")] = QString::fromStdString(get_url(url_type::oauth2_redirect, 1));
        json[QStringLiteral("updates_custom_landing_url")] = QString::fromStdString(get_url(url_type::updates_landing, 0));
        json[QStringLiteral("glenta_api_base_url")] = text(host_url_type::glenta_api);
        json[QStringLiteral("glenta_auth_url")] =
            QStringLiteral("%1auth/authorize").arg(QString::fromStdString(get_url(url_type::glenta_idm, 1)));

        return QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString();
    }

    void post_hosts_to_gui()
    {
        if (!core::g_core)
            return;
        core::coll_helper c(core::g_core->create_collection(), true);
        if (c.get())
            c.set_value_as_string("hosts", make_hosts_json());
        core::g_core->post_message_to_gui("external_url_config/hosts", 0, c.get());
    }

    void set_dns_entry(const std::string& _host, std::string_view _ip, std::optional<host_mode> _mode)
    {
        spin_guard guard(state().lock);
        auto& map = state().map;
        const auto it = map.find(_host);
        if (it == map.end())
        {
            map.emplace(_host, dns_entry{std::string(_ip), host_mode::ip});
            return;
        }
        if (!_ip.empty())
            it->second.ip = std::string(_ip);
        if (_mode)
            it->second.mode = *_mode;
    }

    std::optional<dns_entry> find_dns_entry(const std::string& _host)
    {
        const auto map = copy_map();
        const auto it = map.find(_host);
        if (it == map.end())
            return std::nullopt;
        return it->second;
    }

    std::string make_resolve_entry(const std::string& _host, const dns_entry& _entry)
    {
        if (!is_dns_workaround_enabled() && !dns_workaround_seen)
            return {};
        const std::string removal = "-" + _host + ":" + resolve_port;
        if (_entry.mode == host_mode::dns || _entry.ip.empty())
            return removal;
        if (!is_dns_workaround_enabled())
            return removal;
        return _host + ":" + resolve_port + ":" + _entry.ip;
    }

    void report_dns_event(int32_t _event, const std::string& _host, int32_t _code)
    {
        std::vector<std::pair<std::string, std::string>> props;
        props.emplace_back("error", "Error(Domain=" + _host + ", Code=" + std::to_string(_code) + ")");
        event_sink sink;
        {
            std::lock_guard lock(hooks_mutex());
            sink = custom_event_sink();
        }
        if (sink)
            sink(_event, std::move(props));
        else if (core::g_core)
            core::g_core->insert_event(_event, std::move(props));
    }

    void switch_to_dns_mode(std::string_view _url, int32_t _code)
    {
        if (!is_dns_workaround_enabled())
            return;
        for (const auto& [host, entry] : copy_map())
        {
            if (entry.mode != host_mode::ip || _url.find(host) == std::string_view::npos)
                continue;
            report_dns_event(event_fallback_to_auto_dns_resolve, host, _code);
            qInfo("DNS: switched to dns mode for %s", host.c_str());
            set_dns_entry(host, {}, host_mode::dns);
        }
    }

    void switch_to_ip_mode(std::string_view _url, int32_t _code)
    {
        if (!is_dns_workaround_enabled())
            return;
        for (const auto& [host, entry] : copy_map())
        {
            if (entry.mode != host_mode::dns || _url.find(host) == std::string_view::npos)
                continue;
            report_dns_event(event_dns_resolve_err_during_auto_resolving, host, _code);
            if (is_fallback_to_ip_mode_enabled())
            {
                qInfo("DNS: switched to ip mode for %s", host.c_str());
                set_dns_entry(host, {}, host_mode::ip);
            }
            else
            {
                qCritical("DNS: failed to automatically resolve %s", host.c_str());
            }
        }
    }

    void resolve_hosts(int32_t _at_start)
    {
        if (!is_dns_workaround_enabled())
            return;
        for (const auto& [host, entry] : copy_map())
        {
            resolve(host,
                    [host = host, _at_start](const std::string& _address, int32_t _code)
                    {
                        if (!_address.empty())
                        {
                            qInfo("DNS: %s has been manually resolved as %s", host.c_str(), _address.c_str());
                            set_dns_entry(host, _address);
                            save_dns_cache();
                            return;
                        }
                        const auto current = find_dns_entry(host);
                        if (!current)
                            return;
                        qCritical("DNS: failed to manually resolve %s", host.c_str());
                        const bool manual = current->mode == host_mode::dns || _at_start != 0;
                        report_dns_event(manual ? event_dns_resolve_err_during_manual_resolving : event_dns_resolve_err_during_workaround,
                                         host, _code);
                    });
        }
    }

    std::string dns_list_to_string()
    {
        std::string text;
        for (const auto& [host, entry] : copy_map())
        {
            if (!text.empty())
                text += ';';
            text += host;
            text += ':';
            text += entry.ip;
        }
        return text;
    }

    void parse_dns_list(std::string_view _text)
    {
        size_t start = 0;
        while (start <= _text.size())
        {
            size_t end = _text.find(';', start);
            if (end == std::string_view::npos)
                end = _text.size();
            const auto item = _text.substr(start, end - start);
            const auto colon = item.find(':');
            if (!item.empty() && colon != std::string_view::npos)
                set_dns_entry(std::string(item.substr(0, colon)), item.substr(colon + 1), host_mode::ip);
            start = end + 1;
        }
    }

    std::filesystem::path dns_cache_file_path()
    {
        return std::filesystem::u8path(QString(common::utils::getProductDataPath() + QStringLiteral("/cache/dns_.cache")).toStdString());
    }

    void save_dns_cache_task()
    {
        if (!is_dns_workaround_enabled())
            return;
        core::tools::tlvpack pack;
        pack.push_child(core::tools::tlv(dns_list_record, dns_list_to_string()));
        core::tools::binary_stream data;
        pack.serialize(data);

        const auto path = dns_cache_file_path();
        bool saved = false;
        if (data.available() == 0)
        {
            // an empty map is a pack without records: the file is emptied
            core::archive::storage file(path);
            saved = file.open({false, true}, core::archive::encryption_mode::master_key_if_enabled, {});
        }
        else
        {
            saved = core::archive::storage::save_to_file(path, data, core::archive::encryption_mode::master_key_if_enabled, {});
        }
        if (saved)
            qInfo("DNS: cache was saved on disk");
        else
            qCritical("DNS: failed to save cache on disk");
    }

    void load_dns_cache_task()
    {
        if (copy_map().empty())
        {
            core::tools::binary_stream data;
            if (core::archive::storage::load_from_file(dns_cache_file_path(), data, core::archive::encryption_mode::master_key_if_enabled,
                                                       {}))
            {
                core::tools::tlvpack pack;
                pack.unserialize(data);
                for (auto record = pack.get_first(); record; record = pack.get_next())
                {
                    if (record->get_type() == dns_list_record)
                        parse_dns_list(record->get_value_string());
                }
            }

            if (!copy_map().empty())
            {
                qInfo("DNS: cache was loaded from disk");
            }
            else
            {
                qCritical("DNS: failed to load cache from disk");
                parse_dns_list(config::get().url(config::urls::dns_cache));
                save_dns_cache();
            }
        }
        resolve_hosts(1);
    }

    void save_dns_cache()
    {
        run_on_async_executer(&save_dns_cache_task);
    }

    void load_dns_cache()
    {
        run_on_async_executer(&load_dns_cache_task);
    }

    namespace testing
    {
        void reset_dns_state()
        {
            {
                spin_guard guard(state().lock);
                state().map.clear();
            }
            dns_workaround_seen = false;
        }

        void set_event_sink(std::function<void(int32_t, std::vector<std::pair<std::string, std::string>>)> _sink)
        {
            std::lock_guard lock(hooks_mutex());
            custom_event_sink() = std::move(_sink);
        }

        void set_resolver(resolver_function _resolver)
        {
            std::lock_guard lock(hooks_mutex());
            custom_resolver() = std::move(_resolver);
        }
    } // namespace testing
} // namespace config::hosts
