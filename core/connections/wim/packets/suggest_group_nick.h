#pragma once

#include <string>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // A free public name proposed for a group chat ("suggestPublicGroupStamp" or "suggestPrivateGroupStamp").
    class suggest_group_nick : public kestrum_packet
    {
    public:
        suggest_group_nick(wim_packet_params _params, std::string _chat_id, bool _public);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return public_ ? "suggestPublicGroupStamp" : "suggestPrivateGroupStamp"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        // Empty until an answer gave one.
        const std::string& get_stamp() const { return stamp_; }

    private:
        std::string chat_id_;
        bool public_;
        std::string stamp_;
    };
} // namespace core::wim
