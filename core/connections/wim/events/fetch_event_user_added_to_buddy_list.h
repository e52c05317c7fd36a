#pragma once

#include <memory>
#include <string>

#include "fetch_event.h"

namespace core::wim
{
    // "userAddedToBuddyList": someone asks to add the user to their contact list.
    class fetch_event_user_added_to_buddy_list : public fetch_event
    {
    public:
        fetch_event_user_added_to_buddy_list();
        ~fetch_event_user_added_to_buddy_list() override;

        // -1 when "requester" or "displayAIMid" is missing, no string or empty.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const std::string& get_requester() const { return requester_; }
        const std::string& get_display_aimid() const { return display_aimid_; }

    private:
        std::string requester_;
        std::string display_aimid_;
    };
} // namespace core::wim
