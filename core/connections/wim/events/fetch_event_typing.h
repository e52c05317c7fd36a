#pragma once

#include <memory>
#include <string>

#include "fetch_event.h"

namespace core::wim
{
    // "typing": someone started or stopped typing in a chat.
    class fetch_event_typing : public fetch_event
    {
    public:
        fetch_event_typing();
        ~fetch_event_typing() override;

        // -1 without a string "aimId".
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        bool is_typing() const { return is_typing_; }
        const std::string& get_aimid() const { return aimid_; }
        // Who types in a group chat.
        const std::string& get_chatter_aimid() const { return chatter_aimid_; }
        const std::string& get_chatter_name() const { return chatter_name_; }

    private:
        bool is_typing_ = false;
        std::string aimid_;
        std::string chatter_aimid_;
        std::string chatter_name_;
    };
} // namespace core::wim
