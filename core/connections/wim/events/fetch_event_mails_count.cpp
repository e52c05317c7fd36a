#include "fetch_event_mails_count.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_mails_count::fetch_event_mails_count() = default;

    fetch_event_mails_count::~fetch_event_mails_count() = default;

    int32_t fetch_event_mails_count::parse(const rapidjson::Value& _node_event_data)
    {
        tools::records::read_int(_node_event_data, "counter", counter_);
        return 0;
    }

    void fetch_event_mails_count::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_mails_count(this, std::move(_on_complete));
    }
} // namespace core::wim
