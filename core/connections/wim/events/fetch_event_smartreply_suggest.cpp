#include "fetch_event_smartreply_suggest.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_smartreply_suggest::fetch_event_smartreply_suggest() = default;

    fetch_event_smartreply_suggest::~fetch_event_smartreply_suggest() = default;

    void fetch_event_smartreply_suggest::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_smartreply_suggest(this, std::move(_on_complete));
    }
} // namespace core::wim
