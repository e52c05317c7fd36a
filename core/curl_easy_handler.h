#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <curl/curl.h>

#include "curl_base_handler.h"

namespace core
{
    class curl_task;

    namespace tools
    {
        class threadpool;
    }

    // Blocking transfers: priority 0 on "curl easy fetch", up to 2 on "curl easy proto" (each a thread of
    // its own), 3-50 on "curl top prio" (3 threads), 51-150 on "curl med prio" (2), above on "curl low prio" (1).
    // Every worker thread keeps one easy handle, so its connections survive between transfers.
    class curl_easy_handler : public curl_base_handler
    {
    public:
        curl_easy_handler();
        ~curl_easy_handler() override;

        std::future<curl_easy::completion_code> perform(const std::shared_ptr<curl_context>& _context) override;
        void perform_async(const std::shared_ptr<curl_context>& _context, curl_completion_function _handler) override;
        void raise_task(int64_t _id) override;
        void init() override;
        void cleanup() override;
        bool is_stopped() const override;

        void add_task(std::shared_ptr<curl_task> _task, int32_t _priority, int64_t _id);

    private:
        void start_workers();
        void run_task(const std::shared_ptr<curl_task>& _task);
        void dedicated_thread(const char* _name, std::mutex& _mutex, std::deque<std::function<void()>>& _queue,
                              std::condition_variable& _signal);
        bool push_dedicated(std::mutex& _mutex, std::deque<std::function<void()>>& _queue, std::condition_variable& _signal,
                            std::function<void()> _function);
        bool push_pool(std::mutex& _mutex, std::unique_ptr<tools::threadpool>& _pool, std::function<void()> _function, int64_t _id);
        CURL* thread_handle();

        std::unique_ptr<tools::threadpool> top_pool_;
        std::mutex top_pool_mutex_;
        std::unique_ptr<tools::threadpool> medium_pool_;
        std::mutex medium_pool_mutex_;
        std::unique_ptr<tools::threadpool> low_pool_;
        std::mutex low_pool_mutex_;

        std::thread fetch_thread_;
        std::mutex fetch_mutex_;
        std::deque<std::function<void()>> fetch_queue_;
        std::condition_variable fetch_signal_;

        std::thread protocol_thread_;
        std::mutex protocol_mutex_;
        std::deque<std::function<void()>> protocol_queue_;
        std::condition_variable protocol_signal_;

        std::atomic<bool> stopped_{false};
        std::atomic<bool> cleaned_up_{false};

        // One easy handle per worker thread, freed at clean-up.
        std::mutex handles_mutex_;
        std::map<std::thread::id, CURL*> handles_;
    };
} // namespace core
