#pragma once

#include <string>
#include <vector>

#include "glenta_packet.h"

namespace core
{
    class coll_helper;
}

namespace core::wim::glenta
{
    // One identity provider as the service describes it.
    struct provider_data
    {
        bool available = false;
        std::string type;
        std::string created_at;
        std::string icon_url;

        // Any element: members of the wrong kind are skipped. Returns 0.
        int32_t unserialize(const rapidjson::Value& _node);
        void serialize(coll_helper _coll) const;
    };

    // The providers: those offered for a login before there is a session ("provider/list"),
    // or those of the signed-in user with their state ("provider/status").
    class provider_info : public glenta_packet
    {
    public:
        explicit provider_info(wim_packet_params _params);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override;
        http_method get_http_method() const override;
        bool resend_after_temporary_error() const override;

        const std::vector<provider_data>& get_providers() const { return providers_; }

    private:
        bool status_mode_ = false;
        std::vector<provider_data> providers_;
    };
} // namespace core::wim::glenta
