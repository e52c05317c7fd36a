// Arbitrary JSON as the "eventData" of every event type: no reader may crash or read outside the
// document, whatever shape the value has.
#include <cstdint>
#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "core/connections/wim/chat_heads.h"
#include "core/connections/wim/events/fetch_event_antivirus.h"
#include "core/connections/wim/events/fetch_event_appsdata.h"
#include "core/connections/wim/events/fetch_event_archived_chats.h"
#include "core/connections/wim/events/fetch_event_async_response.h"
#include "core/connections/wim/events/fetch_event_buddy_list.h"
#include "core/connections/wim/events/fetch_event_call_room_info.h"
#include "core/connections/wim/events/fetch_event_chat_heads.h"
#include "core/connections/wim/events/fetch_event_cloud_file_status.h"
#include "core/connections/wim/events/fetch_event_diff.h"
#include "core/connections/wim/events/fetch_event_dlg_state.h"
#include "core/connections/wim/events/fetch_event_draft.h"
#include "core/connections/wim/events/fetch_event_folders.h"
#include "core/connections/wim/events/fetch_event_gallery_notify.h"
#include "core/connections/wim/events/fetch_event_hidden_chat.h"
#include "core/connections/wim/events/fetch_event_imstate.h"
#include "core/connections/wim/events/fetch_event_mails_count.h"
#include "core/connections/wim/events/fetch_event_mchat.h"
#include "core/connections/wim/events/fetch_event_mention_me.h"
#include "core/connections/wim/events/fetch_event_mini_apps_setting.h"
#include "core/connections/wim/events/fetch_event_my_info.h"
#include "core/connections/wim/events/fetch_event_notification.h"
#include "core/connections/wim/events/fetch_event_permit.h"
#include "core/connections/wim/events/fetch_event_poll_update.h"
#include "core/connections/wim/events/fetch_event_presence.h"
#include "core/connections/wim/events/fetch_event_reactions.h"
#include "core/connections/wim/events/fetch_event_recent_call.h"
#include "core/connections/wim/events/fetch_event_recent_call_log.h"
#include "core/connections/wim/events/fetch_event_scheduled_update.h"
#include "core/connections/wim/events/fetch_event_smartreply_suggest.h"
#include "core/connections/wim/events/fetch_event_status.h"
#include "core/connections/wim/events/fetch_event_suggest_to_notify_user.h"
#include "core/connections/wim/events/fetch_event_task.h"
#include "core/connections/wim/events/fetch_event_tasks_count.h"
#include "core/connections/wim/events/fetch_event_thread_update.h"
#include "core/connections/wim/events/fetch_event_trust_status.h"
#include "core/connections/wim/events/fetch_event_typing.h"
#include "core/connections/wim/events/fetch_event_unread_threads_count.h"
#include "core/connections/wim/events/fetch_event_user_added_to_buddy_list.h"
#include "core/connections/wim/events/fetch_event_user_state.h"
#include "core/connections/wim/events/webrtc_event.h"
#include "core/connections/wim/voip_rating_popup_config.h"
#include "core/stickers/suggests.h"

namespace
{
    template <class Event, class... Args> std::shared_ptr<Event> feed(const rapidjson::Value& _data, Args&&... _args)
    {
        auto e = std::make_shared<Event>(std::forward<Args>(_args)...);
        e->parse(_data);
        return e;
    }

    void feed_all(const rapidjson::Value& _data)
    {
        using namespace core::wim;
        feed<fetch_event_buddy_list>(_data);
        feed<fetch_event_presence>(_data);
        feed<fetch_event_dlg_state>(_data);
        feed<fetch_event_scheduled_update>(_data);
        feed<fetch_event_hidden_chat>(_data);
        feed<fetch_event_diff>(_data);
        feed<fetch_event_my_info>(_data);
        feed<fetch_event_user_added_to_buddy_list>(_data);
        feed<fetch_event_typing>(_data);
        feed<fetch_event_permit>(_data);
        feed<fetch_event_imstate>(_data);
        feed<fetch_event_notification>(_data);
        feed<fetch_event_appsdata>(_data);
        feed<fetch_event_mention_me>(_data);
        feed<fetch_event_gallery_notify>(_data, std::string("me"));
        feed<fetch_event_mchat>(_data);
        feed<fetch_event_smartreply_suggest>(_data);
        feed<fetch_event_poll_update>(_data);
        feed<fetch_event_async_response>(_data);
        feed<fetch_event_recent_call_log>(_data);
        feed<fetch_event_recent_call>(_data);
        feed<fetch_event_reactions>(_data);
        feed<fetch_event_status>(_data);
        feed<fetch_event_call_room_info>(_data);
        feed<fetch_event_suggest_to_notify_user>(_data);
        feed<fetch_event_thread_update>(_data);
        feed<fetch_event_unread_threads_count>(_data);
        feed<fetch_event_draft>(_data);
        feed<fetch_event_task>(_data);
        feed<fetch_event_trust_status>(_data);
        feed<fetch_event_antivirus>(_data);
        feed<fetch_event_cloud_file_status>(_data);
        feed<fetch_event_mails_count>(_data);
        feed<fetch_event_tasks_count>(_data);
        feed<fetch_event_user_state>(_data);
        feed<fetch_event_archived_chats>(_data);
        feed<fetch_event_folders>(_data);
        feed<fetch_event_mini_apps_setting>(_data);
        feed<webrtc_event>(_data, std::string());

        // a record read from one event merged into another must keep its invariants
        const auto heads = feed<fetch_event_chat_heads>(_data);
        chat_heads merged;
        merged.merge(*heads->get_heads());
        merged.merge(*heads->get_heads());
        for (const auto& [id, list] : merged.positions)
        {
            if (list.empty())
                __builtin_trap();
        }

        voip_rating_popup_config rating;
        rating.unserialize(_data);
        core::stickers::suggests suggests;
        suggests.unserialize(_data);
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const std::string text(reinterpret_cast<const char*>(_data), _size);
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    if (doc.HasParseError())
        return 0;

    feed_all(doc);
    // events are usually objects: also try every member value as the event data
    if (doc.IsObject())
    {
        for (const auto& member : doc.GetObject())
            feed_all(member.value);
    }
    return 0;
}
