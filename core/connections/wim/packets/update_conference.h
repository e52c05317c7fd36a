#pragma once

#include <string>
#include <string_view>

#include "core/connections/wim/conference_params.h"
#include "core/connections/wim/kestrum_packet.h"

namespace core::wim::v2
{
    // Replaces the settings of a conference ("conference/update", API 103 or later).
    class update_conference : public kestrum_packet
    {
    public:
        update_conference(wim_packet_params _params, std::string_view _conference_id, const conference_params& _settings);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "conference/update"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        const std::string& get_conference_id() const { return conference_id_; }

    private:
        std::string conference_id_;
        conference_params settings_;
    };
} // namespace core::wim::v2
