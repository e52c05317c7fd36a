#include "fetch_event_gallery_notify.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_gallery_notify::fetch_event_gallery_notify(std::string _my_aimid) : my_aimid_(std::move(_my_aimid)), gallery_(my_aimid_) {}

    fetch_event_gallery_notify::~fetch_event_gallery_notify() = default;

    int32_t fetch_event_gallery_notify::parse(const rapidjson::Value& _node_event_data)
    {
        if (!_node_event_data.IsObject() || !tools::records::read_string(_node_event_data, "sn", aimid_))
            return 1;
        return gallery_.unserialize(_node_event_data, false);
    }

    void fetch_event_gallery_notify::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_gallery_notify(this, std::move(_on_complete));
    }
} // namespace core::wim
