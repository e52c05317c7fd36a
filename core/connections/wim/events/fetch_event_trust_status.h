#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "trustStatus": the own account's trust mark.
    class fetch_event_trust_status : public fetch_event
    {
    public:
        fetch_event_trust_status();
        ~fetch_event_trust_status() override;

        // 15 when the value is no object or "trusted" is neither a bool nor an integer.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        bool is_trusted() const { return trusted_; }

    private:
        bool trusted_;
    };
} // namespace core::wim
