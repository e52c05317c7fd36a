#pragma once

#include <memory>
#include <string>

#include "core/connections/wim/cl_presence.h"
#include "fetch_event.h"

namespace core::wim
{
    // "presence": a contact's presence changed.
    class fetch_event_presence : public fetch_event
    {
    public:
        fetch_event_presence();
        ~fetch_event_presence() override;

        // 15 when the value is no object or has no string "aimId".
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const std::string& get_aimid() const { return aimid_; }
        const std::shared_ptr<cl_presence>& get_presence() const { return presence_; }

    private:
        std::string aimid_;
        // never null
        std::shared_ptr<cl_presence> presence_;
    };
} // namespace core::wim
