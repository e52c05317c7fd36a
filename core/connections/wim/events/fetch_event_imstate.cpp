#include "fetch_event_imstate.h"

#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_imstate::fetch_event_imstate() = default;

    fetch_event_imstate::~fetch_event_imstate() = default;

    int32_t fetch_event_imstate::parse(const rapidjson::Value& _node_event_data)
    {
        using namespace tools::records;
        const auto states = find(_node_event_data, "imStates");
        if (!states || !states->IsArray())
            return 15;

        states_.reserve(states->Size());
        for (const auto& element : states->GetArray())
        {
            imstate record;
            std::string state;
            if (!read_string(element, "sendReqId", record.send_req_id) || !read_string(element, "msgId", record.msg_id) ||
                !read_string(element, "state", state))
                continue;
            if (state == "failed")
                record.state = imstate_sent_state::failed;
            else if (state == "sent")
                record.state = imstate_sent_state::sent;
            else if (state == "delivered")
                record.state = imstate_sent_state::delivered;
            read_int64(element, "histMsgId", record.hist_msg_id);
            read_int64(element, "beforeHistMsgId", record.before_hist_msg_id);
            read_int(element, "errorCode", record.error_code);
            states_.push_back(std::move(record));
        }
        return 0;
    }

    void fetch_event_imstate::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_imstate(this, std::move(_on_complete));
    }
} // namespace core::wim
