// The core's start and stop sequences and the messages it posts to the GUI at start.

#include <filesystem>
#include <string>

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QtGlobal>

#include "async_task.h"
#include "coll_helper.h"
#include "common.shared/config/config.h"
#include "common.shared/crash_handler.h"
#include "common.shared/utils/FedAimid.h"
#include "common.shared/message_processing/link_finder.h"
#include "common.shared/utils/paths.h"
#include "common.shared/utils/system_utils.h"
#include "configuration/api_version.h"
#include "configuration/app_config.h"
#include "configuration/host_config.h"
#include "connections/im_container.h"
#include "connections/login_info.h"
#include "core.h"
#include "features.h"
#include "core_settings.h"
#include "crash_sender.h"
#include "curl_handler.h"
#include "curl_tools/transport_hooks.h"
#include "gui_settings.h"
#include "http_request.h"
#include "libquorix/src/quorix.h"
#include "memory_stats/memory_stats_collector.h"
#include "network/network_change_notifier.h"
#include "proxy_settings_manager.h"
#include "scheduler.h"
#include "statistics.h"
#include "theme_settings.h"
#include "tools/binary_stream.h"
#include "updates_manager.h"
#include "utils.h"
#include "voip/voip_manager.h"
#include "zstd_helper.h"

namespace core
{
    namespace
    {
        // Reports the call manager's memory while it lives.
        class call_memory_reporter : public memory_stats::memory_consumption_reporter
        {
        public:
            explicit call_memory_reporter(std::weak_ptr<voip_manager::VoipManager> _voip) : voip_(std::move(_voip)) {}

        private:
            std::weak_ptr<voip_manager::VoipManager> voip_;
        };

        // Stands for the GUI's share in memory reports; the GUI answers for itself.
        class gui_memory_reporter : public memory_stats::memory_consumption_reporter
        {
        };

        std::filesystem::path data_path()
        {
            return std::filesystem::path(common::utils::getProductDataPath().toStdString());
        }

        std::filesystem::path settings_path(const char* _name)
        {
            return data_path() / "settings" / _name;
        }

        bool all_digits(const QString& _text)
        {
            return !_text.isEmpty() &&
                   std::all_of(_text.begin(), _text.end(), [](QChar _c) { return _c >= QLatin1Char('0') && _c <= QLatin1Char('9'); });
        }

        bool is_email_like(const QString& _text)
        {
            static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._-]+@[A-Za-z0-9._-]+$"));
            if (_text.count(QLatin1Char('@')) != 1 || !allowed.match(_text).hasMatch())
                return false;
            const QString domain = _text.mid(_text.indexOf(QLatin1Char('@')) + 1);
            return domain.contains(QLatin1Char('.')) && domain.size() >= 2;
        }

        bool is_account_id(const QString& _text)
        {
            if (all_digits(_text) || is_email_like(_text))
                return true;
            if (_text.startsWith(QLatin1Char('+')) && all_digits(_text.mid(1)))
                return true;
            return FedAimid::isFedAimid(_text);
        }

        std::vector<std::string> user_theme_folders()
        {
            std::vector<std::string> folders;
            const QDir themes(QString::fromStdString(utils::get_themes_folder().string()));
            if (!themes.exists())
                return folders;
            for (const auto& entry :
                 themes.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::NoSort))
            {
                const QString name = entry.fileName();
                if (name.startsWith(QLatin1Char('u')) && is_account_id(name.mid(1)))
                    folders.push_back(name.toStdString());
            }
            return folders;
        }

        // The transport's way into the dispatcher: proxy record, timers and statistics.
        // Removed again at the end of the stop, before the dispatcher can go away.
        void install_transport_hooks(core_dispatcher* _core)
        {
            transport_hooks::hooks hooks;
            hooks.get_proxy_settings = [_core]() { return _core->get_proxy_settings(); };
            hooks.add_timer = [_core](std::function<void()> _function, int64_t _period_ms)
            {
                const int32_t id = _core->add_timer(std::move(_function), _period_ms);
                return id > 0 ? uint32_t(id) : 0u;
            };
            hooks.insert_event = [_core](int32_t _event, std::string_view _property, int32_t _value) {
                _core->insert_event(_event, {{std::string(_property), std::to_string(_value)}});
            };
            hooks.get_dictionary_store = [_core]() -> std::shared_ptr<tools::zstd_dictionary_store> { return _core->get_zstd_helper(); };
            hooks.get_request_dictionary = [_core]()
            {
                const auto dictionaries = _core->get_zstd_helper();
                return dictionaries && features::zstd_dict_request_enabled() ? dictionaries->get_last_request_dict() : std::string();
            };
            hooks.get_response_dictionary = [_core]()
            {
                const auto dictionaries = _core->get_zstd_helper();
                return dictionaries && features::zstd_dict_response_enabled() ? dictionaries->get_last_response_dict() : std::string();
            };
            transport_hooks::install(std::move(hooks));
        }

        // A blocking GET for the remote-configuration client, on its own thread. Its URL carries the
        // device key and the account, which the transfer log must not show.
        bool download_text(const std::string& _url, std::string& _body, int32_t& _code)
        {
            http_request_simple request(utils::get_user_agent(), 3);
            request.set_url(_url);
            request.set_normalized_url("quorix_dl");
            request.set_gzip(true);
            request.set_replace_log_function(
                [](tools::binary_stream& _log)
                {
                    const std::string masked = quorixlib::mask_secrets(_log.read_available());
                    _log.reset();
                    _log.write(std::string_view(masked));
                });
            if (request.get() != curl_easy::completion_code::success)
                return false;
            const auto response = request.get_response();
            _body = response ? std::string(response->read_available()) : std::string();
            _code = request.get_response_code();
            return true;
        }

        void set_stream(coll_helper& _c, std::string_view _name, std::string_view _bytes)
        {
            istream* stream = _c.get()->create_stream();
            stream->write(reinterpret_cast<const uint8_t*>(_bytes.data()), _bytes.size());
            _c.set_value_as_stream(_name, stream);
            stream->release();
        }

        void set_string_array(coll_helper& _c, std::string_view _name, const std::vector<std::string>& _texts)
        {
            iarray* array = _c.get()->create_array();
            array->reserve(int32_t(_texts.size()));
            for (const auto& text : _texts)
            {
                ivalue* value = _c.get()->create_value();
                value->set_as_string(text);
                array->push_back(value);
                value->release();
            }
            _c.set_value_as_array(_name, array);
            array->release();
        }
    } // namespace

    std::string core_dispatcher::get_first_saved_login() const
    {
        im_login_list list(im_login_list::default_file_name());
        im_login_id first;
        return list.load() && list.get_first_login(first) ? first.login : std::string();
    }

    void core_dispatcher::start(const common::core_gui_settings& _settings)
    {
        {
            auto dictionaries = std::make_shared<zstd_helper>(
                std::filesystem::u8path(QString(common::utils::getProductDataPath() + QStringLiteral("/zdicts")).toStdString()));
            std::lock_guard<std::mutex> lock(zstd_helper_mutex_);
            zstd_helper_ = std::move(dictionaries);
        }
        // remote values reach the shared code through the same look-up as the core's own
        common::tools::set_remote_flag_reader(&quorixlib::value_bool);

        install_transport_hooks(this);
        curl_handler::instance().init();

        gui_settings_record_ = _settings;

        core_settings_ = std::make_shared<core_settings>(settings_path("core.stg"), settings_path("exported_core.json"));
        core_settings_->load();

        // an empty language from the GUI would stop the system language from filling in
        if (get_locale().empty() && !_settings.locale.empty())
            set_locale(_settings.locale);

        // also completes or rolls back a switch that an earlier run left half done
        recover_encryption_switch(get_encryption_setting());
        qInfo("encryption_enabled = %d", is_encryption_enabled() ? 1 : 0);

        if (core_settings_->init_default())
            core_settings_->save();

        {
            service_links services = links();
            services.reset_connections = []() { curl_handler::instance().reset_connections(); };
            services.set_transfer_limit = [](int32_t _count) { curl_handler::instance().set_max_parallel_tasks(_count); };
            services.download = &download_text;
            services.app_dev_id = []()
            {
                const auto options = configuration::get_app_config();
                return options ? options->device_id() : std::string();
            };
            services.app_update_interval = []()
            {
                const auto options = configuration::get_app_config();
                return options ? options->update_interval() : 0u;
            };
            if (!services.crash_report_url)
                services.crash_report_url = []() { return config::hosts::get_host_url(config::hosts::host_url_type::base_binary); };
            if (!services.api_version_changed)
                services.api_version_changed = []() { return get_api_version_info().update(); };
            set_service_links(std::move(services));
        }

        std::atomic_store(&proxy_settings_manager_, std::make_shared<proxy_settings_manager>(*core_settings_));

        {
            auto executer = std::make_unique<async_executer>("core_async_executer", 1, false);
            std::lock_guard<std::mutex> lock(async_executer_mutex_);
            async_executer_ = std::move(executer);
        }
        {
            auto timers = std::make_unique<scheduler>();
            std::lock_guard<std::mutex> lock(scheduler_mutex_);
            scheduler_ = std::move(timers);
        }

        voip_manager_ = std::make_shared<voip_manager::VoipManager>(*this);
        memory_stats_collector_ = std::make_shared<memory_stats::memory_stats_collector>();
        memory_stats_collector_->register_reporter(std::make_unique<call_memory_reporter>(voip_manager_));
        im_container_ = std::make_shared<im_container>(voip_manager_, memory_stats_collector_);

        post_app_config();

        im_container_->connect();

        if (config::get().is_on(config::features::quorix_enabled))
            init_quorix();
        update_parallel_packets_count();
        config::hosts::load_dns_cache();

        if (config::get().is_debug())
            qInfo("debug config is used");

        if (const auto dictionaries = get_zstd_helper())
            dictionaries->start_auto_update(im_container_);

        if (auto handler = dump::get_crash_handler().get())
            handler->set_os_version(common::utils::get_os_product_name().toStdString());

        report_sender_ = std::make_shared<dump::report_sender>(get_first_saved_login(), [this]() { on_crash_report_sent(); });
        try_send_crash_report();

        load_gui_settings();
        qInfo("is_keep_local_data = %d", is_keep_logged_in() ? 1 : 0);
        load_theme_settings();

        post_themes_settings();
        post_gui_settings();
        post_proxy_change(get_proxy_settings());
        post_logins();

        if (updates_manager_)
            updates_manager_->stop();
        updates_manager_ = std::make_unique<updates_manager>();

        start_statistics();

        memory_stats_collector_->register_reporter(std::make_unique<gui_memory_reporter>());
    }

    void core_dispatcher::stop()
    {
        const std::string login = im_container_ ? im_container_->get_login() : std::string();

        voip_manager_.reset();
        im_container_.reset();

        shutdown_quorix();

        network_change_subscription_.reset();

        const bool keep_logged_in = is_keep_logged_in();
        if (!keep_logged_in && gui_settings_)
            gui_settings_->clear_personal_values(login);
        // its last values are written as it goes
        gui_settings_.reset();

        std::unique_ptr<scheduler> timers;
        {
            std::lock_guard<std::mutex> lock(scheduler_mutex_);
            timers = std::move(scheduler_);
        }
        // joins the timer thread, which may be handing a timer over right now
        timers.reset();

        statistics_.reset();

        // Taken out under the lock, destroyed outside it: its destruction runs the queued work
        // first, and work that queues more meanwhile (the DNS cache saving itself) finds no
        // executer instead of one being destroyed. The completions queue up behind the stop.
        std::unique_ptr<async_executer> executer;
        {
            std::lock_guard<std::mutex> lock(async_executer_mutex_);
            executer = std::move(async_executer_);
        }
        executer.reset();

        if (updates_manager_)
        {
            updates_manager_->stop();
            updates_manager_.reset();
        }
        report_sender_.reset();
        std::atomic_store(&proxy_settings_manager_, std::shared_ptr<proxy_settings_manager>());
        theme_settings_.reset();

        std::shared_ptr<zstd_helper> dictionaries;
        {
            std::lock_guard<std::mutex> lock(zstd_helper_mutex_);
            dictionaries = std::move(zstd_helper_);
        }
        dictionaries.reset();

        if (!keep_logged_in)
            remove_user_data(login, true);

        curl_handler::instance().cleanup();
        transport_hooks::reset();
    }

    void core_dispatcher::post_app_config()
    {
        coll_helper c(create_collection(), true);
        if (c.get())
        {
            if (const auto options = configuration::get_app_config())
                options->serialize(c);
            else
                configuration::app_config(QMap<QString, QVariant>{}).serialize(c);
        }
        post_message_to_gui("app_config", 0, c.get());
    }

    void core_dispatcher::post_gui_settings()
    {
        coll_helper c(create_collection(), true);
        if (c.get())
        {
            if (gui_settings_)
                gui_settings_->serialize(c);
            const std::string data_path = common::utils::getProductDataPath().toStdString();
            if (!data_path.empty())
                c.set_value_as_string("data_path", data_path);
            const std::string os_version = common::utils::get_os_product_name().toStdString();
            if (!os_version.empty())
                c.set_value_as_string("os_version", os_version);
            const std::string user_agent = utils::get_user_agent(std::string("%1"));
            if (!user_agent.empty())
                c.set_value_as_string("user_agent", user_agent);
        }
        post_message_to_gui("gui_settings", 0, c.get());
    }

    void core_dispatcher::repost_gui_settings()
    {
        if (gui_settings_)
            post_gui_settings();
    }

    void core_dispatcher::post_themes_settings()
    {
        coll_helper c(create_collection(), true);
        if (c.get() && theme_settings_)
            theme_settings_->serialize(c);

        tools::binary_stream meta;
        if (meta.load_from_file(utils::get_themes_meta_path()))
        {
            // the GUI reads the metadata as zero-terminated text
            meta.write("\0\0\0\0", 4);
            if (c.get())
                set_stream(c, "meta", meta.read_available());
        }
        else if (!get_themes_meta_version().empty())
        {
            // so the next metadata download is not answered as unchanged
            set_themes_meta_version({});
        }

        if (c.get())
            set_string_array(c, "user_folders", user_theme_folders());
        post_message_to_gui("themes/settings", 0, c.get());
    }

    void core_dispatcher::post_proxy_change(const proxy_settings& _settings)
    {
        coll_helper c(create_collection(), true);
        if (c.get())
            _settings.serialize(c);
        post_message_to_gui("proxy_change", 0, c.get());
    }

    void core_dispatcher::post_logins()
    {
        coll_helper c(create_collection(), true);
        if (c.get())
        {
            if (gui_settings_)
                gui_settings_->serialize(c);

            const bool valid = im_container_ && im_container_->has_valid_login();
            std::string login;
            if (valid)
                login = im_container_->get_login();
            else if (im_container_)
                login = im_container_->get_first_login();
            if (!login.empty())
                c.set_value_as_string("login", login);
            c.set_value_as_bool("has_valid_login", valid && !login.empty());
            c.set_value_as_bool("locked", is_locked());
            c.set_value_as_bool("install_beta_updates", is_beta_updates_enabled());
        }
        post_message_to_gui("core/logins", 0, c.get());
    }
} // namespace core
