#include "webrtc_event.h"

#include <utility>

#include "fetch_event_handlers.h"

namespace core::wim
{
    webrtc_event::webrtc_event(std::string _answer) : data_(std::move(_answer)) {}

    webrtc_event::~webrtc_event() = default;

    void webrtc_event::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        // empty account: the session's own
        _im->on_voip_proto_msg(std::string(), false, data_.data(), data_.size(), std::move(_on_complete));
    }
} // namespace core::wim
