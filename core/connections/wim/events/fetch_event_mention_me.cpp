#include "fetch_event_mention_me.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_mention_me::fetch_event_mention_me() : persons_(std::make_shared<archive::persons_map::element_type>()) {}

    fetch_event_mention_me::~fetch_event_mention_me() = default;

    void fetch_event_mention_me::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_mention_me(this, std::move(_on_complete));
    }
} // namespace core::wim
