#pragma once

#include <cstdint>
#include <memory>

#include "curl_base_handler.h"

namespace core
{
    class curl_easy_handler;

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
        // Drops the open connections of the non-blocking engine; its transfers end as failed when
        // _as_failure, else as cancelled. The blocking engine keeps no connections between transfers.
        void close_connections(bool _as_failure);
        void process_stopped_tasks() override;
        bool is_stopped() const override;

        // Limit of transfers running at once on the non-blocking engine.
        void set_max_parallel_tasks(int32_t _count);

    private:
        std::unique_ptr<curl_easy_handler> easy_handler_;
    };
} // namespace core
