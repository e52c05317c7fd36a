// The session's caches: loading them from the account folder, the hot start from them, and saving them.

#include <QtGlobal>

#include "active_dialogs.h"
#include "auth_parameters.h"
#include "caches/chats_threads_cache.h"
#include "caches/threads_unread_cache.h"
#include "common.shared/versioninfo.h"
#include "contacts_cache.h"
#include "core/archive/call_log_cache.h"
#include "core/archive/search_pattern_history.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/connections/login_info.h"
#include "core/core.h"
#include "core/core_thread_runner.h"
#include "core/features.h"
#include "core/smartreply/suggest_storage.h"
#include "core/tasks/task_storage.h"
#include "core/tools/path_escape.h"
#include "friendly_map.h"
#include "im.h"
#include "mailbox_storage.h"
#include "mini_apps_settings.h"
#include "my_info.h"
#include "packets/client_login.h"
#include "wim_contactlist_cache.h"
#include "wim_im.h"

namespace core::wim
{
    namespace
    {
        constexpr int32_t session_gone = 1;
        constexpr int32_t favorites_loaded_event = 29003;
        // Presence-only changes of the contact list are written once in this many unforced saves.
        constexpr int32_t presence_save_period = 60;

        // Shared by every session of the process; touched on the core thread only.
        int32_t presence_save_skips = 0;

        // Reads _file into _cache on the executer; the handlers get 0, -1, or 1 when the session went first.
        template <class T>
        std::shared_ptr<async_task_handlers> read_cache_file(const std::weak_ptr<im>& _im, const std::shared_ptr<async_executer>& _executer,
                                                             std::filesystem::path _file, std::shared_ptr<T> _cache, std::string_view _name)
        {
            // expired(), never lock(): a lock here could make this thread the one that destroys the session
            return _executer->run_async_function(
                [_im, file = std::move(_file), _cache]() -> int32_t
                {
                    if (_im.expired())
                        return session_gone;
                    return load_from_disk(file, _cache);
                },
                _name);
        }

        // Hands the result of _inner to _apply on the core thread while the session lives, then to the caller.
        std::shared_ptr<async_task_handlers> complete_on_core(const std::weak_ptr<im>& _im,
                                                              const std::shared_ptr<async_task_handlers>& _inner,
                                                              std::function<void(im&, int32_t)> _apply)
        {
            auto outer = std::make_shared<async_task_handlers>();
            _inner->on_result = [_im, outer, apply = std::move(_apply)](int32_t _result)
            {
                const auto self = _im.lock();
                if (!self)
                    return;
                if (apply)
                    apply(*self, _result);
                if (auto on_result = outer->on_result)
                    on_result(_result);
            };
            return outer;
        }

        // From the least recent chat to the most recent one.
        std::vector<std::string> dialog_contacts(const active_dialogs& _dialogs)
        {
            std::vector<std::string> contacts;
            contacts.reserve(_dialogs.size());
            _dialogs.enumerate([&contacts](const active_dialog& _dialog) { contacts.push_back(_dialog.get_aimid()); });
            return contacts;
        }
    } // namespace

    // The hot start's completion mark: false until the last load has run. Whoever lets it go last
    // delivers it on the core thread.
    struct im::hot_start_mark
    {
        explicit hot_start_mark(std::weak_ptr<im> _im) : im_(std::move(_im)) {}
        hot_start_mark(const hot_start_mark&) = delete;
        hot_start_mark& operator=(const hot_start_mark&) = delete;

        ~hot_start_mark()
        {
            post_to_core_thread(
                [weak = im_, complete = complete_]()
                {
                    if (const auto self = weak.lock())
                        self->on_hot_start_finished(complete);
                });
        }

        void set_complete() { complete_ = true; }

    private:
        std::weak_ptr<im> im_;
        bool complete_ = false;
    };

    void im::create_session_caches()
    {
        contact_list_ = std::make_shared<contactlist>();
        active_dialogs_ = std::make_shared<active_dialogs>();
        my_info_cache_ = std::make_shared<my_info_cache>();
        favorites_ = std::make_shared<contacts_cache>("favorites");
        friendly_map_ = std::make_shared<friendly_map>();
        tasks_ = std::make_shared<tasks::task_storage>();
        mini_apps_settings_ = std::make_shared<mini_apps_settings>();
        chats_threads_ = std::make_shared<chats_threads_cache>();
        create_call_log_cache();
    }

    int32_t im::get_presence_save_skips()
    {
        return presence_save_skips;
    }

    void im::reset_presence_save_skips()
    {
        presence_save_skips = 0;
    }

    void im::connect_with_stored_auth()
    {
        set_connection_state(0);

        const auto& auth = *auth_params_;
        const std::string locale = g_core ? g_core->get_locale() : std::string();
        const bool same_version = !auth.app_version.empty() && VersionInfo(auth.app_version) == VersionInfo();
        if (!same_version || auth.locale != locale)
        {
            qInfo("cached objects are not used: version %s, locale %s", auth.app_version.c_str(), auth.locale.c_str());
            on_hot_start_finished(false);
            return;
        }

        hot_start_step(0, std::make_shared<hot_start_mark>(weak_self()));
    }

    void im::hot_start_step(int32_t _step, std::shared_ptr<hot_start_mark> _mark)
    {
        // The loads in their order; a load whose result must be 0 stops the chain otherwise.
        struct step
        {
            std::shared_ptr<async_task_handlers> (im::*load)();
            bool must_load;
        };
        static const step steps[] = {
            {&im::load_contact_list, true},
            {&im::load_mailboxes, false},
            {&im::load_my_info_cache, true},
            {&im::load_favorites, false},
            {&im::load_smartreply_suggests_from_file, false},
            {&im::load_active_dialogs, false},
            {&im::load_call_log, false},
            {&im::load_tasks, false},
        };

        if (_step >= int32_t(std::size(steps)))
        {
            on_cached_objects_loaded(_mark);
            return;
        }

        const auto& current = steps[_step];
        auto handlers = (this->*current.load)();
        handlers->on_result = [weak = weak_self(), mark = std::move(_mark), _step, must_load = current.must_load](int32_t _result) mutable
        {
            // taken out of the closure so the mark is let go here, on the core thread
            auto held = std::move(mark);
            const auto self = weak.lock();
            if (!self)
                return;
            if (must_load && _result != 0)
                return;
            self->hot_start_step(_step + 1, std::move(held));
        };
    }

    void im::on_cached_objects_loaded(const std::shared_ptr<hot_start_mark>& _mark)
    {
        _mark->set_complete();

        const int32_t avatar_size = g_core ? g_core->get_gui_settings_record().recents_avatars_size : 0;
        for (const auto& contact : dialog_contacts(*active_dialogs_))
        {
            if (avatar_size >= 1)
                get_contact_avatar(-1, contact, avatar_size, false);
            post_dlg_state_to_gui(contact, false, true, true);
            request_gallery_state(contact);
        }
        post_ignore_list_to_gui(0);
        post_to_gui("cachedobjects/loaded", 0);

        load_threads_unread();
        load_chats_threads();
    }

    void im::on_hot_start_finished(bool _complete)
    {
        if (_complete)
        {
            poll(true, 2, 0);
            return;
        }
        sign_in_with_stored_credentials();
    }

    void im::sign_in_with_stored_credentials()
    {
        const auto& auth = *auth_params_;
        if (auth.has_atoken() || auth.has_o2token() || auth.has_glenta_tokens())
        {
            restart_session(false);
            return;
        }

        if (auth.has_hollis_token())
        {
            // the product id goes where a password would
            auto packet = std::make_shared<client_login>(build_packet_params(), auth.login, auth.productguid, client_login_type::longterm);
            packet->set_installation_token(auth.hollistoken);
            post_packet(packet)->on_result = [weak = weak_self(), packet](int32_t _result)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                if (_result != wpie_success)
                {
                    self->post_login_result(0, _result, true, packet->get_need_fill_profile());
                    return;
                }
                auto& auth = *self->auth_params_;
                auth.atoken = packet->get_a_token();
                auth.expiredin = packet->get_expired_in();
                auth.timeoffset = packet->get_time_offset();
                qDebug("new offset is %lld", static_cast<long long>(auth.timeoffset));
                auth.serializable = true;
                self->post_login_result(0, wpie_success, true, packet->get_need_fill_profile());
                self->start_session(is_login(1), 0);
            };
            return;
        }

        login_info info;
        info.login = auth.login;
        info.password = auth.password_md5;
        info.save_auth_data = true;
        info.token_type = 0;
        login_by_password(0, info, true);
    }

    void im::create_call_log_cache()
    {
        call_log_ = std::make_shared<archive::call_log_cache>();
    }

    std::shared_ptr<async_task_handlers> im::load_contact_list()
    {
        auto loaded = std::make_shared<contactlist>();
        auto inner = read_cache_file(weak_self(), async_tasks_, get_contactlist_file_name(), loaded, "load_contact_list");
        return complete_on_core(weak_self(), inner,
                                [loaded](im& _self, int32_t _result)
                                {
                                    if (_result != 0)
                                        return;
                                    _self.contact_list_ = loaded;
                                    if (const auto& persons = loaded->get_persons(); persons && !persons->empty())
                                        _self.post_friendly_to_gui(_self.friendly_map_->update_persons(persons, 0, 0));
                                    _self.post_contact_list_to_gui();
                                });
    }

    std::shared_ptr<async_task_handlers> im::load_mailboxes()
    {
        auto loaded = std::make_shared<mailbox_storage>();
        auto inner = read_cache_file(weak_self(), async_tasks_, get_mailboxes_path(), loaded, "load_mailboxes");
        return complete_on_core(weak_self(), inner,
                                [loaded](im& _self, int32_t _result)
                                {
                                    if (_result != 0)
                                        return;
                                    _self.mailbox_storage_ = loaded;
                                    if (!g_core)
                                        return;
                                    coll_helper c(g_core->create_collection(), true);
                                    loaded->serialize(c);
                                    c.set_value_as_bool("init", true);
                                    _self.post_to_gui("mailboxes/status", 0, c);
                                });
    }

    std::shared_ptr<async_task_handlers> im::load_my_info_cache()
    {
        auto loaded = std::make_shared<my_info_cache>();
        auto inner = read_cache_file(weak_self(), async_tasks_, get_my_info_file_name(), loaded, "load_my_info_cache");
        return complete_on_core(weak_self(), inner,
                                [loaded](im& _self, int32_t _result)
                                {
                                    if (_result != 0)
                                        return;
                                    _self.my_info_cache_ = loaded;
                                    if (const auto& info = loaded->get_info(); info && !info->get_aimid().empty())
                                        _self.post_friendly_update(info->get_aimid(), info->get_friendly(), info->get_nick(),
                                                                   info->is_official());
                                    _self.post_my_info_to_gui();
                                });
    }

    std::shared_ptr<async_task_handlers> im::load_favorites()
    {
        auto loaded = std::make_shared<contacts_cache>("favorites");
        auto inner = read_cache_file(weak_self(), async_tasks_, get_favorites_path(), loaded, "load_favorites");
        return complete_on_core(weak_self(), inner,
                                [loaded](im& _self, int32_t _result)
                                {
                                    if (_result != 0)
                                        return;
                                    _self.favorites_ = loaded;
                                    const auto& contacts = loaded->get_contacts();
                                    if (g_core)
                                        g_core->insert_event(favorites_loaded_event, {{"count", std::to_string(contacts.size())}});
                                    _self.post_friendly_to_gui(_self.friendly_map_->update_persons(loaded->get_persons(), 0, 0));
                                    if (features::pin_chats_enabled())
                                        return;
                                    for (const auto& contact : contacts)
                                        _self.post_dlg_state_to_gui(contact.aimid, true, true, false);
                                });
    }

    std::shared_ptr<async_task_handlers> im::load_smartreply_suggests_from_file()
    {
        auto loaded = std::make_shared<smartreply::suggest_storage>();
        auto inner = read_cache_file(weak_self(), async_tasks_, get_smartreply_suggests_path(), loaded, "load_smartreply_suggests");
        return complete_on_core(weak_self(), inner,
                                [loaded](im& _self, int32_t _result)
                                {
                                    if (_result == 0)
                                        _self.smartreply_suggests_ = loaded;
                                });
    }

    std::shared_ptr<async_task_handlers> im::load_active_dialogs()
    {
        auto loaded = std::make_shared<active_dialogs>();
        auto inner = read_cache_file(weak_self(), async_tasks_, get_dialogs_path(), loaded, "load_active_dialogs");
        return complete_on_core(weak_self(), inner,
                                [loaded](im& _self, int32_t _result)
                                {
                                    if (_result == 0)
                                        _self.active_dialogs_ = loaded;
                                    // a failed load keeps the old list but tells the GUI it read nothing
                                    if (loaded->size() == 0)
                                        _self.post_to_gui("active_dialogs_are_empty", 0);
                                });
    }

    std::shared_ptr<async_task_handlers> im::load_call_log()
    {
        // read through its own loader
        auto loaded = std::make_shared<archive::call_log_cache>(get_call_log_file_name());
        auto inner = async_tasks_->run_async_function(
            [weak = weak_self(), loaded]() -> int32_t
            {
                if (weak.expired())
                    return session_gone;
                return loaded->load() ? 0 : -1;
            },
            "load_call_log");
        return complete_on_core(weak_self(), inner,
                                [loaded](im& _self, int32_t _result)
                                {
                                    if (_result != 0)
                                        return;
                                    _self.call_log_ = loaded;
                                    if (!g_core)
                                        return;
                                    coll_helper c(g_core->create_collection(), true);
                                    loaded->serialize(c, _self.auth_params_->timeoffset);
                                    _self.post_to_gui("call_log/log", 0, c);
                                });
    }

    std::shared_ptr<async_task_handlers> im::load_tasks()
    {
        // merged into the session's own storage there: nothing to install afterwards
        auto inner = async_tasks_->run_async_function(
            [weak = weak_self(), tasks = tasks_, file = get_tasks_path()]() -> int32_t
            {
                if (weak.expired())
                    return session_gone;
                return tasks->load(file);
            },
            "load_tasks");
        return complete_on_core(weak_self(), inner, {});
    }

    std::shared_ptr<async_task_handlers> im::load_threads_unread()
    {
        auto loaded = std::make_shared<threads_unread_cache>();
        const auto file = get_im_data_path() / "dialogs" / "threads_unread.cache";
        auto inner = read_cache_file(weak_self(), async_tasks_, file, loaded, "load_threads_unread");
        return complete_on_core(weak_self(), inner,
                                [loaded](im& _self, int32_t _result)
                                {
                                    if (_result != 0)
                                        return;
                                    _self.threads_unread_ = loaded;
                                    if (!g_core)
                                        return;
                                    coll_helper c(g_core->create_collection(), true);
                                    c.set_value_as_int("threads", loaded->unread_count());
                                    c.set_value_as_int("mentions", loaded->unread_mentions_count());
                                    _self.post_to_gui("threads/unread_count", 0, c);
                                });
    }

    std::shared_ptr<async_task_handlers> im::load_chats_threads()
    {
        auto loaded = std::make_shared<chats_threads_cache>();
        const auto file = get_im_data_path() / "dialogs" / "chats_threads.cache";
        auto inner = read_cache_file(weak_self(), async_tasks_, file, loaded, "load_chats_threads");
        // replaced whatever the result: entries held in memory before are dropped
        return complete_on_core(weak_self(), inner, [loaded](im& _self, int32_t) { _self.chats_threads_ = loaded; });
    }

    std::shared_ptr<contacts_multicache> im::get_group_members(const std::string& _chat_id)
    {
        return get_or_create_multicache(group_members_, _chat_id);
    }

    std::filesystem::path im::get_group_members_file_name(const std::string& _chat_id) const
    {
        // the chat id comes from the service: escaped, it names one folder under "archive" and no other
        return get_im_data_path() / "archive" / std::filesystem::u8path(tools::escape_path_component(_chat_id)) / "group_members.cache";
    }

    void im::save_cached_objects(force_save _force)
    {
        qInfo("contact-list-debug save_cached_objects force=%s", _force == force_save::yes ? "yes" : "no");

        save_to_disk(my_info_cache_, get_my_info_file_name(), async_tasks_, true);
        save_contact_list(_force);
        save_active_dialogs();
        save_to_disk(favorites_, get_favorites_path(), async_tasks_, true);
        save_to_disk(mailbox_storage_, get_mailboxes_path(), async_tasks_, true);
        if (search_history_)
            search_history_->save_all(async_tasks_);
        save_to_disk(smartreply_suggests_, get_smartreply_suggests_path(), async_tasks_, true);
        save_to_disk(blocked_inviters_, get_blocked_inviters_file_name(), async_tasks_, true);

        for (const auto& [chat, members] : group_members_)
            save_to_disk(members, get_group_members_file_name(chat), async_tasks_, true);

        if (tasks_)
            tasks_->remove_expired();
        save_to_disk(tasks_, get_tasks_path(), async_tasks_, true);

        if (features::threads_enabled())
            save_to_disk(threads_unread_, get_im_data_path() / "dialogs" / "threads_unread.cache", async_tasks_, true);
        // the threads of chats keep no changed mark: written on every call
        if (features::threads_enabled())
            save_to_disk(chats_threads_, get_im_data_path() / "dialogs" / "chats_threads.cache", async_tasks_, true);

        save_to_disk(mini_apps_settings_, get_mini_apps_settings_path(), async_tasks_, false);
    }

    void im::save_contact_list(force_save _force)
    {
        if (!contact_list_)
            return;
        const auto status = contact_list_->get_changed_status();
        if (status == contactlist::changed_status::none)
            return;
        if (status == contactlist::changed_status::presence && _force != force_save::yes)
        {
            if (++presence_save_skips < presence_save_period)
                return;
        }
        presence_save_skips = 0;

        auto json = to_json_string(contact_list_);
        if (json.empty())
        {
            qCritical("contact-list-debug save_contact_list() saved nothing due to empty json string");
            return;
        }

        contact_list_->set_changed_status(contactlist::changed_status::none);
        qInfo("contact-list-debug save_contact_list async save_json_to_disk");
        save_json_to_disk(std::move(json), get_contactlist_file_name(), async_tasks_, true,
                          [weak = std::weak_ptr<contactlist>(contact_list_), status](int32_t _result)
                          {
                              const auto list = weak.lock();
                              if (_result == 0 || !list)
                                  return;
                              // not written: mark it again, unless a full change came meanwhile
                              if (list->get_changed_status() == contactlist::changed_status::none ||
                                  status == contactlist::changed_status::full)
                                  list->set_changed_status(status);
                          });
    }

    void im::save_active_dialogs()
    {
        if (active_dialogs_ && active_dialogs_->is_changed())
            qInfo("active_dialogs_ size: %d", int(active_dialogs_->size()));
        save_to_disk(active_dialogs_, get_dialogs_path(), async_tasks_, true);
    }

    void im::post_contact_list_to_gui() const
    {
        if (!g_core)
            return;
        coll_helper c(g_core->create_collection(), true);
        contact_list_->serialize(c, std::string_view());
        post_to_gui("contactlist", 0, c);
    }

    void im::post_ignore_list_to_gui(int64_t _seq) const
    {
        if (!g_core)
            return;
        coll_helper c(g_core->create_collection(), true);
        contact_list_->serialize_ignorelist(c);
        post_to_gui("contacts/get_ignore/result", _seq, c);
    }

    void im::post_my_info_to_gui() const
    {
        if (!g_core)
            return;
        coll_helper c(g_core->create_collection(), true);
        if (const auto& info = my_info_cache_->get_info())
            info->serialize(c);
        const auto& status = my_info_cache_->get_status();
        // the record adds its own "status" child
        if (!status.get_status().empty())
            status.serialize(c);
        post_to_gui("my_info", 0, c);
    }

    void im::post_friendly_to_gui(const std::vector<friendly_update>& _updates) const
    {
        if (_updates.empty() || !g_core)
            return;
        coll_helper c(g_core->create_collection(), true);
        auto array = c.get()->create_array();
        for (const auto& update : _updates)
        {
            coll_helper entry(c.get()->create_collection(), true);
            entry.set_value_as_string("sn", update.contact);
            entry.set_value_as_string("friendly", update.friendly);
            entry.set_value_as_string("nick", update.nick);
            entry.set_value_as_bool("official", update.official.value_or(false));
            auto value = c.get()->create_value();
            value->set_as_collection(entry.get());
            array->push_back(value);
            value->release();
        }
        c.set_value_as_array("friendly_list", array);
        array->release();
        post_to_gui("friendly/update", 0, c);
    }

    void im::post_friendly_update(const std::string& _contact, const std::string& _friendly, const std::string& _nick, bool _official)
    {
        post_friendly_to_gui(friendly_map_->update(_contact, _friendly, _nick, _official, 0, 0));
    }
} // namespace core::wim
