#pragma once

#include <memory>

#include "core/connections/wim/caches/permit_info.h"
#include "fetch_event.h"

namespace core::wim
{
    // "permitDeny": the lists of ignored and blocked contacts.
    class fetch_event_permit : public fetch_event
    {
    public:
        fetch_event_permit();
        ~fetch_event_permit() override;

        // The list reader's result: 5 when neither "ignores" nor "blocks" is an array.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const permit_info& get_permit_info() const { return *permit_info_; }

    private:
        std::unique_ptr<permit_info> permit_info_;
    };
} // namespace core::wim
