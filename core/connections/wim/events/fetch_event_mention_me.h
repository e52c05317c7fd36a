#pragma once

#include <memory>
#include <string>

#include "core/archive/history_message.h"
#include "fetch_event.h"
#include "core/connections/wim/persons_packet.h"

namespace core::wim
{
    // "mentionMeMessage": a message that mentions the user, with its persons.
    class fetch_event_mention_me : public fetch_event, public persons_packet
    {
    public:
        fetch_event_mention_me();
        ~fetch_event_mention_me() override;

        // 15 when "sn" or "message" is missing or of the wrong kind, or the message reader fails
        // (the partly read message stays).
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
        const archive::persons_map& get_persons() const override { return persons_; }

        const std::string& get_aimid() const { return aimid_; }
        const archive::history_message_sptr& get_message() const { return message_; }

    private:
        std::string aimid_;
        // never null
        archive::history_message_sptr message_;
        archive::persons_map persons_;
    };
} // namespace core::wim
