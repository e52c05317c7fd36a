#pragma once

#include <string>

#include "glenta_packet.h"

namespace core::wim::glenta
{
    // The common part of the token exchanges: a form POST to the token endpoint, a plain JSON answer.
    class auth_token_packet : public glenta_packet
    {
    public:
        explicit auth_token_packet(wim_packet_params _params);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_results(const rapidjson::Value& _results) override;
        std::string_view get_method() const override;
        http_method get_http_method() const override;
        std::string_view get_content_type() const override;

        const std::string& get_token_type() const { return token_type_; }

    protected:
        // Sets one form field; every value is percent-encoded so that "+", "&" or "=" survive.
        static void push_parameter(http_request_simple& _request, std::string _name, std::string_view _value);
        // The API device id, sent as the client credentials.
        static std::string api_device_id();
        // The string member _name of _results into _target; false when it is missing or not a string.
        static bool read_string(const rapidjson::Value& _results, const char* _name, std::string& _target);

    private:
        std::string token_type_;
    };
} // namespace core::wim::glenta
