#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>

namespace core
{
    namespace curl_easy
    {
        // The transport result of a transfer; an HTTP error status is still a success here.
        enum class completion_code : int32_t
        {
            success = 0,
            cancelled = 1,
            failed = 2,
            resolve_failed = 3,
        };
    } // namespace curl_easy

    class curl_context;

    using curl_completion_function = std::function<void(curl_easy::completion_code)>;

    // A transfer engine of the core.
    class curl_base_handler
    {
    public:
        virtual ~curl_base_handler() = default;

        virtual std::future<curl_easy::completion_code> perform(const std::shared_ptr<curl_context>& _context) = 0;
        // The handler is called once, on the engine's thread.
        virtual void perform_async(const std::shared_ptr<curl_context>& _context, curl_completion_function _handler) = 0;
        // Moves a queued transfer with this id (from http_request_simple::set_id) to the front of its queue.
        virtual void raise_task(int64_t _id) = 0;
        virtual void init() = 0;
        virtual void cleanup() = 0;
        virtual void reset_connections() {}
        virtual void process_stopped_tasks() {}
        virtual bool is_stopped() const = 0;
    };
} // namespace core
