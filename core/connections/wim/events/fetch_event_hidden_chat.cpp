#include "fetch_event_hidden_chat.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_hidden_chat::fetch_event_hidden_chat() = default;

    fetch_event_hidden_chat::~fetch_event_hidden_chat() = default;

    int32_t fetch_event_hidden_chat::parse(const rapidjson::Value& _node_event_data)
    {
        using namespace tools::records;
        std::string aimid;
        int64_t last_msgid = 0;
        if (!read_string(_node_event_data, "aimId", aimid) || !read_int64(_node_event_data, "lastMsgId", last_msgid))
            return 15;
        aimid_ = std::move(aimid);
        last_msgid_ = last_msgid;
        return 0;
    }

    void fetch_event_hidden_chat::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_hidden_chat(this, std::move(_on_complete));
    }
} // namespace core::wim
