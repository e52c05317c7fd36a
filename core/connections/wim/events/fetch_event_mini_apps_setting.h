#pragma once

#include <memory>
#include <string>

#include "fetch_event.h"

namespace core::wim
{
    // "miniAppsSettings": the organisation's group policy for mini apps.
    class fetch_event_mini_apps_setting : public fetch_event
    {
    public:
        fetch_event_mini_apps_setting();
        ~fetch_event_mini_apps_setting() override;

        // 15, with one critical log line, when "data" or its "inc_id", "policy_id" or "miniapps" is
        // missing or mistyped; the values read before stay.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const std::string& get_miniapps() const { return miniapps_; }
        const std::string& get_policy_id() const { return policy_id_; }
        int64_t get_inc_id() const { return inc_id_; }

    private:
        // the whole "data" object as compact JSON text
        std::string miniapps_;
        std::string policy_id_;
        int64_t inc_id_ = 0;
    };
} // namespace core::wim
