#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/connections/wim/kestrum_packet.h"
#include "core/smartreply/smartreply_suggest.h"

namespace core::wim
{
    // Reply suggestions (stickers or texts) for one message of a contact ("getSmartReply").
    class get_smartreplies : public kestrum_packet
    {
    public:
        get_smartreplies(wim_packet_params _params, std::string _contact, int64_t _msg_id, std::vector<int32_t> _types);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "getSmartReply"; }
        int32_t get_min_api_version() const override { return 71; }

        const std::string& get_contact() const { return contact_; }
        int64_t get_msg_id() const { return msg_id_; }
        // The requested types in their order, each with the answer's suggestions in theirs.
        const smartreply::suggest_vec& get_suggests() const { return suggests_; }

    private:
        std::string contact_;
        int64_t msg_id_;
        std::vector<int32_t> types_;
        smartreply::suggest_vec suggests_;
    };
} // namespace core::wim
