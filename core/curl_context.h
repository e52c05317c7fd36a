#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "curl_base_handler.h"
#include "proxy_settings.h"

namespace core
{
    namespace tools
    {
        class binary_stream;
        class file_output_stream;
        class stream;
    } // namespace tools

    // The state of one HTTP transfer: built by the request for every send, then used on one engine thread.
    class curl_context : public std::enable_shared_from_this<curl_context>
    {
    public:
        using stop_function = std::function<bool()>;
        using progress_function = std::function<void(int64_t _total, int64_t _received, int32_t _percent)>;
        using replace_log_function = std::function<void(tools::binary_stream&)>;
        // Multipart file parts by field name: (file name, bytes); one name may occur several times.
        using form_buffers = std::multimap<std::string, std::pair<std::u16string, tools::binary_stream>>;

        // Both logs together never grow beyond this.
        static constexpr uint64_t max_log_size = 10'485'760;
        static constexpr std::string_view log_truncated_marker = "\n*** max log data size has been reached; truncated; ***\n";
        // Traffic is reported to the usage statistics once per period.
        static constexpr int64_t traffic_report_period_ms = 180'000;
        static constexpr int32_t used_traffic_event = 53000;

        curl_context(std::shared_ptr<tools::stream> _output, stop_function _stop, progress_function _progress, bool _keep_alive);
        ~curl_context();

        curl_context(const curl_context&) = delete;
        curl_context& operator=(const curl_context&) = delete;

        bool init(int64_t _connect_timeout_ms, int64_t _timeout_ms, proxy_settings _proxy, std::string _user_agent);

        void set_url(std::string_view _url);
        void set_normalized_url(std::string _normalized_url);
        void set_custom_header(std::string_view _header);
        void set_custom_headers(const std::vector<std::string>& _headers);
        // Without _copy the caller keeps the bytes alive until the transfer has ended.
        void set_post_data(const char* _data, int64_t _size, bool _copy);
        void set_post_data(const std::string& _data);
        void set_post_form_parameters(const std::map<std::string, std::string>& _parameters);
        void set_post_form_buffers(const form_buffers& _buffers);
        void set_post_form();
        void set_post();
        void set_delete();
        void set_modified_time(int64_t _seconds);
        void set_range(int64_t _from, int64_t _to);
        void set_need_log(bool _need_log);
        void set_write_data_log(bool _write_data_log);
        void set_replace_log_function(replace_log_function _function);
        void set_priority(int32_t _priority);
        void set_id(int64_t _id);
        void set_compression_method(int32_t _method);
        void set_gzip_only(bool _gzip_only);
        void set_https_only(bool _https_only);
        void set_fresh_connection(bool _fresh_connection);

        int32_t get_priority() const { return priority_; }
        int64_t get_id() const { return id_; }
        const std::string& get_normalized_url() const { return normalized_url_; }
        int32_t get_response_code() const { return response_code_; }
        double get_total_time() const { return total_time_; }
        const std::shared_ptr<tools::binary_stream>& get_response_headers() const { return response_headers_; }
        bool is_resolve_failed() const { return resolve_failure_seen_; }
        bool is_stopped() const;
        // Whether the transfer belongs on the non-blocking engine.
        bool is_use_multi() const;

        // Runs the transfer through the curl handler and waits for it.
        curl_easy::completion_code execute();
        // The same without waiting; _handler is called on the engine's thread.
        void execute_async(curl_completion_function _handler);

        // Engine hooks.
        bool init_handler(CURL* _handle);
        CURLcode execute_easy(CURL* _handle);
        CURLMcode add_to_multi(CURLM* _multi, CURL* _handle);
        void load_info(CURL* _handle);
        void write_log(CURLcode _result);
        // A transfer whose body could not be stored (a file output that failed) is no success.
        CURLcode check_output(CURLcode _result);

        bool is_need_log() const;
        // Appends to the verbose or the main log within the size cap, watching for failed name resolution.
        void log_data(const char* _data, int64_t _size, bool _verbose);
        void log_text(std::string_view _text, bool _verbose);
        void write_log_message(std::string_view _result_text, std::chrono::steady_clock::time_point _start);

        const tools::binary_stream& get_log() const { return *log_; }
        const tools::binary_stream& get_verbose_log() const { return *verbose_log_; }

        // Reports the traffic counted so far when more than a period has passed since the last report.
        static void report_traffic();
        static void report_traffic(std::chrono::steady_clock::time_point _now);
        // Bytes counted and not yet reported: (download, upload).
        static std::pair<uint32_t, uint32_t> pending_traffic();

    private:
        static size_t write_callback(char* _data, size_t _size, size_t _count, void* _context);
        static size_t header_callback(char* _data, size_t _size, size_t _count, void* _context);
        static int progress_callback(void* _context, curl_off_t _download_total, curl_off_t _download_now, curl_off_t _upload_total,
                                     curl_off_t _upload_now);
        static int debug_callback(CURL* _handle, curl_infotype _type, char* _data, size_t _size, void* _context);

        void compress_post_data(const char* _data, int64_t _size, bool _copy);
        void decompress_response();
        void log_body_sent(const char* _data, size_t _size, std::string_view _failure_text);
        void count_traffic(CURL* _handle);

        stop_function stop_function_;
        progress_function progress_function_;
        replace_log_function replace_log_function_;
        std::shared_ptr<tools::stream> output_;
        tools::file_output_stream* file_output_ = nullptr;
        std::shared_ptr<tools::binary_stream> response_headers_;
        std::shared_ptr<tools::binary_stream> log_;
        std::shared_ptr<tools::binary_stream> verbose_log_;
        int32_t last_percent_ = 0;
        std::string url_;
        std::string normalized_url_;
        std::string user_agent_;
        int64_t connect_timeout_ms_ = 0;
        int64_t timeout_ms_ = 0;
        proxy_settings proxy_;
        int32_t priority_ = 100;
        bool need_log_ = true;
        bool write_data_log_ = true;
        bool keep_alive_ = false;
        bool is_post_ = false;
        bool is_delete_ = false;
        bool is_post_form_ = false;
        curl_slist* header_list_ = nullptr;
        curl_slist* resolve_list_ = nullptr;
        curl_mime* form_ = nullptr;
        int32_t response_code_ = 0;
        double total_time_ = 0;
        int64_t range_from_ = -1;
        int64_t range_to_ = -1;
        std::map<std::string, std::string> post_form_parameters_;
        form_buffers post_form_buffers_;
        const char* post_data_ = nullptr;
        int64_t post_data_size_ = 0;
        std::unique_ptr<char[]> post_data_copy_;
        int64_t modified_time_ = -1;
        int64_t id_ = -1;
        bool log_truncated_ = false;
        std::array<char, CURL_ERROR_SIZE> error_buffer_{};
        int32_t compression_method_ = 0;
        std::chrono::steady_clock::time_point start_time_;
        std::string request_dictionary_;
        std::string response_dictionary_;
        bool gzip_only_ = false;
        bool https_only_ = false;
        bool resolve_failure_seen_ = false;
        bool fresh_connection_ = false;
    };
} // namespace core
