#include "fetch_event_handlers.h"

#include "core/auto_callback.h"

namespace core::wim
{
    void fetch_event_handlers::on_event_buddy_list(fetch_event_buddy_list*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_presence(fetch_event_presence*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_dlg_state(fetch_event_dlg_state*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_scheduled_update(fetch_event_scheduled_update*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_hidden_chat(fetch_event_hidden_chat*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_diff(fetch_event_diff*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_my_info(fetch_event_my_info*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_user_added_to_buddy_list(fetch_event_user_added_to_buddy_list*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_typing(fetch_event_typing*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_permit(fetch_event_permit*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_imstate(fetch_event_imstate*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_notification(fetch_event_notification*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_appsdata(fetch_event_appsdata*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_mention_me(fetch_event_mention_me*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_chat_heads(fetch_event_chat_heads*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_gallery_notify(fetch_event_gallery_notify*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_mchat(fetch_event_mchat*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_smartreply_suggest(fetch_event_smartreply_suggest*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_poll_update(fetch_event_poll_update*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_async_response(fetch_event_async_response*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_recent_call_log(fetch_event_recent_call_log*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_recent_call(fetch_event_recent_call*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_reactions(fetch_event_reactions*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_status(fetch_event_status*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_call_room_info(fetch_event_call_room_info*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_suggest_to_notify_user(fetch_event_suggest_to_notify_user*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_thread_update(fetch_event_thread_update*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_unread_threads_count(fetch_event_unread_threads_count*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_draft(fetch_event_draft*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_task(fetch_event_task*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_trust_status(fetch_event_trust_status*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_antivirus(fetch_event_antivirus*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_cloud_file_status(fetch_event_cloud_file_status*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_mails_count(fetch_event_mails_count*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_tasks_count(fetch_event_tasks_count*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_user_state(fetch_event_user_state*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_archived_chats(fetch_event_archived_chats*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_folders(fetch_event_folders*, std::shared_ptr<auto_callback>) {}
    void fetch_event_handlers::on_event_mini_apps_settings(fetch_event_mini_apps_setting*, std::shared_ptr<auto_callback>) {}

    void fetch_event_handlers::on_voip_proto_msg(const std::string&, bool, const char*, size_t, std::shared_ptr<auto_callback>) {}
} // namespace core::wim
