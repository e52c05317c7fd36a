#pragma once

#include <memory>

#include "core/archive/reactions.h"
#include "fetch_event.h"

namespace core::wim
{
    // "reactions": the reactions of a message changed.
    class fetch_event_reactions : public fetch_event
    {
    public:
        fetch_event_reactions();
        ~fetch_event_reactions() override;

        // The record reader's own result: 1 when both "msgId" and "chatId" were there, else 0.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const archive::reactions_data& get_reactions() const { return reactions_; }

    private:
        archive::reactions_data reactions_;
    };
} // namespace core::wim
