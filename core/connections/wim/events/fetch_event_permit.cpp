#include "fetch_event_permit.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_permit::fetch_event_permit() : permit_info_(std::make_unique<permit_info>()) {}

    fetch_event_permit::~fetch_event_permit() = default;

    int32_t fetch_event_permit::parse(const rapidjson::Value& _node_event_data)
    {
        return permit_info_->parse_response(_node_event_data);
    }

    void fetch_event_permit::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_permit(this, std::move(_on_complete));
    }
} // namespace core::wim
