#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace core::tools
{
    using task_function = std::function<void()>;
    using cancel_function = std::function<bool()>;

    struct task
    {
        // An empty work is dropped when dequeued.
        task_function work;
        // When set and it answers true at run time, the work is skipped.
        cancel_function cancel;
        // -1: no id; only raise_task looks at it.
        int64_t id = -1;
        // Not owned: the caller passes text that outlives the task (a literal).
        std::string_view name;
        std::chrono::steady_clock::time_point queued_at;
    };

    // A named set of worker threads taking tasks from one queue in arrival order.
    // Destroying the pool runs every task still queued, then joins the workers;
    // it must not be destroyed from one of its own workers.
    class threadpool
    {
    public:
        // Run time of a finished task in whole milliseconds, and its name.
        using task_finished_callback = std::function<void(int64_t, std::string_view)>;
        using thread_exit_hook = std::function<void()>;

        // Starts the workers; throws std::system_error when a thread cannot be started
        // (the workers already started are stopped first).
        threadpool(std::string_view _name, unsigned _count, thread_exit_hook _on_thread_exit = {}, bool _trace = false);
        virtual ~threadpool();

        threadpool(const threadpool&) = delete;
        threadpool& operator=(const threadpool&) = delete;

        // False once the pool is stopping: the task is then destroyed unrun.
        bool push_back(task _task);

        // Moves the first queued task with this id to the front; -1 does nothing.
        void raise_task(int64_t _id);

        // Runs on the workers; set it right after construction, before any task is pushed.
        void set_task_finished_callback(task_finished_callback _callback);

        // Worker ids in start order.
        const std::vector<std::thread::id>& get_threads_ids() const;

    private:
        void worker(std::string _name, thread_exit_hook _on_thread_exit);
        bool run_task_impl();
        void stop_and_join();

        task_finished_callback on_task_finished_;
        std::vector<std::thread> workers_;
        std::vector<std::thread::id> worker_ids_;
        std::mutex mutex_;
        std::condition_variable condition_;
        std::deque<task> queue_;
        bool stop_ = false;
        bool trace_ = false;
    };
} // namespace core::tools
