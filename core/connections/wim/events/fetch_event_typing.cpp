#include "fetch_event_typing.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_typing::fetch_event_typing() = default;

    fetch_event_typing::~fetch_event_typing() = default;

    int32_t fetch_event_typing::parse(const rapidjson::Value& _node_event_data)
    {
        using namespace tools::records;
        std::string status;
        if (read_string(_node_event_data, "typingStatus", status))
            is_typing_ = status == "typing";
        if (!read_string(_node_event_data, "aimId", aimid_))
            return -1;
        if (const auto attrs = find(_node_event_data, "MChat_Attrs"); attrs && attrs->IsObject())
        {
            read_string(*attrs, "sender", chatter_aimid_);
            if (const auto options = find(*attrs, "options"); options && options->IsObject())
                read_string(*options, "senderName", chatter_name_);
        }
        return 0;
    }

    void fetch_event_typing::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_typing(this, std::move(_on_complete));
    }
} // namespace core::wim
