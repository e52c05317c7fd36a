#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "core/archive/persons.h"
#include "core/configuration/url_config.h"
#include "wim_packet.h"

namespace core::wim
{
    // The base of the requests to the JSON API: a POST of one JSON object to the service URL
    // followed by the method name; the answer holds "status" and, on success, "results".
    class kestrum_packet : public wim_packet
    {
    public:
        explicit kestrum_packet(wim_packet_params _params);
        ~kestrum_packet() override;

        int32_t execute_request(const std::shared_ptr<http_request_simple>& _request) override;
        void execute_request_async(const std::shared_ptr<http_request_simple>& _request, completion_function _handler) override;
        int32_t parse_response(const std::shared_ptr<tools::binary_stream>& _response) override;
        bool is_status_ok() const override;
        int32_t on_response_error_code() override;
        bool is_post() const override;

        // The "results" object of a successful answer.
        virtual int32_t parse_results(const rapidjson::Value& _results);
        // A successful answer without a "results" object.
        virtual int32_t on_empty_results();

        int32_t get_request_number() const { return request_number_; }

        // "-" and the service clock in whole seconds follow the request number in "reqId".
        std::string make_request_id() const;

        // Lowers the API version _version written in the URL to the client's effective one.
        static std::string replace_api_version_in_url(std::string_view _url, int32_t _version);
        // Raises the URL's version to _version while the effective one is lower: the first "v" and
        // the effective version become "v" and _version; otherwise the URL is returned unchanged.
        static std::string override_api_version(std::string_view _url, int32_t _version);

        // The minimum version of the first API generation. The effective version is computed first,
        // so the send queue compares against a settled value.
        static int32_t first_api_version();

    protected:
        // Adds "aimsid" (unless _without_aimsid) and "reqId" to the document's root object and makes
        // it the body of the request to the URL of _url_type followed by _method.
        void setup_json_request(rapidjson::Document& _doc, rapidjson::Document::AllocatorType& _allocator,
                                const std::shared_ptr<http_request_simple>& _request, std::string_view _method, bool _without_aimsid,
                                urls::url_type _url_type = urls::url_type::rapi);
        // "params" into the document's root, then the body as above for get_method(), with
        // "aimsid" masked in the logs: the shape of most requests.
        void setup_params_request(rapidjson::Document& _doc, rapidjson::Value _params,
                                  const std::shared_ptr<http_request_simple>& _request);
        void setup_request(rapidjson::Document& _doc, rapidjson::Document::AllocatorType& _allocator,
                           const std::shared_ptr<http_request_simple>& _request, std::string_view _method, bool _without_aimsid,
                           urls::url_type _url_type = urls::url_type::rapi)
        {
            setup_json_request(_doc, _allocator, _request, _method, _without_aimsid, _url_type);
        }

        // 200 -> 0, 500..599 -> 39, any other status -> 3.
        static int32_t map_json_http_status(int32_t _http_code);

    private:
        const int32_t request_number_;
        // the request points at the body until it has been sent
        std::string request_body_;
    };

    // Tests only: the request counter starts again at 1, the client and service API versions become
    // _client_version and _server_version (the effective one follows from them) and the URL table is
    // rebuilt, so several versions can be tried in one process.
    void reset_request_state_for_tests(int32_t _client_version, int32_t _server_version);

    // The "persons" list of an answer; an element without "sn" or "friendly" is skipped and the
    // first entry of an id stays.
    archive::persons_map parse_persons(const rapidjson::Value& _answer);
    // A boolean or numeric "official" decides alone; otherwise an "official" among the "honours".
    bool is_official_person(const rapidjson::Value& _person);
} // namespace core::wim
