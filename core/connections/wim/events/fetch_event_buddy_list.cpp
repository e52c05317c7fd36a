#include "fetch_event_buddy_list.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_buddy_list::fetch_event_buddy_list() = default;

    fetch_event_buddy_list::~fetch_event_buddy_list() = default;

    int32_t fetch_event_buddy_list::parse(const rapidjson::Value& _node_event_data)
    {
        cl_ = std::make_shared<contactlist>();
        return cl_->unserialize(_node_event_data);
    }

    void fetch_event_buddy_list::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_buddy_list(this, std::move(_on_complete));
    }
} // namespace core::wim
