#pragma once

#include <memory>
#include <string>

#include "core/archive/dlg_state.h"
#include "core/archive/history_message.h"
#include "core/connections/wim/persons_packet.h"
#include "fetch_event.h"

namespace core::wim
{
    // "histDlgState": what changed in one chat: dialog state, new messages and their persons.
    class fetch_event_dlg_state : public fetch_event, public persons_packet
    {
    public:
        fetch_event_dlg_state();
        ~fetch_event_dlg_state() override;

        // 0, or 15 when "sn" or "lastMsgId" is missing or a message list is malformed; what was read
        // before the failure stays in the event.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
        const archive::persons_map& get_persons() const override { return persons_; }

        const std::string& get_aimid() const { return aimid_; }
        const archive::dlg_state& get_dlg_state() const { return state_; }
        // Never null.
        const std::shared_ptr<archive::history_block>& get_messages() const { return tail_messages_; }
        const std::shared_ptr<archive::history_block>& get_intro_messages() const { return intro_messages_; }

    private:
        std::string aimid_;
        archive::dlg_state state_;
        std::shared_ptr<archive::history_block> tail_messages_;
        std::shared_ptr<archive::history_block> intro_messages_;
        archive::persons_map persons_;
    };
} // namespace core::wim
