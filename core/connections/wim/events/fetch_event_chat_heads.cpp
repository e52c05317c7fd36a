#include "fetch_event_chat_heads.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_chat_heads::fetch_event_chat_heads() : persons_(std::make_shared<archive::persons_map::element_type>()) {}

    fetch_event_chat_heads::~fetch_event_chat_heads() = default;

    void fetch_event_chat_heads::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_chat_heads(this, std::move(_on_complete));
    }
} // namespace core::wim
