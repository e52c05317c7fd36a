#include "im_container.h"

#include "core/core.h"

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
        : voip_manager_(std::move(_voip_manager)), memory_stats_collector_(std::move(_memory_stats_collector))
    {
    }

    void im_container::create()
    {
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

    void im_container::save_login_list()
    {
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
        if (_name == "set_user_proxy_settings")
        {
            on_set_user_proxy_settings(_seq, _params);
            return;
        }

        // the record keeps the collection beyond the handling
        if (auto c = _params.get())
            c->add_ref();
        received_message message{std::string(_name), _seq, coll_helper(_params.get(), true), std::this_thread::get_id()};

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
        return false;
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
