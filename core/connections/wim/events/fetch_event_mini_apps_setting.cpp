#include "fetch_event_mini_apps_setting.h"

#include <QtDebug>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_mini_apps_setting::fetch_event_mini_apps_setting() = default;

    fetch_event_mini_apps_setting::~fetch_event_mini_apps_setting() = default;

    int32_t fetch_event_mini_apps_setting::parse(const rapidjson::Value& _node_event_data)
    {
        using namespace tools::records;
        const auto data = find(_node_event_data, "data");
        if (!data)
        {
            qCritical("[GROUP POLICY] Failed Parse Fetch: failed to find \"data\" field");
            return 15;
        }
        // a signed 64-bit increment: policies above 2^31 must apply; a negative one is malformed
        const auto inc_id = find(*data, "inc_id");
        if (!inc_id || !inc_id->IsInt64() || inc_id->GetInt64() < 0)
        {
            qCritical("[GROUP POLICY] Failed Parse Fetch: failed to parse \"inc_id\" field");
            return 15;
        }
        inc_id_ = inc_id->GetInt64();
        if (!read_string(*data, "policy_id", policy_id_))
        {
            qCritical("[GROUP POLICY] Failed Parse Fetch: failed to parse \"policy_id\" field");
            return 15;
        }
        if (!find(*data, "miniapps"))
        {
            qCritical("[GROUP POLICY] Failed Parse Fetch: failed to find \"miniapps\" field");
            return 15;
        }
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        data->Accept(writer);
        miniapps_.assign(buffer.GetString(), buffer.GetSize());
        return 0;
    }

    void fetch_event_mini_apps_setting::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_mini_apps_settings(this, std::move(_on_complete));
    }
} // namespace core::wim
