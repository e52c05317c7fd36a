#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fetch_event.h"

namespace core::wim
{
    enum class imstate_sent_state : int32_t
    {
        unknown = 0,
        failed = 1,
        sent = 2,
        delivered = 3,
    };

    // Ties a send request of ours to the message's id and place in the history.
    struct imstate
    {
        std::string send_req_id;
        std::string msg_id;
        int64_t hist_msg_id = -1;
        int64_t before_hist_msg_id = -1;
        imstate_sent_state state = imstate_sent_state::unknown;
        int32_t error_code = 200;
    };

    // "imState": the service accepted, delivered or refused messages this client sent.
    class fetch_event_imstate : public fetch_event
    {
    public:
        fetch_event_imstate();
        ~fetch_event_imstate() override;

        // 15 when "imStates" is missing or no array; elements without "sendReqId", "msgId" or a
        // string "state" are dropped.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const std::vector<imstate>& get_states() const { return states_; }

    private:
        std::vector<imstate> states_;
    };
} // namespace core::wim
