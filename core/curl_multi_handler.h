#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <curl/curl.h>

#include "curl_base_handler.h"

namespace core
{
    class async_executer;
    class curl_task;

    // Non-blocking transfers: every transfer to the service's API domain runs on one multi handle on the
    // "curl multi thread", so that many requests share few (HTTP/2) connections. Pending transfers wait in
    // a priority queue until a slot under the parallel limit is free; priorities up to 2 never wait.
    class curl_multi_handler : public curl_base_handler
    {
    public:
        static constexpr int32_t bypass_limit_priority = 2;
        static constexpr int32_t socket_timeouts_to_kill = 3;

        curl_multi_handler();
        ~curl_multi_handler() override;

        std::future<curl_easy::completion_code> perform(const std::shared_ptr<curl_context>& _context) override;
        void perform_async(const std::shared_ptr<curl_context>& _context, curl_completion_function _handler) override;
        void raise_task(int64_t _id) override;
        void init() override;
        void cleanup() override;
        // Cancels every transfer and starts again on a fresh multi handle (fresh connections).
        void reset_connections() override;
        // Ends running transfers whose stop function reports stopped.
        void process_stopped_tasks() override;
        bool is_stopped() const override;

        // Ends the transfers on open sockets (curl result 7 when _as_failure, else 42) and drops the connections.
        void close_connections(bool _as_failure);
        void set_max_parallel_tasks(int32_t _count);
        // Resolves an IPv4 address on the "resolve hosts" executer; the callback gets (address, 0) or
        // ("", getaddrinfo's error), or ("", 6) when the handler is not running.
        void resolve_host(const std::string& _host, std::function<void(const std::string&, int32_t)> _callback);

        void add_task(std::shared_ptr<curl_task> _task);

        // How long one wait for socket activity lasts, given curl's timer (-1: none).
        static int32_t wait_time_ms(long _curl_timeout_ms);
        // Pending priorities in queue order (for tests).
        std::deque<int32_t> pending_priorities() const;

    private:
        struct pending_task
        {
            std::shared_ptr<curl_task> task;
            int32_t priority;
        };

        void run();
        void wake_up();
        void act_on_flags();
        void start_pending_tasks();
        void process_finished();
        void on_socket_timeout(curl_socket_t _socket);
        void cancel_tasks();
        // Drops the multi handle and every connection it keeps; running transfers move to a new one.
        void recreate_multi();
        CURLM* make_multi();
        void insert_pending(pending_task _task);

        static curl_socket_t open_socket(void* _data, curlsocktype _purpose, curl_sockaddr* _address);
        static int close_socket(void* _data, curl_socket_t _socket);
        static int set_socket_options(void* _data, curl_socket_t _socket, curlsocktype _purpose);

        std::thread thread_;
        std::unique_ptr<async_executer> resolver_;
        std::mutex resolver_mutex_;
        std::atomic<int32_t> max_parallel_{0};

        // The multi handle belongs to the worker thread; other threads only wake it, under this lock.
        std::mutex multi_mutex_;
        CURLM* multi_ = nullptr;

        std::atomic<bool> stop_{false};
        std::atomic<bool> check_stopped_{false};
        std::atomic<bool> cancel_all_{false};
        std::atomic<bool> reset_multi_{false};
        std::atomic<bool> close_sockets_{false};
        std::atomic<bool> close_as_failure_{false};

        // Worker thread (and the socket callbacks, which curl calls there) only.
        std::map<curl_socket_t, int32_t> sockets_;
        std::map<CURL*, std::shared_ptr<curl_task>> running_;

        mutable std::mutex queue_mutex_;
        std::condition_variable queue_signal_;
        std::deque<pending_task> pending_;
    };
} // namespace core
