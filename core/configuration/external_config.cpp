#include "external_config.h"

#include <sstream>
#include <thread>

#include <QString>
#include <QtGlobal>

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "common.shared/utils/paths.h"
#include "core/archive/storage.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/core_thread_runner.h"
#include "core/http_request.h"
#include "core/tools/binary_stream.h"
#include "core/tools/strings.h"
#include "core/utils.h"

namespace config::hosts
{
    namespace
    {
        using features = config::features;
        using values = config::values;
        using value_type = rapidjson::Value;

        constexpr std::string_view config_file_name = "brixel-config.json";

        const value_type* member(const value_type& _node, const char* _name)
        {
            if (!_node.IsObject())
                return nullptr;
            const auto it = _node.FindMember(_name);
            return it == _node.MemberEnd() ? nullptr : &it->value;
        }

        const value_type* object_member(const value_type& _node, const char* _name)
        {
            const auto m = member(_node, _name);
            return m && m->IsObject() ? m : nullptr;
        }

        std::string compact_json_with_member(const char* _name, const value_type& _node)
        {
            rapidjson::Document doc;
            doc.SetObject();
            value_type copy(_node, doc.GetAllocator());
            doc.AddMember(value_type(_name, doc.GetAllocator()), copy, doc.GetAllocator());
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            doc.Accept(writer);
            return std::string(buffer.GetString(), buffer.GetSize());
        }

        class reader
        {
        public:
            explicit reader(external_url_config::config_p& _out) : out_(_out) {}

            void add_host(std::string_view _name, host_url_type _type, bool _template_entry, std::string _host)
            {
                qInfo("Extracted host: %s", _host.c_str());
                if (_template_entry)
                    out_.template_domains[std::string(_name)].insert(std::move(_host));
                else
                    out_.hosts.push_back({_type, std::move(_host)});
            }

            // _key names a template entry (the member name by default)
            bool host_string(const value_type& _node, const char* _name, host_url_type _type, bool _template_entry = false,
                             const char* _key = nullptr)
            {
                const auto m = member(_node, _name);
                if (!m || !m->IsString())
                    return false;
                auto host = normalize_host(std::string_view(m->GetString(), m->GetStringLength()));
                if (host.empty())
                    return false;
                add_host(_key ? _key : _name, _type, _template_entry, std::move(host));
                return true;
            }

            bool host_object(const value_type& _node, const char* _name, host_url_type _type, bool _template_entry = false)
            {
                const auto obj = object_member(_node, _name);
                if (!obj)
                    return false;
                host_string(*obj, "main", _type, _template_entry, _name);
                // a template entry takes its main host only
                if (_template_entry)
                    return true;
                if (const auto supplementary = member(*obj, "supplementary"); supplementary && supplementary->IsArray())
                {
                    for (const auto& item : supplementary->GetArray())
                    {
                        if (item.IsString())
                            out_.supplementary_hosts.emplace(_type,
                                                             normalize_host(std::string_view(item.GetString(), item.GetStringLength())));
                    }
                }
                return true;
            }

            void flag(const value_type& _node, const char* _name, features _id)
            {
                const auto m = member(_node, _name);
                if (!m)
                    return;
                if (m->IsBool())
                    out_.feature_overrides.emplace_back(_id, m->GetBool());
                else if (m->IsInt())
                    out_.feature_overrides.emplace_back(_id, m->GetInt() != 0);
                else if (m->IsUint())
                    out_.feature_overrides.emplace_back(_id, m->GetUint() != 0);
            }

            void integer(const value_type& _node, const char* _name, values _id)
            {
                if (const auto m = member(_node, _name); m && m->IsInt64())
                    out_.value_overrides.emplace_back(_id, config::typed_value(m->GetInt64()));
            }

            void string(const value_type& _node, const char* _name, values _id)
            {
                if (const auto m = member(_node, _name); m && m->IsString())
                    out_.value_overrides.emplace_back(_id, config::typed_value(std::string(m->GetString(), m->GetStringLength())));
            }

            void json_text(values _id, const char* _name, const value_type& _node)
            {
                out_.value_overrides.emplace_back(_id, config::typed_value(compact_json_with_member(_name, _node)));
            }

            void set_feature(features _id, bool _on) { out_.feature_overrides.emplace_back(_id, _on); }

            bool feature_is(features _id, bool _on) const
            {
                for (const auto& [id, on] : out_.feature_overrides)
                {
                    if (id == _id)
                        return on == _on;
                }
                return false;
            }

            external_url_config::config_p& out_;
        };

        struct flag_key
        {
            const char* key;
            features id;
        };

        bool is_host_char(char _c)
        {
            return (_c >= 'a' && _c <= 'z') || (_c >= 'A' && _c <= 'Z') || (_c >= '0' && _c <= '9') || _c == '-' || _c == '.';
        }

        bool is_email_local_char(char _c)
        {
            return is_host_char(_c) || _c == '_' || _c == '+';
        }

        bool is_valid_domain(std::string_view _domain)
        {
            return _domain.find(':') == std::string_view::npos && is_valid_host_text(_domain);
        }

        bool is_valid_email(std::string_view _email)
        {
            const auto at = _email.find('@');
            if (at == std::string_view::npos || at == 0)
                return false;
            for (const auto c : _email.substr(0, at))
            {
                if (!is_email_local_char(c))
                    return false;
            }
            return is_valid_domain(_email.substr(at + 1));
        }

        std::string config_url_on(std::string_view _host)
        {
            return "https://" + std::string(_host) + '/' + std::string(config_file_name);
        }

        void post_result(const external_url_config::load_callback& _callback, core::ext_url_config_error _error, std::string _url)
        {
            core::post_to_core_thread([_callback, _error, url = std::move(_url)]() { _callback(_error, url); });
        }

        void load_from_list(std::shared_ptr<std::vector<std::string>> _urls, external_url_config::load_callback _callback)
        {
            auto url = std::move(_urls->back());
            _urls->pop_back();
            external_url_config::instance().load_async(
                url,
                [_urls, _callback](core::ext_url_config_error _error, std::string _url)
                {
                    if (_error != core::ext_url_config_error::ok && !_urls->empty())
                        load_from_list(_urls, _callback);
                    else
                        _callback(_error, std::move(_url));
                },
                1);
        }
    } // namespace

    std::string normalize_host(std::string_view _host)
    {
        if (!_host.empty() && _host.back() == '/')
            _host.remove_suffix(1);
        if (_host.size() > 2)
        {
            if (const auto pos = _host.find("://"); pos != std::string_view::npos && pos < _host.size() - 2)
                _host.remove_prefix(pos + 3);
        }
        constexpr std::string_view blanks = " \n\r\t";
        const auto first = _host.find_first_not_of(blanks);
        if (first == std::string_view::npos)
            return {};
        const auto last = _host.find_last_not_of(blanks);
        return std::string(_host.substr(first, last - first + 1));
    }

    std::string_view platform_key()
    {
        // a 64-bit build reads the 64-bit entry, as the 32-bit program on a 64-bit system did
        return sizeof(void*) == 8 ? "win_x64" : "win_x32";
    }

    bool external_url_config::config_p::unserialize(const rapidjson::Value& _root)
    {
        if (!_root.IsObject())
            return false;
        reader r(*this);

        // 1. API hosts
        const auto api = object_member(_root, "api-urls");
        if (!api || !r.host_string(*api, "main-api", host_url_type::base) ||
            !r.host_string(*api, "main-binary-api", host_url_type::base_binary))
            return false;
        r.host_string(*api, "glenta-api", host_url_type::glenta_api);

        // 2. link hosts: "base-urls" wins over "templates-urls"
        const auto templates = object_member(_root, "templates-urls");
        if (const auto base = object_member(_root, "base-urls"))
        {
            if (!r.host_object(*base, "files-parsing", host_url_type::files_parsing) ||
                !r.host_object(*base, "stickerpack-sharing", host_url_type::stickerpack_sharing) ||
                !r.host_object(*base, "profile", host_url_type::profile))
                return false;
            r.host_object(*base, "vcs-room", host_url_type::vcs_room);
            r.host_object(*base, "miniapp-sharing", host_url_type::miniapp_sharing, true);
            r.host_object(*base, "survey", host_url_type::survey);
        }
        else
        {
            if (!templates || !r.host_string(*templates, "files-parsing", host_url_type::files_parsing) ||
                !r.host_string(*templates, "stickerpack-sharing", host_url_type::stickerpack_sharing) ||
                !r.host_string(*templates, "profile", host_url_type::profile))
                return false;
            if (const auto vcs = member(*templates, "vcs-room"); vcs && vcs->IsString())
            {
                std::istringstream stream(std::string(vcs->GetString(), vcs->GetStringLength()));
                for (std::string piece; std::getline(stream, piece, ';');)
                    supplementary_hosts.emplace(host_url_type::vcs_room, piece);
            }
            r.host_string(*templates, "miniapp-sharing", host_url_type::miniapp_sharing, true);
        }

        // 3.
        if (templates)
            r.host_string(*templates, "web-view", host_url_type::web_view);

        // 4.
        if (const auto domains = object_member(_root, "template-domains"))
        {
            for (const auto& m : domains->GetObject())
            {
                if (!m.value.IsArray())
                    continue;
                auto& set = template_domains[std::string(m.name.GetString(), m.name.GetStringLength())];
                for (const auto& item : m.value.GetArray())
                {
                    if (item.IsString())
                        set.insert(normalize_host(std::string_view(item.GetString(), item.GetStringLength())));
                }
            }
        }

        // 5.
        if (const auto mail = object_member(_root, "mail-interop"))
        {
            if (!r.host_string(*mail, "mail-auth", host_url_type::mail_auth) ||
                !r.host_string(*mail, "desktop-mail-redirect", host_url_type::mail_redirect) ||
                !r.host_string(*mail, "desktop-mail", host_url_type::mail_win) ||
                !r.host_string(*mail, "desktop-single-mail", host_url_type::mail_read))
                return false;
        }

        // 6.
        const std::string key(platform_key());
        if (const auto apps = object_member(_root, "apps"))
        {
            if (const auto platform = object_member(*apps, key.c_str()))
            {
                r.host_string(*platform, "url", host_url_type::app_update);
                r.string(*platform, "full_version", values::update_version);
            }
        }

        // 7.
        static const flag_key root_flags_a[] = {
            {"allow-self-avatar-change", features::avatar_change_allowed},
            {"allow-self-name-change", features::changeable_name},
            {"allow-contacts-rename", features::allow_contacts_rename},
            {"allow-self-info-change", features::info_change_allowed},
            {"snippets-enabled", features::snippet_in_chat},
            {"call-link-v2-enabled", features::call_link_v2_enabled},
            {"allow-vcs-call-creation", features::vcs_call_by_link_enabled},
            {"allow-vcs-webinar-creation", features::vcs_webinar_enabled},
            {"attach-phone-enabled", features::phone_allowed},
            {"silent-message-delete", features::silent_message_delete},
            {"support-shared-federation-stickerpacks", features::support_shared_federation_stickerpacks},
            {"smart-reply-stickers-enabled", features::smartreply_suggests_stickers},
            {"smart-reply-text-enabled", features::smartreply_suggests_text},
            {"restricted-files-enabled", features::restricted_files_enabled},
            {"antivirus-check-enabled", features::antivirus_check_enabled},
            {"threads-enabled", features::threads_enabled},
            {"quorix-enabled", features::quorix_enabled},
            {"external-statistics-enabled", features::statistics},
            {"task-creation-in-chat-enabled", features::task_creation_in_chat_enabled},
            {"save-to-cloud-enabled", features::save_to_cloud_enabled},
            {"force-hide-notification-all-data", features::hiding_message_info_enabled},
            {"force-hide-notification-text", features::hiding_message_text_enabled},
            {"delete-account-enabled", features::delete_account_enabled},
            {"abort-call-on-lock", features::abort_call_on_lock},
            {"group-policy-enabled", features::group_policy_enabled},
        };
        for (const auto& f : root_flags_a)
            r.flag(_root, f.key, f.id);
        r.string(_root, "status-banner-emoji", values::status_banner_emoji_csv);
        r.string(_root, "bots-commands-disabled", values::bots_commands_disabled);
        r.string(_root, "additional-theme", values::additional_theme);
        r.integer(_root, "wim-parallel-packets-count", values::wim_parallel_packets_count);
        r.integer(_root, "api-version", values::server_api_version);
        r.string(_root, "digital-assistant-bot-aimid", values::digital_assistant_bot_aimid);
        static const flag_key root_flags_b[] = {
            {"digital-assistant-search-positioning", features::digital_assistant_search_positioning},
            {"leading-last-name", features::leading_last_name},
            {"report-messages-enabled", features::report_messages_enabled},
            {"livechat-deeplink-enabled", features::livechat_deeplink_enabled},
            {"ptt-recognition-enabled", features::ptt_recognition},
            {"user_agreement_first", features::user_agreement_first},
            {"zstd-requests-enabled", features::zstd_request_enabled},
            {"zstd-responses-enabled", features::zstd_response_enabled},
        };
        for (const auto& f : root_flags_b)
            r.flag(_root, f.key, f.id);
        r.integer(_root, "lastseen-subscription-lifetime-sec", values::lastseen_subscription_lifetime_sec);
        r.flag(_root, "glenta-enabled", features::glenta_enabled);

        // 8.
        if (const auto mute = object_member(_root, "temporary-chat-mute"))
        {
            r.flag(*mute, "enabled", features::temporary_mute);
            if (const auto cfg = object_member(*mute, "config"))
                r.integer(*cfg, "max-duration", values::temporary_mute_max_duration);
        }

        // 9.
        if (const auto scheduled = object_member(_root, "scheduled-messages"))
        {
            const auto enabled = member(*scheduled, "enabled");
            const value_type* options = nullptr;
            if (const auto cfg = object_member(*scheduled, "config"))
                options = member(*cfg, "options");
            const bool on = enabled && enabled->IsBool() && enabled->GetBool() && options && options->IsArray() && !options->Empty();
            r.set_feature(features::scheduled_messages_enabled, on);
        }

        // 10.
        r.flag(_root, "enable-user-state-subscribe", features::enable_user_state_subscribe);
        r.flag(_root, "server-suggests-enabled", features::sticker_suggests_server);
        r.flag(_root, "mute-counter-split", features::mute_counter_split);
        r.flag(_root, "archive-enabled", features::archive_enabled);

        // 11.
        if (const auto services = object_member(_root, "services"))
        {
            if (const auto disposition = object_member(*services, "disposition"))
            {
                if (const auto desktop = object_member(*disposition, "desktop"))
                {
                    if (const auto leftbar = member(*desktop, "leftbar"); leftbar && leftbar->IsArray())
                        r.json_text(values::service_apps_order, "apps-order", *leftbar);
                }
            }
            if (const auto cfg = object_member(*services, "config"))
                r.json_text(values::service_apps_config, "apps-config", *cfg);
        }

        // 12.
        if (const auto custom = member(_root, "custom-miniapps"); custom && custom->IsArray())
            r.json_text(values::custom_miniapps, "custom-miniapps", *custom);

        // 13.
        r.flag(_root, "calendar-self-auth", features::calendar_self_auth);
        r.flag(_root, "mail-self-auth", features::mail_self_auth);
        r.flag(_root, "cloud-self-auth", features::cloud_self_auth);
        r.string(_root, "voip-config", values::voip_config);

        // 14.
        if (const auto calls = object_member(_root, "calls-config"))
        {
            r.integer(*calls, "voip-api-version", values::voip_api_version);
            static const flag_key call_flags[] = {
                {"network-quality-notification-enabled", features::voip_network_quality_notification_enabled},
                {"recording-enabled", features::voip_call_recording_enabled},
                {"background-blur-enabled", features::voip_blur_background_enabled},
                {"moderation-enabled", features::voip_moderation_enabled},
                {"webinar-mode-enabled", features::voip_webinar_mode_enabled},
                {"chats-enabled", features::voip_chats_enabled},
                {"preview-enabled", features::voip_preview_enabled},
                {"default-call-start-confirmation-disabled", features::default_call_start_confirmation_disabled},
            };
            for (const auto& f : call_flags)
                r.flag(*calls, f.key, f.id);
        }
        else
        {
            r.flag(_root, "call-recording-enabled", features::voip_call_recording_enabled);
            r.flag(_root, "call-background-blur-enabled", features::voip_blur_background_enabled);
            r.flag(_root, "preview-enabled", features::voip_preview_enabled);
            if (const auto version = member(_root, "voip-api-version"); version && version->IsInt64())
            {
                r.integer(_root, "voip-api-version", values::voip_api_version);
                if (version->GetInt64() > 1)
                {
                    r.set_feature(features::voip_moderation_enabled, true);
                    r.set_feature(features::voip_webinar_mode_enabled, true);
                    r.set_feature(features::voip_chats_enabled, true);
                }
            }
        }

        // 15.
        if (const auto agreement = object_member(_root, "user-agreement"))
        {
            r.flag(*agreement, "enabled", features::external_user_agreement);
            if (const auto cfg = object_member(*agreement, "config"))
            {
                r.host_string(*cfg, "privacy-policy-url", host_url_type::privacy_policy);
                r.host_string(*cfg, "terms-of-use-url", host_url_type::terms_of_use);
            }
        }

        // 16.
        if (const auto oauth = object_member(_root, "oauth-authorization"))
        {
            r.flag(*oauth, "enabled", features::login_by_oauth2_allowed);
            if (const auto cfg = object_member(*oauth, "config"))
                r.host_string(*cfg, "auth-url", host_url_type::oauth_auth);
        }

        // 17.
        if (r.feature_is(features::smartreply_suggests_stickers, true) && r.feature_is(features::smartreply_suggests_text, true))
            r.set_feature(features::smartreply_suggests_for_quotes, true);

        // 18.
        r.flag(_root, "folders-enabled", features::folders_enabled);
        r.integer(_root, "custom-folders-limit", values::custom_folders_limit);
        r.integer(_root, "folders-refresh-timeout-secs", values::folders_refresh_timeout_secs);

        // 19.
        if (const auto updates = object_member(_root, "updates"))
        {
            r.host_string(*updates, "customLandingUrl", host_url_type::updates_custom_landing);
            if (const auto platform = object_member(*updates, key.c_str()))
            {
                r.flag(*platform, "force_update_enabled", features::force_update_enabled);
                if (const auto min = object_member(*platform, "min_supported_version"))
                    r.string(*min, "full_version", values::min_supported_version);
            }
        }

        // 20.
        r.flag(_root, "pin-chats-enabled", features::pin_chats_enabled);
        r.flag(_root, "personal-messaging-pins-enabled", features::personal_messaging_pins_enabled);
        return true;
    }

    external_url_config& external_url_config::instance()
    {
        static external_url_config object;
        return object;
    }

    void external_url_config::lock() const
    {
        while (lock_.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
    }

    void external_url_config::unlock() const
    {
        lock_.clear(std::memory_order_release);
    }

    std::shared_ptr<const external_url_config::config_p> external_url_config::current() const
    {
        lock();
        auto copy = config_;
        unlock();
        return copy;
    }

    std::filesystem::path external_url_config::cache_file_path()
    {
        const QString path = common::utils::getProductDataPath() + QLatin1Char('/') +
                             QString::fromLatin1(config_file_name.data(), int(config_file_name.size()));
        return std::filesystem::u8path(path.toStdString());
    }

    void external_url_config::install(std::shared_ptr<const config_p> _config)
    {
        lock();
        config_.swap(_config);
        unlock();
        // the previous document is released here, outside the lock
    }

    bool external_url_config::apply(const rapidjson::Value& _document)
    {
        auto parsed = std::make_shared<config_p>();
        if (!parsed->unserialize(_document))
            return false;

        std::shared_ptr<const config_p> previous = parsed;
        lock();
        config_.swap(previous);
        if (parsed->feature_overrides.empty() && parsed->value_overrides.empty())
        {
            config::reset_external_configuration();
        }
        else
        {
            auto overrides = std::make_shared<config::external_configuration>();
            overrides->feature_overrides = parsed->feature_overrides;
            overrides->value_overrides = parsed->value_overrides;
            config::set_external_configuration(std::move(overrides), false);
        }
        unlock();
        return true;
    }

    void external_url_config::clear()
    {
        std::shared_ptr<const config_p> previous;
        lock();
        config_.swap(previous);
        config::reset_external_configuration();
        std::error_code ec;
        std::filesystem::remove(cache_file_path(), ec);
        unlock();
    }

    bool external_url_config::load_from_file()
    {
        core::tools::binary_stream data;
        if (!core::archive::storage::load_from_file(cache_file_path(), data, core::archive::encryption_mode::none, std::string()))
            return false;
        const std::string text(data.read_available());
        if (text.empty())
            return false;
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        if (doc.HasParseError())
            return false;
        return apply(doc);
    }

    void external_url_config::load_async(std::string_view _url, load_callback _callback, int32_t _retries)
    {
        const auto url = to_external_config_url(_url);
        if (url.empty())
        {
            if (!_url.empty())
                qWarning("host config: refused address %s", std::string(_url).c_str());
            post_result(_callback, core::ext_url_config_error::request_failed, std::string());
            return;
        }

        qInfo("host config: downloading from %s", url.c_str());
        auto request = std::make_shared<core::http_request_simple>(core::utils::get_user_agent(), 150);
        request->set_url(url);
        request->set_normalized_url("ext_url_cfg");
        request->set_gzip(true);
        request->get_async(
            [this, request, url, _callback = std::move(_callback), _retries](core::curl_easy::completion_code _code)
            {
                using core::ext_url_config_error;
                auto result = ext_url_config_error::ok;
                if (_code != core::curl_easy::completion_code::success)
                {
                    if (_code != core::curl_easy::completion_code::cancelled && _retries > 0 && core::g_core &&
                        core::g_core->try_to_apply_alternative_settings())
                    {
                        load_async(url, _callback, _retries - 1);
                        return;
                    }
                    result = ext_url_config_error::request_failed;
                }
                else if (request->get_response_code() != 200)
                {
                    result = ext_url_config_error::bad_status;
                }
                else
                {
                    const auto response = request->get_response();
                    const std::string body = response ? std::string(response->read_available()) : std::string();
                    if (body.empty())
                    {
                        result = ext_url_config_error::empty_body;
                    }
                    else
                    {
                        rapidjson::Document doc;
                        doc.Parse(body.data(), body.size());
                        if (doc.HasParseError())
                        {
                            result = ext_url_config_error::bad_json;
                        }
                        else if (!apply(doc))
                        {
                            result = ext_url_config_error::bad_config;
                        }
                        else
                        {
                            core::tools::binary_stream data;
                            data.write(body.data(), body.size());
                            if (!core::archive::storage::save_to_file(cache_file_path(), data, core::archive::encryption_mode::none,
                                                                      std::string()))
                                qWarning("host config: cannot write the cache file");
                            downloaded_.store(true, std::memory_order_release);
                        }
                    }
                }
                post_result(_callback, result, url);
            });
    }

    bool external_url_config::is_loaded() const
    {
        return current() != nullptr;
    }

    std::string external_url_config::get_host(host_url_type _type) const
    {
        if (const auto config = current())
        {
            for (const auto& record : config->hosts)
            {
                if (record.type == _type)
                    return record.host;
            }
        }
        return {};
    }

    std::vector<std::string> external_url_config::get_hosts(host_url_type _type) const
    {
        std::vector<std::string> hosts;
        const auto config = current();
        if (!config)
            return hosts;
        for (const auto& record : config->hosts)
        {
            if (record.type == _type)
            {
                hosts.push_back(record.host);
                break;
            }
        }
        const auto [first, last] = config->supplementary_hosts.equal_range(_type);
        for (auto it = first; it != last; ++it)
            hosts.push_back(it->second);
        return hosts;
    }

    std::vector<external_url_config::host_record> external_url_config::get_main_hosts() const
    {
        const auto config = current();
        return config ? config->hosts : std::vector<host_record>{};
    }

    std::map<std::string, std::set<std::string>> external_url_config::get_template_domains() const
    {
        const auto config = current();
        return config ? config->template_domains : std::map<std::string, std::set<std::string>>{};
    }

    bool is_valid_host_text(std::string_view _host)
    {
        if (const auto colon = _host.find(':'); colon != std::string_view::npos)
        {
            const auto port = _host.substr(colon + 1);
            if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
                return false;
            _host = _host.substr(0, colon);
        }
        if (_host.empty() || _host.front() == '.' || _host.front() == '-' || _host.find("..") != std::string_view::npos)
            return false;
        for (const auto c : _host)
        {
            if (!is_host_char(c))
                return false;
        }
        return true;
    }

    std::string make_external_config_url(std::string_view _host, std::string_view _domain, std::string_view _email)
    {
        if (!is_valid_host_text(_host) || (!_domain.empty() && !is_valid_domain(_domain)) || (!_email.empty() && !is_valid_email(_email)))
            return {};
        auto url = config_url_on(_host);
        if (_domain.empty() && _email.empty())
            return url;
        url += '?';
        if (!_domain.empty())
            url += "domain=" + core::tools::percent_encode(_domain);
        if (!_email.empty())
        {
            if (!_domain.empty())
                url += '&';
            url += "email=" + core::tools::percent_encode(_email);
        }
        return url;
    }

    std::string make_preset_external_config_url(std::string_view _domain, std::string_view _email)
    {
        const auto preset = normalize_host(config::get().string_value(config::values::external_config_preset_url));
        if (preset.empty())
            return {};
        return make_external_config_url(preset, _domain, _email);
    }

    std::string make_external_config_url_or_preset(std::string_view _domain, std::string_view _email, std::string_view _host)
    {
        if (_host.empty())
        {
            if (auto preset = make_preset_external_config_url(_domain, _email); !preset.empty())
                return preset;
            return make_external_config_url(_domain, _domain, _email);
        }
        return make_external_config_url(_host, _domain, _email);
    }

    std::vector<std::string> make_external_config_candidates(std::string_view _login, std::string& _email)
    {
        std::vector<std::string> urls;
        _email = std::string(_login);
        const auto at = _login.find('@');
        if (at == std::string_view::npos)
            return urls;
        auto domain = _login.substr(at + 1);
        std::string_view host;
        if (const auto hash = domain.find('#'); hash != std::string_view::npos)
        {
            host = domain.substr(hash + 1);
            domain = domain.substr(0, hash);
            _email = std::string(_login.substr(0, at + 1 + hash));
        }
        const auto add = [&urls](std::string _url)
        {
            if (!_url.empty())
                urls.push_back(std::move(_url));
        };
        const auto preset = make_preset_external_config_url(domain, _email);
        if (!host.empty())
        {
            if (config::get().is_on(config::features::force_use_external_config_preset_url))
            {
                add(preset);
            }
            else
            {
                add(make_external_config_url(host, domain, _email));
                add(make_external_config_url("u." + std::string(host), domain, _email));
            }
        }
        else if (!preset.empty())
        {
            add(preset);
        }
        else
        {
            add(make_external_config_url(domain, domain, _email));
            add(make_external_config_url("u." + std::string(domain), domain, _email));
        }
        return urls;
    }

    std::string to_external_config_url(std::string_view _address)
    {
        constexpr std::string_view https = "https://";
        if (_address.size() > https.size() && _address.substr(0, https.size()) == https)
        {
            const auto rest = _address.substr(https.size());
            const auto host = rest.substr(0, rest.find_first_of("/?#"));
            return is_valid_host_text(host) ? std::string(_address) : std::string();
        }
        if (_address.find("://") != std::string_view::npos)
            return {};
        const auto host = normalize_host(_address);
        return is_valid_host_text(host) ? config_url_on(host) : std::string();
    }

    void load_external_config(std::string_view _url, external_url_config::load_callback _callback)
    {
        external_url_config::instance().load_async(
            _url,
            [_callback = std::move(_callback)](core::ext_url_config_error _error, std::string _url)
            {
                if (_error == core::ext_url_config_error::ok)
                {
                    if (core::g_core)
                        core::g_core->on_external_config_changed();
                    load_dns_cache();
                    post_hosts_to_gui();
                }
                if (_callback)
                    _callback(_error, std::move(_url));
            },
            1);
    }

    void load_external_config_for_login(std::string_view _login, external_url_config::load_callback _callback)
    {
        std::string email;
        auto urls = make_external_config_candidates(_login, email);
        load_external_config_from_list(std::move(urls),
                                       [_callback = std::move(_callback)](core::ext_url_config_error _error, std::string _url)
                                       {
                                           if (_error == core::ext_url_config_error::ok)
                                           {
                                               if (core::g_core)
                                                   core::g_core->set_external_config_url(_url);
                                               post_hosts_to_gui();
                                           }
                                           else if (core::g_core)
                                           {
                                               core::coll_helper c(core::g_core->create_collection(), true);
                                               if (c.get())
                                                   c.set_value_as_int("error", static_cast<int32_t>(_error));
                                               core::g_core->post_message_to_gui("external_url_config/error", 0, c.get());
                                           }
                                           if (_callback)
                                               _callback(_error, std::move(_url));
                                       });
    }

    void load_external_config_from_list(std::vector<std::string> _urls, external_url_config::load_callback _callback)
    {
        if (_urls.empty())
        {
            _callback(core::ext_url_config_error::request_failed, std::string());
            return;
        }
        load_from_list(std::make_shared<std::vector<std::string>>(std::move(_urls)), std::move(_callback));
    }

    bool load_cached_external_config()
    {
        if (!config::get().is_on(config::features::external_url_config))
        {
            post_hosts_to_gui();
            return true;
        }
        const auto loaded = external_url_config::instance().load_from_file();
        post_hosts_to_gui();
        return loaded;
    }

    bool is_external_config_loaded()
    {
        return !config::get().is_on(config::features::external_url_config) || external_url_config::instance().is_loaded();
    }

    void reset_external_config()
    {
        if (core::g_core)
            core::g_core->set_external_config_url(std::string_view());
        external_url_config::instance().clear();
        post_hosts_to_gui();
        load_dns_cache();
    }
} // namespace config::hosts
