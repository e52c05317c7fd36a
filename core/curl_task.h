#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <utility>

#include <curl/curl.h>

#include "curl_base_handler.h"

namespace core
{
    // One transfer as an engine queues it. It holds its context weakly and delivers exactly one
    // completion code: through the handler (non-blocking form) or the promise (blocking form).
    // A task that is dropped before it delivered anything delivers `cancelled`.
    class curl_task
    {
    public:
        curl_task(std::weak_ptr<curl_context> _context, std::promise<curl_easy::completion_code> _promise);
        curl_task(std::weak_ptr<curl_context> _context, curl_completion_function _handler);
        ~curl_task();

        curl_task(const curl_task&) = delete;
        curl_task& operator=(const curl_task&) = delete;

        // The whole blocking transfer on _handle; the handle is reset afterwards for the next transfer.
        void execute(CURL* _handle);

        // Non-blocking start: a fresh set-up handle and 0, or no handle and the curl result that was delivered.
        std::pair<CURL*, CURLcode> init_handler();
        CURLcode add_to_multi(CURLM* _multi, CURL* _handle);
        // Non-blocking end: collects the results, removes and frees the handle, delivers.
        void finish(CURLM* _multi, CURL* _handle, CURLcode _result);

        bool is_stopped() const;
        void cancel();

        int64_t get_id() const;
        int32_t get_priority() const;
        std::string get_log_name() const;

        static curl_easy::completion_code to_completion_code(CURLcode _result, bool _resolve_failed);

    private:
        void deliver(curl_easy::completion_code _code);

        std::weak_ptr<curl_context> context_;
        curl_completion_function handler_;
        std::promise<curl_easy::completion_code> promise_;
        bool has_handler_;
        std::atomic<bool> delivered_{false};
    };
} // namespace core
