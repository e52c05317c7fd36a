#pragma once

#include <string>

#include "core/archive/poll.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Casts the user's vote for one answer of a poll ("poll/vote").
    class vote_in_poll : public kestrum_packet
    {
    public:
        vote_in_poll(wim_packet_params _params, const std::string& _poll_id, const std::string& _answer_id);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "poll/vote"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        // Names the poll and the answer asked for, whatever the answer said.
        const archive::poll_data& get_result() const { return result_; }

    private:
        std::string poll_id_;
        std::string answer_id_;
        archive::poll_data result_;
    };
} // namespace core::wim
