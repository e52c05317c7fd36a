#pragma once

#include <memory>

#include "core/connections/wim/chat_heads.h"
#include "fetch_event.h"
#include "core/connections/wim/persons_packet.h"

namespace core::wim
{
    // "chatHeadsUpdate": who has read up to which message of a chat, with their persons.
    class fetch_event_chat_heads : public fetch_event, public persons_packet
    {
    public:
        fetch_event_chat_heads();
        ~fetch_event_chat_heads() override;

        // 15 without a string "sn".
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
        const archive::persons_map& get_persons() const override { return heads_->persons; }

        const std::shared_ptr<chat_heads>& get_heads() const { return heads_; }

    private:
        // never null
        std::shared_ptr<chat_heads> heads_;
    };
} // namespace core::wim
