#include "im_container.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>

#include <QFile>

#include "base_im.h"
#include "common.shared/config/config.h"
#include "common.shared/utils/paths.h"
#include "core/configuration/app_config.h"
#include "core/configuration/external_config.h"
#include "core/core.h"
#include "core/utils.h"
#include "core/voip/voip_manager.h"
#include "null_im.h"
#include "wim/im.h"

namespace core
{
    namespace
    {
        std::mutex g_mutex;
        im_container::session_factory g_session_factory;

        // Test observation; the flag keeps the message path free of the lock when nobody watches.
        std::atomic<bool> g_observed{false};
        bool g_recording = false;
        std::vector<im_container::received_message> g_received;
        std::shared_ptr<const im_container::receiver> g_receiver;

        void update_observed()
        {
            g_observed.store(g_recording || g_receiver, std::memory_order_release);
        }

        void observe(std::string_view _name, int64_t _seq, const coll_helper& _params)
        {
            std::shared_ptr<const im_container::receiver> to;
            {
                std::lock_guard<std::mutex> lock(g_mutex);
                to = g_receiver;
                if (g_recording)
                {
                    if (auto c = _params.get())
                        c->add_ref();
                    g_received.push_back({std::string(_name), _seq, coll_helper(_params.get(), true), std::this_thread::get_id()});
                }
            }
            if (to)
                (*to)(im_container::received_message{std::string(_name), _seq, coll_helper(_params.get(), false),
                                                     std::this_thread::get_id()});
        }
    } // namespace

    im_container::im_container(std::shared_ptr<voip_manager::VoipManager> _voip_manager,
                               std::shared_ptr<memory_stats::memory_stats_collector> _memory_stats)
        : logins_(std::make_unique<im_login_list>(im_login_list::default_file_name())), voip_manager_(std::move(_voip_manager)),
          memory_stats_(std::move(_memory_stats))
    {
        register_login_messages();
        register_app_messages();
        register_messages_messages();
        register_search_messages();
        register_threads_messages();
        register_chats_messages();
        register_folders_messages();
        register_files_messages();
        register_users_messages();
        register_stickers_messages();
    }

    im_container::~im_container() = default;

    void im_container::register_message(std::string_view _name, void (im_container::*_handler)(int64_t, coll_helper&))
    {
        // the names are literals: the table keeps views of them
        messages_map_.emplace(_name, [this, _handler](int64_t _seq, coll_helper& _params) { (this->*_handler)(_seq, _params); });
    }

    void im_container::on_message_from_gui(std::string_view _name, int64_t _seq, coll_helper& _params)
    {
        if (g_observed.load(std::memory_order_acquire))
            observe(_name, _seq, _params);

        const auto found = messages_map_.find(_name);
        if (found == messages_map_.end())
            return;
        found->second(_seq, _params);
    }

    std::shared_ptr<base_im> im_container::create_im(const im_login_id& _entry) const
    {
        session_factory factory;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            factory = g_session_factory;
        }
        if (factory)
            return factory(_entry, voip_manager_, memory_stats_);
        return std::make_shared<wim::im>(_entry, voip_manager_, memory_stats_);
    }

    void im_container::set_session_factory(session_factory _factory)
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_session_factory = std::move(_factory);
    }

    bool im_container::create_ims()
    {
        // a missing list is the normal first start; the load logs it
        logins_->load();

        im_login_id entry(std::string(), 1);
        const bool saved = logins_->get_first_login(entry);

        const auto options = configuration::get_app_config();
        if (saved)
        {
            if (options && !options->gdpr_user_has_logged_in_ever())
            {
                configuration::set_app_option(configuration::Options::gdpr_user_has_logged_in_ever, true);
                configuration::save_app_config(utils::get_app_ini_path());
                if (g_core)
                    g_core->post_app_config();
            }
        }
        else
        {
            configuration::save_app_config(utils::get_app_ini_path());
        }

        if (auto im = create_im(entry))
            ims_.push_back(std::move(im));
        return !ims_.empty();
    }

    void im_container::connect()
    {
        if (!create_ims())
            return;
        // a copy: connecting may replace the sessions
        const auto sessions = ims_;
        for (const auto& im : sessions)
            im->connect();
    }

    std::shared_ptr<base_im> im_container::get_im() const
    {
        return ims_.empty() ? nullptr : ims_.front();
    }

    bool im_container::has_valid_login() const
    {
        const auto im = get_im();
        return im && im->has_valid_login();
    }

    std::string im_container::get_login() const
    {
        const auto im = get_im();
        return im ? im->get_login() : std::string();
    }

    std::string im_container::get_first_login() const
    {
        im_login_id first;
        return logins_->get_first_login(first) ? first.login : std::string();
    }

    void im_container::replace_uin_in_login(const im_login_id& _old, im_login_id _new)
    {
        auto& entries = logins_->entries();
        if (entries.empty() || entries.front().login != _old.login)
            return;
        _new.id = entries.front().id;
        entries.front() = std::move(_new);
        logins_->save();
    }

    void im_container::save_logins()
    {
        logins_->save();
    }

    bool im_container::update_login(im_login_id& _entry)
    {
        auto& entries = logins_->entries();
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
            // a folder left by an account no longer listed must not become the new account's
            const auto product = std::filesystem::path(QFile::encodeName(common::utils::getProductDataPath()).toStdString());
            std::error_code ec;
            while (_entry.id < std::numeric_limits<int32_t>::max() &&
                   std::filesystem::exists(product / base_im::account_folder_name(_entry.id), ec))
                ++_entry.id;
        }
        entries.insert(entries.begin(), _entry);
        logins_->save();
        return known;
    }

    bool im_container::download_file(int32_t _priority, std::string_view _url, std::string_view _file_path, std::string_view _request_name,
                                     bool _is_binary, download_completion _on_complete)
    {
        const auto im = get_im();
        if (!im)
            return false;
        return im->download_file(_priority, std::string(_url), std::string(_file_path), std::string(_request_name), _is_binary,
                                 std::move(_on_complete));
    }

    void im_container::logout(bool _is_auth_error)
    {
        std::weak_ptr<im_container> weak = shared_from_this();
        auto finish = [weak, _is_auth_error]()
        {
            const auto container = weak.lock();
            if (!container)
                return;
            const auto im = container->get_im();
            if (!im)
                return;
            im->erase_auth_data();
            if (g_core)
            {
                g_core->set_locked(false);
                coll_helper params(g_core->create_collection(), true);
                if (params.get())
                    params.set_value_as_bool("is_auth_error", _is_auth_error);
                g_core->post_message_to_gui("need_login", 0, params.get());
            }
            container->drop_ims();
            if (config::get().is_on(config::features::external_url_config))
                config::hosts::reset_external_config();
            if (g_core)
            {
                g_core->logoutCompleted();
                g_core->post_message_to_gui("session_finished", 0, nullptr);
            }
        };

        if (voip_manager_)
            voip_manager_->end_all_calls(std::move(finish));
        else
            finish();
    }

    void im_container::set_recording(bool _on)
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_recording = _on;
        if (!_on)
            g_received.clear();
        update_observed();
    }

    std::vector<im_container::received_message> im_container::take_received()
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        return std::exchange(g_received, {});
    }

    void im_container::set_receiver(receiver _receiver)
    {
        auto to = _receiver ? std::make_shared<const receiver>(std::move(_receiver)) : nullptr;
        std::lock_guard<std::mutex> lock(g_mutex);
        g_receiver = std::move(to);
        update_observed();
    }
} // namespace core
