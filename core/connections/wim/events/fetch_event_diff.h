#pragma once

#include <memory>

#include "fetch_event.h"
#include "core/connections/wim/persons_packet.h"

namespace core::wim
{
    // "diff": changes of the contact list, with their persons.
    class fetch_event_diff : public fetch_event, public persons_packet
    {
    public:
        fetch_event_diff();
        ~fetch_event_diff() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
        const archive::persons_map& get_persons() const override { return persons_; }

    private:
        archive::persons_map persons_;
    };
} // namespace core::wim
