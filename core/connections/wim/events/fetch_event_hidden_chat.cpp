#include "fetch_event_hidden_chat.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_hidden_chat::fetch_event_hidden_chat() = default;

    fetch_event_hidden_chat::~fetch_event_hidden_chat() = default;

    void fetch_event_hidden_chat::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_hidden_chat(this, std::move(_on_complete));
    }
} // namespace core::wim
