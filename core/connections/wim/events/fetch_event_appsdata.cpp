#include "fetch_event_appsdata.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_appsdata::fetch_event_appsdata() = default;

    fetch_event_appsdata::~fetch_event_appsdata() = default;

    int32_t fetch_event_appsdata::parse(const rapidjson::Value& _node_event_data)
    {
        if (const auto data = tools::records::find(_node_event_data, "appsData"); data && data->IsObject())
        {
            if (const auto store = tools::records::find(*data, "store"); store && store->IsObject())
                store_ = true;
        }
        return 0;
    }

    void fetch_event_appsdata::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_appsdata(this, std::move(_on_complete));
    }
} // namespace core::wim
