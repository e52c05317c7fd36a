#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "curl_base_handler.h"

namespace core
{
    class curl_easy_handler;
    class curl_multi_handler;

    // The one entry of every transfer of the core: it picks the engine that runs each one.
    class curl_handler : public curl_base_handler
    {
    public:
        static curl_handler& instance();

        curl_handler();
        ~curl_handler() override;

        std::future<curl_easy::completion_code> perform(const std::shared_ptr<curl_context>& _context) override;
        void perform_async(const std::shared_ptr<curl_context>& _context, curl_completion_function _handler) override;
        void raise_task(int64_t _id) override;
        // Global curl state first, then the engines.
        void init() override;
        // The engines, then the global curl state; transfers still running are aborted.
        void cleanup() override;
        void reset_connections() override;
        void process_stopped_tasks() override;
        bool is_stopped() const override;

        // Limit of transfers running at once on the non-blocking engine.
        void set_max_parallel_tasks(int32_t _count);
        // Network change: ends the non-blocking transfers on open connections (as failed with _as_failure,
        // else cancelled) and drops those connections.
        void close_connections(bool _as_failure);
        // Resolves the name without blocking; the callback gets (address, 0) or ("", error code).
        void resolve_host(const std::string& _host, std::function<void(const std::string&, int32_t)> _callback);

        curl_multi_handler& multi_handler() { return *multi_handler_; }

    private:
        std::unique_ptr<curl_easy_handler> easy_handler_;
        std::unique_ptr<curl_multi_handler> multi_handler_;
    };
} // namespace core
