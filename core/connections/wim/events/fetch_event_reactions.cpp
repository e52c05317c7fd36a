#include "fetch_event_reactions.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_reactions::fetch_event_reactions() = default;

    fetch_event_reactions::~fetch_event_reactions() = default;

    int32_t fetch_event_reactions::parse(const rapidjson::Value& _node_event_data)
    {
        return reactions_.unserialize(_node_event_data) ? 1 : 0;
    }

    void fetch_event_reactions::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_reactions(this, std::move(_on_complete));
    }
} // namespace core::wim
