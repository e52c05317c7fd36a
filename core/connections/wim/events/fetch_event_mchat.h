#pragma once

#include <memory>
#include <string>

#include "fetch_event.h"

namespace core::wim
{
    // "mchat": a group-chat operation failed.
    class fetch_event_mchat : public fetch_event
    {
    public:
        fetch_event_mchat();
        ~fetch_event_mchat() override;

        // Always 5. The first element of "mchats" with a 64-bit "sip_code" gives the code.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const std::string& get_aimid() const { return aimid_; }
        int64_t get_sip_code() const { return sip_code_; }

    private:
        // no key of the event fills it
        std::string aimid_;
        int64_t sip_code_ = 0;
    };
} // namespace core::wim
