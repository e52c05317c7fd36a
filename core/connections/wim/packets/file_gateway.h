#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/connections/wim/wim_packet.h"

namespace core::wim
{
    // One range of a file as the range request sends it; data points into the uploader's buffer.
    struct send_file_params
    {
        int64_t offset = 0;
        int64_t size = 0;
        int64_t file_size = 0;
        int64_t session_id = 0;
        std::string file_name;
        const char* data = nullptr;
    };

    namespace file_gateway
    {
        // The refusal of the upload session for a file too large (HTTP 413).
        constexpr int32_t wpie_file_too_large = 35;

        // key=value pairs in key order, joined by "&".
        std::string join_query(const std::map<std::string, std::string>& _params);

        // The answers of both requests: {"status":{"code":N},"result":{...}}. The code goes to
        // _status; with code 200 the two named strings of "result" are required.
        int32_t parse_answer(std::string_view _body, int32_t& _status, const char* _first_name, std::string& _first,
                             const char* _second_name, std::string& _second);

        // The Content-Disposition value for a file name that may hold anything: control characters
        // dropped, quote and backslash escaped, and the exact name as RFC 5987 text.
        std::string content_disposition(std::string_view _file_name);
    } // namespace file_gateway

    // Opens an upload session on the file gateway and learns where the ranges go.
    class get_gateway : public wim_packet
    {
    public:
        get_gateway(wim_packet_params _params, std::string _file_name, int64_t _file_size, std::optional<int64_t> _duration,
                    std::optional<int32_t> _content_type, std::optional<std::string> _language);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_response(const std::shared_ptr<tools::binary_stream>& _response) override;
        int32_t on_http_client_error() override;
        std::string_view get_method() const override { return "filesCreateUploadSession"; }
        int32_t get_min_api_version() const override { return 71; }

        const std::string& get_host() const { return host_; }
        const std::string& get_url() const { return url_; }

    private:
        std::string file_name_;
        int64_t file_size_ = 0;
        std::string host_;
        std::string url_;
        std::optional<int64_t> duration_;
        std::optional<int32_t> content_type_;
        std::optional<std::string> language_;
    };

    // Sends one range of the file to the upload session.
    class send_file : public wim_packet
    {
    public:
        send_file(wim_packet_params _params, const send_file_params& _range, std::string _host, std::string _url);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t execute_request(const std::shared_ptr<http_request_simple>& _request) override;
        int32_t parse_response(const std::shared_ptr<tools::binary_stream>& _response) override;
        std::string_view get_method() const override { return "filesUploadRange"; }
        int32_t get_min_api_version() const override { return 71; }
        bool is_post() const override { return true; }

        const std::string& get_static_url() const { return static_url_; }
        const std::string& get_file_id() const { return file_id_; }

    private:
        std::string host_;
        std::string url_;
        const send_file_params& range_;
        std::string static_url_;
        std::string file_id_;
    };
} // namespace core::wim
