#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/connections/wim/kestrum_packet.h"

namespace core::wim
{
    // Uploads one address-book entry, a name with its phone numbers ("contacts/sync").
    class sync_ab : public kestrum_packet
    {
    public:
        sync_ab(wim_packet_params _params, const std::string& _name, const std::vector<std::string>& _phones);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t execute_request(const std::shared_ptr<http_request_simple>& _request) override;
        void execute_request_async(const std::shared_ptr<http_request_simple>& _request, completion_function _handler) override;
        std::string_view get_method() const override { return "contacts/sync"; }
        int32_t get_min_api_version() const override { return 71; }

        // Every HTTP status but 200 is a plain HTTP failure here, server errors included.
        static int32_t map_sync_http_status(int32_t _http_code);

    private:
        std::string name_;
        std::vector<std::string> phones_;
    };
} // namespace core::wim
