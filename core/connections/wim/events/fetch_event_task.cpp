#include "fetch_event_task.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_task::fetch_event_task() = default;

    fetch_event_task::~fetch_event_task() = default;

    int32_t fetch_event_task::parse(const rapidjson::Value& _node_event_data)
    {
        if (!_node_event_data.IsObject())
            return 15;
        task_.unserialize(_node_event_data);
        return task_.id.empty() ? 15 : 0;
    }

    void fetch_event_task::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_task(this, std::move(_on_complete));
    }
} // namespace core::wim
