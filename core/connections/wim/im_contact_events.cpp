// Events about the people the account deals with: presence, names, typing, user states, the buddy
// list and its diffs, the ignore list and the account's own info and status.

#include "im.h"

#include <algorithm>

#include "active_dialogs.h"
#include "auth_parameters.h"
#include "avatar_loader.h"
#include "caches/chats_threads_cache.h"
#include "caches/permit_info.h"
#include "core/archive/call_log_cache.h"
#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/auto_callback.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/features.h"
#include "core/tools/file_utils.h"
#include "events/fetch_event_buddy_list.h"
#include "events/fetch_event_diff.h"
#include "events/fetch_event_my_info.h"
#include "events/fetch_event_permit.h"
#include "events/fetch_event_presence.h"
#include "events/fetch_event_status.h"
#include "events/fetch_event_trust_status.h"
#include "events/fetch_event_typing.h"
#include "events/fetch_event_user_added_to_buddy_list.h"
#include "events/fetch_event_user_state.h"
#include "friendly_map.h"
#include "my_info.h"
#include "wim_contactlist_cache.h"

namespace core::wim
{
    namespace contact_events_detail
    {
        void put_contact_text(coll_helper& _coll, std::string_view _name, const std::string& _value)
        {
            if (!_value.empty())
                _coll.set_value_as_string(_name, _value);
        }

    } // namespace contact_events_detail

    std::shared_ptr<async_task_handlers> im::remove_cached_avatars(const std::string& _contact)
    {
        return get_avatar_loader()->remove_contact_avatars(_contact, tools::wide_from_path(get_avatars_data_path()));
    }

    void im::drop_avatars_and_notify(const std::string& _contact)
    {
        remove_cached_avatars(_contact)->on_result = [weak = weak_self(), _contact](int32_t)
        {
            const auto self = weak.lock();
            if (!self || !g_core)
                return;
            coll_helper c(g_core->create_collection(), true);
            contact_events_detail::put_contact_text(c, "aimid", _contact);
            self->post_to_gui("avatars/presence/updated", 0, c);
        };
    }

    void im::post_presence_to_gui(const std::string& _contact) const
    {
        if (!g_core || !contact_list_ || !contact_list_->exist(_contact))
            return;
        coll_helper c(g_core->create_collection(), true);
        contact_events_detail::put_contact_text(c, "aimid", _contact);
        contact_list_->serialize_contact(_contact, c);
        post_to_gui("contact/presence", 0, c);
    }

    void im::post_ignore_removed_to_gui(const std::string& _contact) const
    {
        if (!g_core || !contact_list_ || !contact_list_->exist(_contact))
            return;
        coll_helper c(g_core->create_collection(), true);
        c.set_value_as_string("type", "created");
        contact_list_->serialize_contact(_contact, c);
        post_to_gui("contacts/ignore/remove", 0, c);
    }

    void im::on_event_presence(fetch_event_presence* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        const auto& aimid = _event->get_aimid();
        auto presence = _event->get_presence();

        const auto stored = contact_list_->get_presence(aimid);
        presence->fed_users = stored && stored->fed_users;

        if (const auto& seen = presence->user_state.get_time(); seen && *seen > 0)
        {
            // the service's clock to ours; a time before 1970 means nothing
            const auto local = *seen + auth_params_->timeoffset;
            presence->user_state = lastseen(presence->user_state.get_state(), std::max<int64_t>(local, 0));
        }

        contact_list_->update_presence(aimid, presence);
        post_presence_to_gui(aimid);

        post_friendly_to_gui(
            friendly_map_->update(aimid, presence->friendly, presence->nick, presence->official, friendly_map::source_answer, 0));

        if (contact_list_->is_avatar_changed())
        {
            contact_list_->set_avatar_changed(false);
            drop_avatars_and_notify(aimid);
        }
        _on_complete->callback(0);
    }

    void im::on_event_typing(fetch_event_typing* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (!_event->get_aimid().empty() && g_core)
        {
            coll_helper c(g_core->create_collection(), true);
            contact_events_detail::put_contact_text(c, "aimId", _event->get_aimid());
            contact_events_detail::put_contact_text(c, "chatterAimId", _event->get_chatter_aimid());
            contact_events_detail::put_contact_text(c, "chatterName", _event->get_chatter_name());
            post_to_gui(_event->is_typing() ? "typing" : "typing/stop", 0, c);
        }
        _on_complete->callback(0);
    }

    void im::on_event_user_state(fetch_event_user_state* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        const auto& aimid = _event->get_aimid();
        if (!aimid.empty() && aimid != auth_params_->aimid && g_core)
        {
            coll_helper c(g_core->create_collection(), true);
            c.set_value_as_string("aimId", aimid);
            _event->get_state().serialize(c);
            post_to_gui("userState", 0, c);

            // a bot's record says "bot" for good; user states never overwrite it
            if (const auto presence = contact_list_->get_presence(aimid);
                presence && presence->user_state.get_state() != lastseen::state::bot)
            {
                presence->user_state = _event->get_state();
                contact_list_->update_presence(aimid, presence);
            }
        }
        _on_complete->callback(0);
    }

    void im::on_event_buddy_list(fetch_event_buddy_list* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        auto list = _event->get_contactlist();
        if (!list)
            return;

        post_friendly_to_gui(friendly_map_->update_persons(list->get_persons(), friendly_map::source_answer, 0));

        get_archive_face()->sync_with_history()->on_result = [weak = weak_self(), list, _on_complete](int32_t)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            // a missing stored list is no failure of the event
            const auto apply = [weak, list, _on_complete](int32_t)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                for (const auto& aimid : self->contact_list_->update_cl(*list))
                    self->drop_avatars_and_notify(aimid);
                self->post_contact_list_to_gui();
                _on_complete->callback(0);
            };
            if (!self->contact_list_->is_empty())
            {
                apply(0);
                return;
            }
            // the stored list first, so that the new one is compared with what the GUI knows
            self->load_contact_list()->on_result = apply;
        };
    }

    void im::on_event_diff(fetch_event_diff* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        post_friendly_to_gui(friendly_map_->update_persons(_event->get_persons(), friendly_map::source_answer, 0));

        // the archive's answer does not stop the diff: the list follows the service either way
        get_archive_face()->sync_with_history()->on_result = [weak = weak_self(), diff = _event->get_diff(), _on_complete](int32_t)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            self->apply_contact_list_diff(*diff);
            _on_complete->callback(0);
        };
    }

    void im::apply_contact_list_diff(const std::map<std::string, std::shared_ptr<contactlist>>& _diff)
    {
        // the map's order is the byte order of the types: "created", "deleted", "updated"
        for (const auto& [type, record] : _diff)
        {
            std::vector<std::string> removed;
            contact_list_->merge_from_diff(type, record, removed);
            if (removed.empty() && type == "deleted")
                continue;

            for (const auto& aimid : removed)
                forget_removed_contact(aimid);

            if (g_core && record)
            {
                coll_helper c(g_core->create_collection(), true);
                record->serialize(c, type);
                post_to_gui("contactlist/diff", 0, c);
            }
        }

        if (contact_list_->get_changed_status() == contactlist::changed_status::full)
            save_contact_list(force_save::yes);
        open_created_chat(_diff);
    }

    void im::forget_removed_contact(const std::string& _aimid)
    {
        active_dialogs_->remove(_aimid);
        unpin_chat(_aimid);
        if (call_log_ && call_log_->remove_contact(_aimid) && g_core)
        {
            coll_helper c(g_core->create_collection(), true);
            contact_events_detail::put_contact_text(c, "aimid", _aimid);
            post_to_gui("call_log/remove_contact", 0, c);
        }
        chats_threads_->remove_chat(_aimid);
        get_archive_face()->clear_dlg_state(_aimid)->on_result = [weak = weak_self(), _aimid](int32_t)
        {
            const auto self = weak.lock();
            if (!self || !g_core)
                return;
            coll_helper c(g_core->create_collection(), true);
            contact_events_detail::put_contact_text(c, "contact", _aimid);
            self->post_to_gui("active_dialogs_hide", 0, c);
        };
    }

    void im::open_created_chat(const std::map<std::string, std::shared_ptr<contactlist>>& _diff)
    {
        std::map<std::string, std::vector<std::string>> ids;
        for (const auto& [kind, list] : _diff)
        {
            if (list)
                ids[kind] = list->get_aimids();
        }
        open_created_chat(ids);
    }

    void im::on_event_permit(fetch_event_permit* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        const auto& incoming = _event->get_permit_info().get_ignore_list();
        std::vector<std::string> unignored;
        for (auto& aimid : contact_list_->get_ignore_list())
        {
            if (incoming.count(aimid) == 0)
                unignored.push_back(std::move(aimid));
        }

        contact_list_->set_ignorelist(incoming);
        post_ignore_list_to_gui(0);

        for (const auto& aimid : unignored)
        {
            if (contact_list_->exist(aimid))
                post_dlg_state_to_gui(aimid, false, true, false);
        }
        _on_complete->callback(0);
    }

    void im::on_event_my_info(fetch_event_my_info* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        const auto& info = _event->get_info();
        const auto& cached = my_info_cache_->get_info();
        if (info && (!cached || *info != *cached))
        {
            my_info_cache_->set_info(info);
            post_friendly_to_gui(friendly_map_->update(info->get_aimid(), info->get_friendly(), info->get_nick(), info->is_official(),
                                                       friendly_map::source_answer, 0));
            post_my_info_to_gui();

            // the info lists only the agreements still to accept; a failed acceptance keeps the old answer
            if (!gdpr_report_pending_)
                user_agreement_accepted_ = info->get_user_agreement().empty();
        }
        _on_complete->callback(0);
    }

    void im::on_event_trust_status(fetch_event_trust_status* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (features::restricted_files_enabled())
        {
            const auto& info = my_info_cache_->get_info();
            if (info && info->is_trusted() != _event->is_trusted())
            {
                info->set_trusted(_event->is_trusted());
                my_info_cache_->set_changed(true);
                post_my_info_to_gui();
            }
        }
        _on_complete->callback(0);
    }

    void im::on_event_status(fetch_event_status* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        const auto& aimid = _event->get_aimid();
        if (!aimid.empty())
        {
            const auto& status = _event->get_status();
            if (g_core)
            {
                coll_helper c(g_core->create_collection(), true);
                c.set_value_as_string("aimId", aimid);
                status.serialize(c);
                post_to_gui("status", 0, c);
            }

            if (aimid == auth_params_->aimid)
            {
                // an older status arriving late must not replace the one the user set since
                const auto& cached = my_info_cache_->get_status();
                if (cached.get_status().empty() || status.get_start_time() >= cached.get_start_time())
                    my_info_cache_->set_status(status);
            }
            else if (const auto presence = contact_list_->get_presence(aimid))
            {
                presence->status = status;
                contact_list_->update_presence(aimid, presence);
            }
        }
        _on_complete->callback(0);
    }

    void im::on_event_user_added_to_buddy_list(fetch_event_user_added_to_buddy_list* /*_event*/,
                                               std::shared_ptr<auto_callback> _on_complete)
    {
        _on_complete->callback(0);
    }
} // namespace core::wim
