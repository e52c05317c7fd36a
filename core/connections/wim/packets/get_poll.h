#pragma once

#include <string>

#include "core/archive/poll.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // The state of one poll, subscribing to its updates ("poll/get").
    class get_poll : public kestrum_packet
    {
    public:
        get_poll(wim_packet_params _params, const std::string& _poll_id);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "poll/get"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        // Names the poll asked for, whatever the answer said.
        const archive::poll_data& get_result() const { return result_; }

    private:
        std::string poll_id_;
        archive::poll_data result_;
    };

    // The poll of a "poll/get" or "poll/vote" answer.
    void read_poll_answer(const rapidjson::Value& _results, archive::poll_data& _poll);
} // namespace core::wim
