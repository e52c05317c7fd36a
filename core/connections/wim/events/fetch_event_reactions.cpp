#include "fetch_event_reactions.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_reactions::fetch_event_reactions() = default;

    fetch_event_reactions::~fetch_event_reactions() = default;

    void fetch_event_reactions::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_reactions(this, std::move(_on_complete));
    }
} // namespace core::wim
