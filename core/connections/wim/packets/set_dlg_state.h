#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // The read marks of one chat as the service takes them.
    struct set_dlg_state_params
    {
        // Kinds of messages a read mark does not cover, sent as "exclude".
        enum exclude_flags : uint64_t
        {
            exclude_call = 1 << 0,
            exclude_text = 1 << 1,
            exclude_mention = 1 << 2,
            exclude_ptt_listen = 1 << 3,
        };

        std::string aimid;
        // sent only when greater than 0
        int64_t last_delivered = -1;
        int64_t last_read = -1;
        uint64_t exclude = 0;
        std::optional<bool> stranger;
    };

    // Tells the service how far the user has read or received a chat ("setDlgState").
    class set_dlg_state : public kestrum_packet
    {
    public:
        set_dlg_state(wim_packet_params _params, set_dlg_state_params _state);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        bool is_valid() const override { return true; }
        std::string_view get_method() const override { return "setDlgState"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 2; }

        const set_dlg_state_params& get_state() const { return state_; }

    private:
        set_dlg_state_params state_;
    };
} // namespace core::wim
