#include "fetch_event_chat_heads.h"

#include "core/connections/wim/kestrum_packet.h"
#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_chat_heads::fetch_event_chat_heads() : heads_(std::make_shared<chat_heads>()) {}

    fetch_event_chat_heads::~fetch_event_chat_heads() = default;

    int32_t fetch_event_chat_heads::parse(const rapidjson::Value& _node_event_data)
    {
        using namespace tools::records;
        if (!read_string(_node_event_data, "sn", heads_->chat_id))
            return 15;
        if (const auto reset = find(_node_event_data, "resetState"))
            heads_->reset_state = as_flag(*reset).value_or(heads_->reset_state);
        heads_->persons = parse_persons(_node_event_data);
        heads_->read_positions(_node_event_data);
        return 0;
    }

    void fetch_event_chat_heads::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_chat_heads(this, std::move(_on_complete));
    }
} // namespace core::wim
