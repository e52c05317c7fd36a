#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    // Downloads the avatar of a contact or chat in one server size ("avatarGet"); with a
    // modified-since time it asks only for a newer image.
    class request_avatar : public wim_packet
    {
    public:
        request_avatar(wim_packet_params _params, std::string _contact, std::string _size_name, int64_t _modified_since);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t execute_request(const std::shared_ptr<http_request_simple>& _request) override;
        // The body is the image: kept as it came.
        int32_t parse_response(const std::shared_ptr<tools::binary_stream>& _response) override;
        std::string_view get_method() const override { return "avatarGet"; }
        int32_t get_min_api_version() const override { return 71; }
        int32_t get_priority() const override { return 35; }

        const std::shared_ptr<tools::binary_stream>& get_data() const { return data_; }

    private:
        std::string contact_;
        std::string size_name_;
        int64_t modified_since_ = 0;
        std::shared_ptr<tools::binary_stream> data_;
    };
} // namespace core::wim
