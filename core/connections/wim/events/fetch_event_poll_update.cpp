#include "fetch_event_poll_update.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_poll_update::fetch_event_poll_update() = default;

    fetch_event_poll_update::~fetch_event_poll_update() = default;

    int32_t fetch_event_poll_update::parse(const rapidjson::Value& _node_event_data)
    {
        poll_.unserialize(_node_event_data);
        return 0;
    }

    void fetch_event_poll_update::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_poll_update(this, std::move(_on_complete));
    }
} // namespace core::wim
