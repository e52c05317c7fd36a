#include "fetch_event_trust_status.h"

#include "core/features.h"
#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_trust_status::fetch_event_trust_status() : trusted_(!features::restricted_files_enabled()) {}

    fetch_event_trust_status::~fetch_event_trust_status() = default;

    int32_t fetch_event_trust_status::parse(const rapidjson::Value& _node_event_data)
    {
        const auto trusted = tools::records::find(_node_event_data, "trusted");
        if (!trusted)
            return 15;
        const auto flag = tools::records::as_flag(*trusted);
        if (!flag)
            return 15;
        trusted_ = *flag;
        return 0;
    }

    void fetch_event_trust_status::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_trust_status(this, std::move(_on_complete));
    }
} // namespace core::wim
