// The session's history requests to the service: windows, batches, deletions and hidden chats.
#include "im.h"

#include "core/archive/delete_message.h"
#include "core/features.h"
#include "packets/del_history.h"
#include "packets/del_message_batch.h"
#include "packets/hide_chat.h"

namespace core::wim
{
    std::vector<std::shared_ptr<async_task_handlers>> im::delete_messages_on_server(const std::string& _contact,
                                                                                    const std::vector<archive::delete_message>& _messages)
    {
        // for me, then for everybody; each group in queue order
        std::vector<int64_t> ids[2];
        for (const auto& message : _messages)
            ids[message.is_for_all() ? 1 : 0].push_back(message.message_id);

        std::vector<std::shared_ptr<async_task_handlers>> handlers;
        for (const bool shared : {false, true})
        {
            auto& group = ids[shared ? 1 : 0];
            if (group.empty())
                continue;
            auto packet = std::make_shared<del_message_batch>(build_packet_params(), std::move(group), _contact, shared,
                                                              features::silent_message_delete());
            handlers.push_back(post_packet(packet));
        }
        return handlers;
    }

    std::shared_ptr<async_task_handlers> im::delete_history_on_server(const std::string& _contact, int64_t _up_to_id)
    {
        return post_packet(std::make_shared<del_history>(build_packet_params(), _up_to_id, _contact));
    }

    std::shared_ptr<async_task_handlers> im::hide_chat_on_server(const std::string& _contact, int64_t _last_msg_id)
    {
        return post_packet(std::make_shared<hide_chat>(build_packet_params(), _contact, _last_msg_id));
    }
} // namespace core::wim
