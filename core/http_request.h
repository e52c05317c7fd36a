#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "curl_base_handler.h"

namespace core
{
    class curl_context;
    namespace tools
    {
        class binary_stream;
        class stream;
    } // namespace tools

    enum class request_method : int32_t
    {
        post = 0,
        get = 1,
        del = 2,
    };

    // One HTTP request of the core. Fill it, send it (blocking or with a completion handler), read the answer.
    // It knows no protocol: URL, parameters and headers arrive ready-made.
    class http_request_simple
    {
    public:
        using stop_function = std::function<bool()>;
        using progress_function = std::function<void(int64_t _total, int64_t _received, int32_t _percent)>;
        using replace_log_function = std::function<void(tools::binary_stream&)>;
        using completion_function = std::function<void(curl_easy::completion_code)>;

        // GET requests whose URL is longer than this many bytes are refused unless the remote configuration says otherwise.
        static constexpr uint32_t default_max_get_url_length = 3500;

        http_request_simple(std::string _user_agent, int32_t _priority, stop_function _stop = {}, progress_function _progress = {});
        virtual ~http_request_simple();

        http_request_simple(const http_request_simple&) = delete;
        http_request_simple& operator=(const http_request_simple&) = delete;

        // Non-ASCII bytes are percent-encoded; everything else is kept as given.
        void set_url(std::string_view _url);
        void set_normalized_url(std::string_view _normalized_url);
        void set_custom_header(std::string _header);
        void set_etag(std::string_view _etag);
        void set_keep_alive();
        void set_connect_timeout(int64_t _milliseconds);
        // The stall limit: the transfer fails once less than a byte per second moved for this long.
        void set_timeout(int64_t _milliseconds);
        void set_if_modified_since(int64_t _seconds);
        void set_need_log(bool _need_log);
        void set_write_data_log(bool _write_data_log);
        void set_replace_log_function(replace_log_function _function);
        // The body goes into this stream (downloads pass a file stream).
        void set_output_stream(std::shared_ptr<tools::stream> _stream);
        // Without _copy the bytes must stay valid until the send has returned or completed.
        void set_post_data(const char* _data, int32_t _size, bool _copy);
        void set_post_form(bool _multipart);
        void push_post_parameter(std::string _name, std::string _value);
        void push_post_form_parameter(std::string _name, std::string _value);
        // Reads the whole file; a missing or empty file adds nothing.
        void push_post_form_file(std::u16string_view _name, std::u16string_view _file_path);
        void push_post_form_filedata(std::string_view _name, tools::binary_stream _data);
        void set_range(int64_t _from, int64_t _to);
        void set_id(int64_t _id);
        void set_gzip(bool _gzip_only);
        // Refuses any scheme but https, for the URL and for every redirect.
        void set_https_only(bool _https_only);
        void set_fresh_connection(bool _fresh_connection);
        void set_compression_auto();

        const std::string& get_url() const { return url_; }
        const replace_log_function& get_replace_log_function() const { return replace_log_function_; }
        bool is_compressed() const { return compression_method_ != 0; }
        // The answer body, while it goes into a memory stream (null for a file stream).
        std::shared_ptr<tools::binary_stream> get_response() const;
        const std::shared_ptr<tools::stream>& get_output_stream() const { return output_; }
        const std::shared_ptr<tools::binary_stream>& get_header() const { return header_; }
        int32_t get_response_code() const { return response_code_; }

        curl_easy::completion_code get();
        curl_easy::completion_code get(double& _request_time);
        curl_easy::completion_code post();
        curl_easy::completion_code del();
        // The handler is called once, on a transfer thread; the request must live until then.
        void get_async(completion_function _handler);
        void post_async(completion_function _handler);
        void del_async(completion_function _handler);

        curl_easy::completion_code send_request(const request_method& _method, double& _request_time);
        void send_request_async(const request_method& _method, completion_function _handler);

        // The name under which the transfer is logged.
        std::string get_log_name() const;
        // The url-encoded POST body made of the post parameters.
        std::string get_post_body() const;

    private:
        // What a blocking and an asynchronous send set alike on a fresh context.
        void configure_context(curl_context& _context, const request_method& _method) const;
        bool is_url_too_long(const request_method& _method, const char* _function);

        stop_function stop_function_;
        progress_function progress_function_;
        replace_log_function replace_log_function_;
        std::map<std::string, std::string> post_parameters_;
        std::map<std::string, std::string> post_form_parameters_;
        std::multimap<std::string, std::pair<std::u16string, tools::binary_stream>> post_form_files_;
        std::string url_;
        std::string normalized_url_;
        std::vector<std::string> custom_headers_;
        int32_t response_code_ = 0;
        std::shared_ptr<tools::stream> output_;
        std::shared_ptr<tools::binary_stream> header_;
        bool is_time_condition_ = false;
        int64_t last_modified_time_ = 0;
        int64_t connect_timeout_ms_ = 0;
        int64_t timeout_ms_ = 0;
        int64_t range_from_ = -1;
        int64_t range_to_ = -1;
        bool post_form_ = false;
        bool need_log_ = true;
        bool write_data_log_ = true;
        bool keep_alive_ = false;
        int32_t priority_ = 0;
        std::string user_agent_;
        const char* post_data_ = nullptr;
        int32_t post_data_size_ = 0;
        bool copy_post_data_ = false;
        int64_t id_ = -1;
        bool gzip_only_ = false;
        bool https_only_ = false;
        bool fresh_connection_ = false;
        int32_t compression_method_ = 0;
    };

    // The value of the first header line of that name (case-insensitive), "Name: value" up to CR LF;
    // empty when the stream is null or empty, or when the first occurrence is not such a line.
    std::string get_header_value(const std::shared_ptr<tools::binary_stream>& _headers, std::string_view _name);
} // namespace core
