#pragma once

#include <string>

#include "core/connections/wim/kestrum_packet.h"
#include "core/connections/wim/persons_packet.h"
#include "id_info.h"

namespace core::wim
{
    // Resolves an id such as a nick or a link into a user or a chat ("getIdInfo").
    class get_id_info : public kestrum_packet, public persons_packet
    {
    public:
        get_id_info(wim_packet_params _params, std::string _id);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override { return "getIdInfo"; }
        int32_t get_min_api_version() const override { return first_api_version(); }

        // One entry when something was found.
        const archive::persons_map& get_persons() const override { return persons_; }
        const id_info& get_info() const { return info_; }

    private:
        std::string id_;
        id_info info_;
        archive::persons_map persons_;
    };
} // namespace core::wim
