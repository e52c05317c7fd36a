#pragma once

#include <memory>
#include <string>

#include "fetch_event.h"

namespace core::wim
{
    // "hiddenChat": a chat was hidden up to a message.
    class fetch_event_hidden_chat : public fetch_event
    {
    public:
        fetch_event_hidden_chat();
        ~fetch_event_hidden_chat() override;

        // 15, with nothing set, unless "aimId" is a string and "lastMsgId" a 64-bit integer.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const std::string& get_aimid() const { return aimid_; }
        int64_t get_last_msgid() const { return last_msgid_; }

    private:
        std::string aimid_;
        int64_t last_msgid_ = 0;
    };
} // namespace core::wim
