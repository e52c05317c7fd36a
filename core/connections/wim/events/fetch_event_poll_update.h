#pragma once

#include <memory>

#include "core/archive/poll.h"
#include "fetch_event.h"

namespace core::wim
{
    // "pollUpdate": a poll's answers or state changed.
    class fetch_event_poll_update : public fetch_event
    {
    public:
        fetch_event_poll_update();
        ~fetch_event_poll_update() override;

        // Always 0.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const archive::poll_data& get_poll() const { return poll_; }

    private:
        archive::poll_data poll_;
    };
} // namespace core::wim
