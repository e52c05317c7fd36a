#pragma once

#include <memory>
#include <string>

#include "core/connections/wim/user_status.h"
#include "fetch_event.h"

namespace core::wim
{
    // "status": a contact's chosen status changed.
    class fetch_event_status : public fetch_event
    {
    public:
        fetch_event_status();
        ~fetch_event_status() override;

        // 0 when "sn" is a non-empty string and the status was read; else 15.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const user_status& get_status() const { return status_; }
        const std::string& get_aimid() const { return aimid_; }

    private:
        user_status status_;
        std::string aimid_;
    };
} // namespace core::wim
