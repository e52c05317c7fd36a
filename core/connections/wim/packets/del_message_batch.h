#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Deletes messages of one chat, for the user alone or for everybody ("delMsgBatch").
    class del_message_batch : public kestrum_packet
    {
    public:
        del_message_batch(wim_packet_params _params, std::vector<int64_t> _message_ids, const std::string& _contact, bool _shared,
                          bool _silent);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "delMsgBatch"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 2; }

        const std::vector<int64_t>& get_message_ids() const { return message_ids_; }
        const std::string& get_contact() const { return contact_; }
        bool is_shared() const { return shared_; }

    private:
        std::vector<int64_t> message_ids_;
        std::string contact_;
        bool shared_;
        bool silent_;
    };
} // namespace core::wim
