#pragma once

#include <memory>

#include "core/connections/wim/call_room_info.h"
#include "fetch_event.h"

namespace core::wim
{
    // "callRoomInfo": state of a call room.
    class fetch_event_call_room_info : public fetch_event
    {
    public:
        fetch_event_call_room_info();
        ~fetch_event_call_room_info() override;

        // The record reader's result as a number: 1 when the room id and member count were read, else 0.
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const call_room_info& get_info() const { return info_; }

    private:
        call_room_info info_;
    };
} // namespace core::wim
