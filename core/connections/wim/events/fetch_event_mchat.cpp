#include "fetch_event_mchat.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_mchat::fetch_event_mchat() = default;

    fetch_event_mchat::~fetch_event_mchat() = default;

    int32_t fetch_event_mchat::parse(const rapidjson::Value& _node_event_data)
    {
        constexpr int32_t mchat_result = 5;
        const auto mchats = tools::records::find(_node_event_data, "mchats");
        if (!mchats || !mchats->IsArray())
            return mchat_result;
        for (const auto& element : mchats->GetArray())
        {
            if (tools::records::read_int64(element, "sip_code", sip_code_))
                break;
        }
        return mchat_result;
    }

    void fetch_event_mchat::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_mchat(this, std::move(_on_complete));
    }
} // namespace core::wim
