#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/connections/wim/file_key.h"
#include "core/connections/wim/wim_packet_params.h"
#include "core/log_replace_functor.h"

namespace core::tools
{
    class binary_stream;
    struct filesharing_id;
} // namespace core::tools

// What every loader operation, download or upload, ends with.
enum class loader_errors : int32_t
{
    success = 0,
    open_file_error = 101,
    get_gateway_error = 103,
    too_large_file = 104,
    empty_file = 105,
    read_from_file = 106,
    upload_error = 107,
    network_error = 113,
    write_to_file = 114,
    move_file_error = 115,
    invalid_request = 117,
    parse_meta_error = 118,
    http_error = 119,
    cancelled = 122,
    no_preview = 123,
    http_client_error = 125,
    suspended = 126,
    end_file = 201,
};

namespace core::wim
{
    enum class load_error_type : int32_t
    {
        network_error = 0,
        load_failure = 1,
        parse_failure = 2,
        no_preview = 3,
        cancelled = 4,
    };

    struct downloaded_file_info
    {
        downloaded_file_info() = default;
        downloaded_file_info(std::string _url, std::wstring _local_path) : url(std::move(_url)), local_path(std::move(_local_path)) {}

        std::string url;
        std::wstring local_path;
    };

    template <typename T> struct transferred_data
    {
        transferred_data() = default;
        transferred_data(int32_t _code, std::shared_ptr<tools::binary_stream> _header, std::shared_ptr<T> _data)
            : response_code(_code), header(std::move(_header)), additional_data(std::move(_data))
        {
        }

        int32_t response_code = 0;
        std::shared_ptr<tools::binary_stream> header;
        std::shared_ptr<T> additional_data;
    };

    template <typename T = void> struct async_handler
    {
        using result_type = std::function<void(loader_errors, const transferred_data<T>&)>;
        using progress_type = std::function<void(int64_t _total, int64_t _transferred, int32_t _percent)>;

        async_handler() = default;
        async_handler(result_type _result, progress_type _progress = {}) : on_result(std::move(_result)), on_progress(std::move(_progress))
        {
        }

        result_type on_result;
        progress_type on_progress;

        // For logs: the record's address and the types behind both callbacks.
        std::string to_string() const;
    };

    std::string describe_handler(const void* _address, const std::type_info& _result, const std::type_info& _progress);

    template <typename T> std::string async_handler<T>::to_string() const
    {
        return describe_handler(this, on_result.target_type(), on_progress.target_type());
    }

    // Queues the callbacks to the core thread with a copy of the handler; empty callbacks are skipped.
    void post_to_core(std::function<void()> _function);

    template <typename T> void post_result(const async_handler<T>& _handler, loader_errors _error, transferred_data<T> _data = {})
    {
        if (!_handler.on_result)
            return;
        post_to_core([h = _handler.on_result, _error, d = std::move(_data)] { h(_error, d); });
    }

    template <typename T> void post_progress(const async_handler<T>& _handler, int64_t _total, int64_t _transferred, int32_t _percent)
    {
        if (!_handler.on_progress)
            return;
        post_to_core([h = _handler.on_progress, _total, _transferred, _percent] { h(_total, _transferred, _percent); });
    }

    struct async_loader_log_params
    {
        std::string log_text;
        log_replace_functor masking;
        bool need_log = false;
    };

    // The logs of a shared file's requests: "aimsid", and "source" when the id has both parts.
    async_loader_log_params make_log_params(const tools::filesharing_id& _id);
    // "a", "url" and "aimsid" as URL parameters, the image-preview proxy's address and the binary host.
    log_replace_functor make_default_log_rules();

    template <typename H> struct download_params
    {
        int32_t priority = 150;
        std::string url;
        file_key key = file_key::from_url({});
        std::string normalized_url;
        std::wstring file_name;
        wim_packet_params params;
        int64_t last_modified = 0;
        int64_t id = -1;
        async_loader_log_params log_params;
        bool move = false;
        H handler;
    };

    // The requests asked to stop, by key text; shared with the stop functions of running transfers.
    class cancelled_tasks
    {
    public:
        void add(const std::string& _key, int64_t _id);
        bool contains(const std::string& _key, int64_t _id) const;
        // Every occurrence of the id; a key left without ids goes. True when one was there.
        bool remove(const std::string& _key, int64_t _id);
        bool remove(const std::string& _key);

    private:
        mutable std::mutex mutex_;
        std::unordered_map<std::string, std::vector<int64_t>> cancelled_;
    };
} // namespace core::wim
