#include "im_container.h"

#include "core/core.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "base_im.h"
#include "core/proxy_settings.h"

namespace core
{
    namespace
    {
        std::mutex g_record_mutex;
        std::vector<im_container::received_message> g_received;
        std::shared_ptr<const im_container::receiver> g_receiver;
        std::function<std::shared_ptr<base_im>()> g_session_factory;
        std::atomic<int32_t> g_login_list_saves{0};
        std::shared_ptr<const im_container::downloader> g_downloader;
    } // namespace

    im_container::im_container(std::shared_ptr<voip_manager::VoipManager> _voip_manager,
                               std::shared_ptr<memory_stats::memory_stats_collector> _memory_stats_collector)
        : logins_(im_login_list::default_file_name()), voip_manager_(std::move(_voip_manager)),
          memory_stats_collector_(std::move(_memory_stats_collector))
    {
        register_handlers();
    }

    size_t im_container::name_hash::operator()(const std::string& _name) const noexcept
    {
        uint64_t hash = 14695981039346656037ull;
        for (const unsigned char c : _name)
        {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        return size_t(hash);
    }

    void im_container::register_handlers()
    {
        const auto bind = [this](void (im_container::*_handler)(int64_t, const coll_helper&))
        { return [this, _handler](int64_t _seq, const coll_helper& _params) { (this->*_handler)(_seq, _params); }; };

        messages_map_.emplace("contacts/search/local", bind(&im_container::on_contacts_search_local));
        messages_map_.emplace("set_user_proxy_settings", bind(&im_container::on_set_user_proxy_settings));
        messages_map_.emplace("set_locale", bind(&im_container::on_set_locale));
        messages_map_.emplace("ui_activity_state", bind(&im_container::on_ui_activity_state));
        messages_map_.emplace("localpin/state", bind(&im_container::on_localpin_state));
        messages_map_.emplace("updates/init", bind(&im_container::on_updates_init));
        messages_map_.emplace("updates/check", bind(&im_container::on_updates_check));
        messages_map_.emplace("updates/run", bind(&im_container::on_updates_run));
        messages_map_.emplace("updates/sparkle_response", bind(&im_container::on_updates_sparkle_response));
        messages_map_.emplace("connection/reset", bind(&im_container::on_connection_reset));
        messages_map_.emplace("recent_avatars_size/update", bind(&im_container::on_recent_avatars_size_update));
        messages_map_.emplace("set_install_beta_updates", bind(&im_container::on_set_install_beta_updates));
    }

    void im_container::create()
    {
        // a missing list is the normal first start; the load logs it
        logins_.load();

        std::function<std::shared_ptr<base_im>()> factory;
        {
            std::lock_guard<std::mutex> lock(g_record_mutex);
            factory = g_session_factory;
        }
        if (factory)
        {
            if (auto im = factory())
                ims_.push_back(std::move(im));
        }
    }

    std::string im_container::get_first_saved_login() const
    {
        im_login_id first;
        return logins_.get_first_login(first) ? first.login : std::string();
    }

    bool im_container::update_saved_login(const im_login_id& _entry)
    {
        auto& entries = logins_.entries();
        if (entries.empty() || entries.front().login != _entry.login)
            return false;
        entries.front() = _entry;
        save_login_list();
        return true;
    }

    bool im_container::put_login_first(im_login_id& _entry)
    {
        auto& entries = logins_.entries();
        const auto found =
            std::find_if(entries.begin(), entries.end(), [&_entry](const im_login_id& _saved) { return _saved.login == _entry.login; });
        bool known = false;
        if (found != entries.end())
        {
            _entry = *found;
            if (found == entries.begin())
                return true;
            entries.erase(found);
            known = true;
        }
        else
        {
            int32_t highest = -1;
            for (const auto& saved : entries)
                highest = std::max(highest, saved.id);
            _entry.id = entries.empty() ? 1 : highest + 1;
        }
        entries.insert(entries.begin(), _entry);
        save_login_list();
        return known;
    }

    void im_container::save_login_list()
    {
        logins_.save();
        ++g_login_list_saves;
    }

    int32_t im_container::login_list_save_count()
    {
        return g_login_list_saves;
    }

    void im_container::set_session_factory(std::function<std::shared_ptr<base_im>()> _factory)
    {
        std::lock_guard<std::mutex> lock(g_record_mutex);
        g_session_factory = std::move(_factory);
    }

    void im_container::on_message_from_gui(std::string_view _name, int64_t _seq, const coll_helper& _params)
    {
        std::string name(_name);
        if (const auto found = messages_map_.find(name); found != messages_map_.end())
        {
            if (found->second)
                found->second(_seq, _params);
            return;
        }

        received_message message{std::move(name), _seq, coll_helper(_params.get(), true), std::this_thread::get_id()};

        // the record keeps the collection beyond the handling
        if (auto c = _params.get())
            c->add_ref();

        std::shared_ptr<const receiver> to;
        {
            std::lock_guard<std::mutex> lock(g_record_mutex);
            to = g_receiver;
            if (!to)
            {
                g_received.push_back(std::move(message));
                return;
            }
        }
        (*to)(message);
    }

    void im_container::on_set_user_proxy_settings(int64_t, const coll_helper& _params)
    {
        proxy_settings settings;
        settings.proxy_type = _params.get_value_as_int("settings_proxy_type");
        settings.use_proxy = settings.proxy_type != int32_t(proxy_type::auto_proxy);
        settings.server = _params.get_value_as_string("settings_proxy_server");
        settings.port = _params.get_value_as_int("settings_proxy_port");
        settings.username = _params.get_value_as_string("settings_proxy_username");
        settings.password = _params.get_value_as_string("settings_proxy_password");
        settings.need_auth = _params.get_value_as_bool("settings_proxy_need_auth");
        settings.auth_type = _params.get_value_as_int("settings_proxy_auth_type");
        settings.use_system_proxy = _params.get_value_as_bool("settings_proxy_use_sys_proxy");
        if (g_core)
            g_core->set_user_proxy_settings(settings);
    }

    std::shared_ptr<base_im> im_container::get_im_by_id(int32_t) const
    {
        return ims_.empty() ? nullptr : ims_.front();
    }

    std::string im_container::get_first_login() const
    {
        return ims_.empty() ? std::string() : ims_.front()->get_login();
    }

    bool im_container::has_valid_login() const
    {
        return !ims_.empty() && ims_.front()->has_valid_login();
    }

    std::shared_ptr<base_im> im_container::get_im() const
    {
        return ims_.empty() ? nullptr : ims_.front();
    }

    // Handlers of the names the core dispatcher serves.

    void im_container::on_set_locale(int64_t, const coll_helper& _params)
    {
        // a signed-in session's choice: nothing without one
        if (g_core && get_im())
            g_core->set_locale(_params.get_value_as_string("locale"));
    }

    void im_container::on_set_install_beta_updates(int64_t, const coll_helper& _params)
    {
        if (g_core && _params.is_value_exist("enabled"))
            g_core->set_install_beta_updates(_params.get_value_as_bool("enabled"));
    }

    void im_container::on_localpin_state(int64_t, const coll_helper& _params)
    {
        if (g_core)
            g_core->on_local_pin_state(_params);
    }

    void im_container::on_ui_activity_state(int64_t, const coll_helper& _params)
    {
        if (auto im = get_im(); im && _params.get_value_as_bool("active"))
            im->set_last_user_activity(_params.get_value_as_int64("time"));
        if (g_core)
            g_core->on_ui_activity_state(_params);
    }

    void im_container::on_connection_reset(int64_t, const coll_helper&)
    {
        if (g_core)
            g_core->reset_connections();
    }

    void im_container::on_recent_avatars_size_update(int64_t, const coll_helper& _params)
    {
        if (g_core && _params.is_value_exist("size"))
            g_core->set_recents_avatars_size(_params.get_value_as_int("size"));
    }

    void im_container::on_updates_init(int64_t, const coll_helper& _params)
    {
        if (g_core)
            g_core->on_updates_init(_params);
    }

    void im_container::on_updates_check(int64_t _seq, const coll_helper& _params)
    {
        if (g_core)
            g_core->on_updates_check(_seq, _params);
    }

    void im_container::on_updates_run(int64_t, const coll_helper&)
    {
        if (g_core)
            g_core->on_updates_run();
    }

    void im_container::on_updates_sparkle_response(int64_t, const coll_helper&)
    {
        if (g_core)
            g_core->on_updates_sparkle_response();
    }

    void im_container::on_contacts_search_local(int64_t _seq, const coll_helper& _params)
    {
        auto im = get_im();
        if (!im || !g_core)
            return;
        // the session's search takes it off when it completes
        g_core->local_search_started();
        im->search_contacts_local(_seq, _params);
    }

    void im_container::download_file(int32_t _priority, std::string_view _url, std::string_view _file_path, std::string_view _request_name,
                                     bool _flag, download_completion _completion)
    {
        std::shared_ptr<const downloader> session;
        {
            std::lock_guard<std::mutex> lock(g_record_mutex);
            session = g_downloader;
        }
        if (!session)
            return;
        (*session)(download_request{_priority, std::string(_url), std::string(_file_path), std::string(_request_name), _flag,
                                    std::move(_completion)});
    }

    std::vector<im_container::received_message> im_container::take_received()
    {
        std::lock_guard<std::mutex> lock(g_record_mutex);
        return std::exchange(g_received, {});
    }

    void im_container::set_receiver(receiver _receiver)
    {
        auto to = _receiver ? std::make_shared<const receiver>(std::move(_receiver)) : nullptr;
        std::lock_guard<std::mutex> lock(g_record_mutex);
        g_receiver = std::move(to);
    }

    void im_container::logout(bool _is_auth_error)
    {
        if (!g_core)
            return;
        // no sessions to end yet; the rest of the sign-out runs as it will with them
        g_core->set_locked(false);
        coll_helper params(g_core->create_collection(), true);
        params.set_value_as_bool("is_auth_error", _is_auth_error);
        g_core->post_message_to_gui("need_login", 0, params.get());
        g_core->logoutCompleted();
        g_core->post_message_to_gui("session_finished", 0, nullptr);
    }

    void im_container::set_downloader(downloader _downloader)
    {
        auto to = _downloader ? std::make_shared<const downloader>(std::move(_downloader)) : nullptr;
        std::lock_guard<std::mutex> lock(g_record_mutex);
        g_downloader = std::move(to);
    }
} // namespace core
