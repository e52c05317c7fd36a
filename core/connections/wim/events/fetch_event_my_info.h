#pragma once

#include <memory>

#include "core/connections/wim/my_info.h"
#include "fetch_event.h"

namespace core::wim
{
    // "myInfo": the own account's data.
    class fetch_event_my_info : public fetch_event
    {
    public:
        fetch_event_my_info();
        ~fetch_event_my_info() override;

        // The record reader's result: -1 without "aimId".
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const std::shared_ptr<my_info>& get_info() const { return info_; }

    private:
        // never null
        std::shared_ptr<my_info> info_;
    };
} // namespace core::wim
