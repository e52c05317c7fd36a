#pragma once

#include <string>
#include <string_view>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // The description of one mini app: where it is loaded from, its name, kind and configuration
    // ("miniapp/get").
    class get_miniapp : public kestrum_packet
    {
    public:
        get_miniapp(wim_packet_params _params, std::string_view _miniapp_id);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        // 5 when there is neither a web address nor the kind "native".
        int32_t parse_results(const rapidjson::Value& _results) override;
        // 40001 -> 45, 40401 -> 41.
        int32_t on_response_error_code() override;
        std::string_view get_method() const override { return "miniapp/get"; }
        int32_t get_min_api_version() const override { return 86; }

        const std::string& get_id() const { return miniapp_id_; }
        const std::string& get_url() const { return url_; }
        const std::string& get_name() const { return name_; }
        const std::string& get_description() const { return description_; }
        const std::string& get_type() const { return type_; }
        // The answer's "config" as compact JSON text.
        const std::string& get_config() const { return config_; }

    private:
        std::string miniapp_id_;
        std::string url_;
        std::string name_;
        std::string description_;
        std::string type_;
        std::string config_;
    };
} // namespace core::wim
