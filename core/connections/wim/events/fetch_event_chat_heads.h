#pragma once

#include <memory>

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

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
        const archive::persons_map& get_persons() const override { return persons_; }

    private:
        archive::persons_map persons_;
    };
} // namespace core::wim
