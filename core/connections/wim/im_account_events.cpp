// Account-wide and service-side events: file verdicts and cloud states, the sticker store, archived
// chats and folders, late answers, call rooms and the call log, mail counters and mail boxes, failed
// member additions, SMS suggestions and the group policy of mini apps.

#include "im.h"

#include <QtGlobal>

#include "async_loader/async_loader.h"
#include "auth_parameters.h"
#include "call_room_info.h"
#include "core/archive/call_log_cache.h"
#include "core/async_task.h"
#include "core/auto_callback.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/features.h"
#include "core/tools/filesharing_id.h"
#include "core/tools/record_helpers.h"
#include "events/fetch_event_antivirus.h"
#include "events/fetch_event_appsdata.h"
#include "events/fetch_event_archived_chats.h"
#include "events/fetch_event_async_response.h"
#include "events/fetch_event_call_room_info.h"
#include "events/fetch_event_cloud_file_status.h"
#include "events/fetch_event_folders.h"
#include "events/fetch_event_mails_count.h"
#include "events/fetch_event_mchat.h"
#include "events/fetch_event_mini_apps_setting.h"
#include "events/fetch_event_notification.h"
#include "events/fetch_event_recent_call.h"
#include "events/fetch_event_recent_call_log.h"
#include "events/fetch_event_suggest_to_notify_user.h"
#include "file_key.h"
#include "friendly_map.h"
#include "mailbox_storage.h"
#include "mini_apps_settings.h"

namespace core::wim
{
    namespace account_events_detail
    {
        constexpr int64_t member_add_refused_sip_code = 453;

        void put_account_text(coll_helper& _coll, std::string_view _name, const std::string& _value)
        {
            if (!_value.empty())
                _coll.set_value_as_string(_name, _value);
        }

        coll_helper new_account_collection()
        {
            return coll_helper(g_core->create_collection(), true);
        }
    } // namespace account_events_detail

    void im::on_event_antivirus(fetch_event_antivirus* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (features::antivirus_check_enabled() && g_core)
        {
            const auto& id = _event->get_file_id();
            const auto result = static_cast<int32_t>(_event->get_check_result());
            auto c = account_events_detail::new_account_collection();
            c.set_value_as_int("check_result", result);
            account_events_detail::put_account_text(c, "file_id", id.file_id);
            account_events_detail::put_account_text(c, "source_id", id.source_id);
            post_to_gui("antivirus/check_result", 0, c);

            // the verdict goes into the file's stored metadata; nobody waits for it
            update_file_meta_check_result(id.to_string(), result);
        }
        _on_complete->callback(0);
    }

    void im::on_event_cloud_file_status(fetch_event_cloud_file_status* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (features::save_to_cloud_enabled() && g_core)
        {
            const auto& info = _event->get_info();
            const auto status = static_cast<int32_t>(info.status);
            auto c = account_events_detail::new_account_collection();
            account_events_detail::put_account_text(c, "link", info.link);
            c.set_value_as_int64("size", info.size);
            c.set_value_as_int("status", status);
            account_events_detail::put_account_text(c, "file_id", _event->get_file_id());
            if (const auto& source = _event->get_source_id())
                account_events_detail::put_account_text(c, "source_id", *source);
            post_to_gui("cloud/file_status", 0, c);

            const tools::filesharing_id id(_event->get_file_id(), _event->get_source_id().value_or(std::string()));
            update_file_meta_cloud_status(id.to_string(), status);
        }
        _on_complete->callback(0);
    }

    void im::on_event_appsdata(fetch_event_appsdata* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (_event->is_store())
            reload_stickers_meta(0, current_sticker_size());
        _on_complete->callback(0);
    }

    void im::on_event_archived_chats(fetch_event_archived_chats* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (g_core)
        {
            auto c = account_events_detail::new_account_collection();
            c.set_value_as_int("contentVersion", _event->get_content_version());
            post_to_gui("archived_chats/fetch_event/result", 0, c);
        }
        _on_complete->callback(0);
    }

    void im::on_event_folders(fetch_event_folders* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (g_core)
        {
            auto c = account_events_detail::new_account_collection();
            std::vector<coll_helper> folders;
            for (const auto& folder : _event->get_folders())
            {
                auto item = tools::records::make_child(c);
                item.set_value_as_int("id", folder.id);
                account_events_detail::put_account_text(item, "type", folder.type);
                account_events_detail::put_account_text(item, "title", folder.title);
                item.set_value_as_int("contentVersion", folder.content_version);
                folders.push_back(std::move(item));
            }
            tools::records::add_collection_array(c, "folders", folders);
            post_to_gui("folders/fetch_event/result", 0, c);
        }
        _on_complete->callback(0);
    }

    void im::on_event_async_response(fetch_event_async_response* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (g_core)
        {
            auto c = account_events_detail::new_account_collection();
            account_events_detail::put_account_text(c, "req_id", _event->get_req_id());
            if (const auto& answer = _event->get_answer(); !answer.empty)
            {
                auto payload = tools::records::make_child(c);
                account_events_detail::put_account_text(payload, "text", answer.text);
                account_events_detail::put_account_text(payload, "url", answer.url);
                payload.set_value_as_bool("show_alert", answer.show_alert);
                tools::records::add_collection(c, "payload", payload);
            }
            // the GUI listens for this spelling
            post_to_gui("async_responce", 0, c);
        }
        _on_complete->callback(0);
    }

    void im::on_event_call_room_info(fetch_event_call_room_info* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (g_core)
        {
            auto c = account_events_detail::new_account_collection();
            _event->get_info().serialize(c);
            post_to_gui("call_room_info", 0, c);
        }
        _on_complete->callback(0);
    }

    void im::on_event_recent_call(fetch_event_recent_call* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        post_friendly_to_gui(friendly_map_->update_persons(_event->get_persons(), friendly_map::source_answer, 0));
        const auto& call = _event->get_call();
        if (call_log_->merge(call) && g_core)
        {
            auto c = account_events_detail::new_account_collection();
            call.serialize(c, auth_params_->timeoffset);
            post_to_gui("call_log/add_call", 0, c);
        }
        _on_complete->callback(0);
    }

    void im::on_event_recent_call_log(fetch_event_recent_call_log* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        post_friendly_to_gui(friendly_map_->update_persons(_event->get_persons(), friendly_map::source_answer, 0));
        call_log_->replace_all(_event->get_log());
        if (g_core)
        {
            auto c = account_events_detail::new_account_collection();
            call_log_->serialize(c, auth_params_->timeoffset);
            post_to_gui("call_log/log", 0, c);
        }
        _on_complete->callback(0);
    }

    void im::on_event_mails_count(fetch_event_mails_count* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (g_core)
        {
            auto c = account_events_detail::new_account_collection();
            c.set_value_as_int("counter", _event->get_counter());
            post_to_gui("mail/update_counter", 0, c);
        }
        _on_complete->callback(0);
    }

    void im::on_event_notification(fetch_event_notification* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (const auto& changes = _event->get_changes(); !changes.empty())
        {
            mailbox_storage_->process(changes,
                                      [weak = weak_self()](coll_helper _coll, mailbox_change::type _kind)
                                      {
                                          const auto self = weak.lock();
                                          if (!self)
                                              return;
                                          if (_kind == mailbox_change::type::status)
                                              self->post_to_gui("mailboxes/status", 0, _coll);
                                          else if (_kind == mailbox_change::type::new_mail)
                                              self->post_to_gui("mailboxes/new", 0, _coll);
                                      });
        }
        else if (_event->is_active_dialogs_sent() && g_core)
        {
            auto c = account_events_detail::new_account_collection();
            c.set_value_as_int("dialogs_count", get_dlg_state_events_count());
            post_to_gui("active_dialogs_sent", 0, c);
        }
        _on_complete->callback(0);
    }

    void im::on_event_mchat(fetch_event_mchat* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (_event->get_sip_code() == account_events_detail::member_add_refused_sip_code && g_core)
        {
            auto c = account_events_detail::new_account_collection();
            account_events_detail::put_account_text(c, "aimid", _event->get_aimid());
            c.set_value_as_int("sip_code", static_cast<int32_t>(_event->get_sip_code()));
            post_to_gui("chats/member/add/failed", 0, c);
        }
        _on_complete->callback(0);
    }

    void im::on_event_suggest_to_notify_user(fetch_event_suggest_to_notify_user* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (g_core)
        {
            const auto& suggest = _event->get_suggest();
            auto c = account_events_detail::new_account_collection();
            c.set_value_as_string("contact", suggest.contact);
            c.set_value_as_string("smsNotifyContext", suggest.sms_notify_context);
            post_to_gui("suggest_to_notify_user", 0, c);
        }
        _on_complete->callback(0);
    }

    void im::on_event_mini_apps_settings(fetch_event_mini_apps_setting* _event, std::shared_ptr<auto_callback> _on_complete)
    {
        if (!features::group_policy_enabled())
        {
            qWarning("Received fetch event mini apps settings. But feature disabled - ignore");
            _on_complete->callback(0);
            return;
        }

        qInfo("[GROUP POLICY]: Fetch mini apps settings. INC ID: %s POLICY ID: %s", std::to_string(_event->get_inc_id()).c_str(),
              _event->get_policy_id().c_str());

        const bool update = !mini_apps_settings_->is_loaded() ||
                            (_event->get_policy_id() != mini_apps_settings_->policy_id() &&
                             static_cast<uint64_t>(_event->get_inc_id()) > static_cast<uint64_t>(mini_apps_settings_->inc_id()));
        if (!update)
        {
            qInfo("[GROUP POLICY]: Do not update settings");
            _on_complete->callback(0);
            return;
        }

        qInfo("[GROUP POLICY]: Update group policy on fetch event");
        if (mini_apps_settings_->unserialize_from_text(_event->get_miniapps()) != 0)
        {
            // the completion goes unanswered and reports -1
            qCritical("[GROUP POLICY]: Failed to unserialize mini_apps_setting_ from fetch");
            return;
        }
        post_mini_apps_settings();
        subscribe_mini_apps_settings();
        _on_complete->callback(0);
    }
} // namespace core::wim
