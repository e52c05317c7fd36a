#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "core/async_task.h"
#include "core/curl_base_handler.h"
#include "wim_packet_params.h"

namespace core
{
    class http_request_simple;
    namespace tools
    {
        class binary_stream;
    }
} // namespace core

namespace core::wim
{
    // Result codes of service requests; 0 is success. Requests may add codes of their own.
    enum wim_packet_error : int32_t
    {
        wpie_success = 0,
        wpie_network_error = 2,
        wpie_http_error = 3,
        wpie_empty_response = 4,
        wpie_invalid_response = 5,
        wpie_json_parse_error = 15,
        wpie_rate_limited = 17,
        wpie_request_rejected = 20,
        wpie_bad_request = 31,
        wpie_server_error = 39,
        wpie_not_found = 41,
        wpie_resolve_error = 44,
        wpie_forbidden = 45,
        wpie_client_error = 50,
        wpie_api_version_mismatch = 51,
        wpie_http_client_error = 400,
        wpie_service_error = 500,
        wpie_invalid_session = 1000,
        wpie_invalid_access_token = 1002,
        wpie_invalid_refresh_token = 1003,
        wpie_request_throttled = 9003,
    };

    // 2 and 44: the send thread repeats such a request once.
    bool is_network_error(int32_t _code);
    // 2, 39, 44, 500 and 2000: the session may park such a request and send it again later.
    bool is_temporary_error(int32_t _code);

    // The client API version requests are checked against before they are sent: the effective
    // version of the configuration, never below 71.
    int32_t effective_api_version();
    // Replaces that version with another source (tests); an empty function restores it.
    void set_effective_api_version_source(std::function<int32_t()> _source);

    // The base of every request to the main API: built from the session's parameters, run once per
    // execute on a send thread worker, its answer envelope reduced to one result code.
    class wim_packet : public async_task, public std::enable_shared_from_this<wim_packet>
    {
    public:
        using completion_function = std::function<void(int32_t)>;

        explicit wim_packet(wim_packet_params _params);
        ~wim_packet() override;

        wim_packet(const wim_packet&) = delete;
        wim_packet& operator=(const wim_packet&) = delete;

        // The whole run: build, send, then read_answer.
        int32_t execute() override;
        // The body after a transfer with HTTP 200: the access-token check, then parse_response. An
        // exception inside ends with 5 and is logged with the method name, never with the body.
        int32_t read_answer(const std::shared_ptr<tools::binary_stream>& _response);

        virtual int32_t init_request(const std::shared_ptr<http_request_simple>& _request);
        virtual int32_t execute_request(const std::shared_ptr<http_request_simple>& _request);
        // The completion runs on a transport thread, and only while this request still exists.
        virtual void execute_request_async(const std::shared_ptr<http_request_simple>& _request, completion_function _handler);
        virtual int32_t parse_response(const std::shared_ptr<tools::binary_stream>& _response);
        virtual int32_t read_response_data(const rapidjson::Value& _data);
        virtual void read_error_data(const rapidjson::Value& _data);
        virtual bool is_status_ok() const;
        virtual int32_t on_missing_data();
        virtual int32_t on_response_error_code();
        // Only asked for HTTP statuses 401..499.
        virtual int32_t on_http_client_error();
        virtual bool is_valid() const;
        virtual bool is_low_priority() const;
        virtual bool aux_flag_a() const;
        virtual bool aux_flag_b() const;
        virtual std::string_view get_method() const = 0;
        virtual int32_t get_min_api_version() const = 0;
        // Smaller is more urgent.
        virtual int32_t get_priority() const;
        virtual bool is_post() const;
        virtual std::shared_ptr<tools::binary_stream> get_attachment() const;
        virtual bool resend_after_temporary_error() const;

        const wim_packet_params& get_params() const { return params_; }
        // A fresh UUID without braces, from the parameters' source when they have one.
        std::string make_uuid() const;
        // Seconds since 1970 on the local clock, from the parameters' source when they have one.
        int64_t now_seconds() const;
        void set_params(wim_packet_params _params);
        int32_t get_repeat_count() const { return repeat_count_; }
        bool is_stopped() const;
        bool is_api_version_supported() const;

        int32_t get_status_code() const { return status_code_; }
        int32_t get_status_detail_code() const { return status_detail_code_; }
        const std::string& get_status_text() const { return status_text_; }
        int32_t get_http_code() const { return http_code_; }
        // Seconds the last transfer took, as the HTTP layer measured it.
        double get_request_time() const { return request_time_; }
        const std::string& get_url() const { return url_; }
        const std::string& get_response_text() const { return response_text_; }
        const std::string& get_header_text() const { return header_text_; }

        // The entity tag of the last response's headers, lower case; empty when there is none.
        std::string extract_etag() const;

        // None for a transport success, 44 for a failed name resolution, 2 for any other failure.
        static std::optional<int32_t> make_send_error(curl_easy::completion_code _code);
        // 200 -> 0; 401..499 -> on_http_client_error; 500..599 -> 39; anything else -> 3.
        int32_t map_http_status(int32_t _http_code);

    protected:
        void set_response_text(const char* _data, size_t _length);
        // Keeps the body as the response text and reads it into _doc; false when it is no JSON text.
        bool parse_response_json(const std::shared_ptr<tools::binary_stream>& _response, rapidjson::Document& _doc);
        // The status code under _name: an unsigned number that fits the result type, else none.
        static std::optional<int32_t> read_status_code(const rapidjson::Value& _object, const char* _name);
        void set_status_code(int32_t _code) { status_code_ = _code; }
        // For requests that run their own transfer in place of execute_request.
        void set_url(std::string _url) { url_ = std::move(_url); }
        void set_http_code(int32_t _code) { http_code_ = _code; }

        // A POST in place of the usual transfer, keeping the URL and HTTP status: the transport's error,
        // or none when an answer came.
        std::optional<int32_t> post_request(http_request_simple& _request);

        // What a request makes of the HTTP answer to its asynchronous send.
        using answer_reader = std::function<int32_t(wim_packet& _self, const http_request_simple& _request)>;
        // The completion of an asynchronous send of _request: it runs only while this request still
        // exists and hands _handler the transport's error, or what _read makes of the answer.
        curl_completion_function make_async_completion(std::shared_ptr<http_request_simple> _request, answer_reader _read,
                                                       completion_function _handler);

    private:
        // True (and status 40107 kept) when the body says the access token is no longer valid.
        bool is_access_token_invalid(const std::shared_ptr<tools::binary_stream>& _response);
        void store_http_result(const http_request_simple& _request);

        std::string response_text_;
        std::string header_text_;
        int32_t status_code_ = -1;
        int32_t status_detail_code_ = -1;
        std::string status_text_;
        std::string url_;
        int32_t http_code_ = -1;
        double request_time_ = 0;
        int32_t repeat_count_ = 0;
        wim_packet_params params_;
    };
} // namespace core::wim
