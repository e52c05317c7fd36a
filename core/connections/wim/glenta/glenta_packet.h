#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "core/connections/wim/wim_packet.h"

namespace core::wim::glenta
{
    enum class http_method : int32_t
    {
        post = 0,
        get = 1,
        del = 2,
    };

    // The base of the requests to the identity service: each request picks its HTTP method and
    // content type; HTTP 401 means the refresh token was refused; plain JSON answers are accepted.
    class glenta_packet : public wim_packet
    {
    public:
        explicit glenta_packet(wim_packet_params _params);
        ~glenta_packet() override;

        int32_t execute_request(const std::shared_ptr<http_request_simple>& _request) override;
        void execute_request_async(const std::shared_ptr<http_request_simple>& _request, completion_function _handler) override;
        int32_t parse_response(const std::shared_ptr<tools::binary_stream>& _response) override;
        int32_t on_response_error_code() override;
        int32_t get_min_api_version() const override;

        // The "results" object, or the whole answer when it has no "status" or no "results" object.
        virtual int32_t parse_results(const rapidjson::Value& _results);
        virtual bool is_result_ok() const;
        virtual http_method get_http_method() const = 0;
        virtual std::string_view get_content_type() const;

    protected:
        void setup_request(const std::shared_ptr<http_request_simple>& _request, std::string_view _method) const;
        void set_json_body(const std::shared_ptr<http_request_simple>& _request, rapidjson::Document& _doc,
                           rapidjson::Document::AllocatorType& _allocator);

        // 401 -> 1003, 500..599 -> 39, 200 -> 0, any other status -> 3.
        static int32_t map_glenta_http_status(int32_t _http_code);

    private:
        // the request points at the body until it has been sent
        std::string request_body_;
    };
} // namespace core::wim::glenta
