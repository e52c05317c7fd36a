#pragma once

#include <memory>
#include <string>

#include "core/connections/wim/packets/lastseen.h"
#include "fetch_event.h"

namespace core::wim
{
    // "userState": a contact's presence word or last-seen time changed.
    class fetch_event_user_state : public fetch_event
    {
    public:
        fetch_event_user_state();
        ~fetch_event_user_state() override;

        // 15 when the value is no object or has no non-empty string "sn".
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const lastseen& get_state() const { return state_; }
        const std::string& get_aimid() const { return aimid_; }

    private:
        lastseen state_;
        std::string aimid_;
    };
} // namespace core::wim
