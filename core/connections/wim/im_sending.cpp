// The session's sending of chat messages: one request per pending message.
#include "im.h"

#include <QtDebug>

#include "core/archive/not_sent_messages.h"
#include "packets/send_message.h"

namespace core::wim
{
    std::shared_ptr<im::send_message_handler> im::send_pending_message_async(const archive::not_sent_message_sptr& _pending,
                                                                             const std::string& _request_id)
    {
        auto handler = std::make_shared<send_message_handler>();
        const auto& message = *_pending->get_message();
        const auto request_id = _request_id.empty() ? message.get_internal_id() : _request_id;
        qInfo("for contact: %s; reqId: %s; is_scheduled: %d", _pending->get_contact().c_str(), request_id.c_str(),
              int(message.is_scheduled()));

        const auto& sticker = message.get_sticker();
        const auto kind = sticker ? wim::send_message::sticker_kind : 0;
        auto packet = std::make_shared<wim::send_message>(
            build_packet_params(), message.get_scheduled_meta(), -1, kind, request_id, _pending->get_contact(),
            sticker ? sticker->id : message.get_text(), message.get_format().value_or(core::data::format()), message.get_quotes(),
            message.get_mentions(), message.get_description(), message.get_description_format().value_or(core::data::format()),
            message.get_url(), message.get_shared_contact(), message.get_geo(), message.get_poll(), message.get_task(), std::nullopt,
            std::nullopt);

        post_packet(packet)->on_result = [packet, handler, request_id](int32_t _result)
        {
            if (_result == wim::send_message::error_far_in_future)
                qInfo("msg with reqId=%s failed: far in future", request_id.c_str());
            else if (_result == wim::send_message::error_limit_reached)
                qInfo("msg with reqId=%s failed: limit reached", request_id.c_str());
            else if (_result == wpie_success && packet->is_sent_as_regular())
                qInfo("msg with reqId=%s sent as regular", request_id.c_str());
            if (handler->on_result)
                handler->on_result(_result, packet);
        };
        return handler;
    }
} // namespace core::wim
