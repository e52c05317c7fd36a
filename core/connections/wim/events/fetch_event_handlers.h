#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace core
{
    class auto_callback;
} // namespace core

namespace core::wim
{
    class fetch_event_buddy_list;
    class fetch_event_presence;
    class fetch_event_dlg_state;
    class fetch_event_scheduled_update;
    class fetch_event_hidden_chat;
    class fetch_event_diff;
    class fetch_event_my_info;
    class fetch_event_user_added_to_buddy_list;
    class fetch_event_typing;
    class fetch_event_permit;
    class fetch_event_imstate;
    class fetch_event_notification;
    class fetch_event_appsdata;
    class fetch_event_mention_me;
    class fetch_event_chat_heads;
    class fetch_event_gallery_notify;
    class fetch_event_mchat;
    class fetch_event_smartreply_suggest;
    class fetch_event_poll_update;
    class fetch_event_async_response;
    class fetch_event_recent_call_log;
    class fetch_event_recent_call;
    class fetch_event_reactions;
    class fetch_event_status;
    class fetch_event_call_room_info;
    class fetch_event_suggest_to_notify_user;
    class fetch_event_thread_update;
    class fetch_event_unread_threads_count;
    class fetch_event_draft;
    class fetch_event_task;
    class fetch_event_trust_status;
    class fetch_event_antivirus;
    class fetch_event_cloud_file_status;
    class fetch_event_mails_count;
    class fetch_event_tasks_count;
    class fetch_event_user_state;
    class fetch_event_archived_chats;
    class fetch_event_folders;
    class fetch_event_mini_apps_setting;

    // What the event stream hands its events to: the protocol session implements it. Each event calls
    // exactly one of these with itself (valid during the call) and the callback that continues the
    // chain. A handler completes by calling the callback, or by releasing it (the chain then goes on
    // with -1); one that works elsewhere keeps the callback until that work is done. Handlers run on
    // the core thread and complete there. Those not overridden complete at once by releasing it.
    class fetch_event_handlers
    {
    public:
        virtual ~fetch_event_handlers() = default;

        virtual void on_event_buddy_list(fetch_event_buddy_list* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_presence(fetch_event_presence* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_dlg_state(fetch_event_dlg_state* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_scheduled_update(fetch_event_scheduled_update* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_hidden_chat(fetch_event_hidden_chat* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_diff(fetch_event_diff* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_my_info(fetch_event_my_info* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_user_added_to_buddy_list(fetch_event_user_added_to_buddy_list* _event,
                                                       std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_typing(fetch_event_typing* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_permit(fetch_event_permit* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_imstate(fetch_event_imstate* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_notification(fetch_event_notification* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_appsdata(fetch_event_appsdata* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_mention_me(fetch_event_mention_me* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_chat_heads(fetch_event_chat_heads* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_gallery_notify(fetch_event_gallery_notify* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_mchat(fetch_event_mchat* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_smartreply_suggest(fetch_event_smartreply_suggest* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_poll_update(fetch_event_poll_update* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_async_response(fetch_event_async_response* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_recent_call_log(fetch_event_recent_call_log* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_recent_call(fetch_event_recent_call* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_reactions(fetch_event_reactions* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_status(fetch_event_status* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_call_room_info(fetch_event_call_room_info* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_suggest_to_notify_user(fetch_event_suggest_to_notify_user* _event,
                                                     std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_thread_update(fetch_event_thread_update* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_unread_threads_count(fetch_event_unread_threads_count* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_draft(fetch_event_draft* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_task(fetch_event_task* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_trust_status(fetch_event_trust_status* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_antivirus(fetch_event_antivirus* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_cloud_file_status(fetch_event_cloud_file_status* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_mails_count(fetch_event_mails_count* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_tasks_count(fetch_event_tasks_count* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_user_state(fetch_event_user_state* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_archived_chats(fetch_event_archived_chats* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_folders(fetch_event_folders* _event, std::shared_ptr<auto_callback> _on_complete);
        virtual void on_event_mini_apps_settings(fetch_event_mini_apps_setting* _event, std::shared_ptr<auto_callback> _on_complete);

        // Call-protocol data for the call manager; an empty account means the own contact id.
        virtual void on_voip_proto_msg(const std::string& _account, bool _flag, const char* _data, size_t _size,
                                       std::shared_ptr<auto_callback> _on_complete);
    };
} // namespace core::wim
