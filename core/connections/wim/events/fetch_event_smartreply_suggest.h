#pragma once

#include <memory>

#include "core/smartreply/smartreply_suggest.h"
#include "fetch_event.h"

namespace core::wim
{
    // "suggest": smart-reply suggestions for a message.
    class fetch_event_smartreply_suggest : public fetch_event
    {
    public:
        fetch_event_smartreply_suggest();
        ~fetch_event_smartreply_suggest() override;

        // Always 0.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const std::shared_ptr<smartreply::suggest_vec>& get_suggests() const { return suggests_; }

    private:
        // never null
        std::shared_ptr<smartreply::suggest_vec> suggests_;
    };
} // namespace core::wim
