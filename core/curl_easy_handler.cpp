#include "curl_easy_handler.h"

#include <QDebug>

#include "curl_context.h"
#include "curl_task.h"
#include "tools/thread_crash_hook.h"
#include "tools/threadpool.h"
#include "utils.h"

namespace core
{
    curl_easy_handler::curl_easy_handler()
    {
        start_workers();
    }

    void curl_easy_handler::start_workers()
    {
        tools::prepare_thread_crash_handlers();
        const auto create = [](std::mutex& _mutex, std::unique_ptr<tools::threadpool>& _pool, const char* _name, int32_t _count)
        {
            auto pool = std::make_unique<tools::threadpool>(_name, _count);
            std::lock_guard lock(_mutex);
            _pool = std::move(pool);
        };
        create(top_pool_mutex_, top_pool_, "curl top prio", 3);
        create(medium_pool_mutex_, medium_pool_, "curl med prio", 2);
        create(low_pool_mutex_, low_pool_, "curl low prio", 1);

        fetch_thread_ = std::thread([this] { dedicated_thread("curl easy fetch", fetch_mutex_, fetch_queue_, fetch_signal_); });
        protocol_thread_ = std::thread([this] { dedicated_thread("curl easy proto", protocol_mutex_, protocol_queue_, protocol_signal_); });
    }

    curl_easy_handler::~curl_easy_handler()
    {
        if (!cleaned_up_)
        {
            stopped_ = true;
            top_pool_.reset();
            medium_pool_.reset();
            low_pool_.reset();
            {
                std::lock_guard lock(fetch_mutex_);
            }
            fetch_signal_.notify_all();
            {
                std::lock_guard lock(protocol_mutex_);
            }
            protocol_signal_.notify_all();
        }
        if (fetch_thread_.joinable())
            fetch_thread_.join();
        if (protocol_thread_.joinable())
            protocol_thread_.join();
        for (auto& [id, handle] : handles_)
        {
            if (handle)
                curl_easy_cleanup(handle);
        }
    }

    std::future<curl_easy::completion_code> curl_easy_handler::perform(const std::shared_ptr<curl_context>& _context)
    {
        std::promise<curl_easy::completion_code> promise;
        auto future = promise.get_future();
        add_task(std::make_shared<curl_task>(_context, std::move(promise)), _context->get_priority(), _context->get_id());
        return future;
    }

    void curl_easy_handler::perform_async(const std::shared_ptr<curl_context>& _context, curl_completion_function _handler)
    {
        add_task(std::make_shared<curl_task>(_context, std::move(_handler)), _context->get_priority(), _context->get_id());
    }

    void curl_easy_handler::add_task(std::shared_ptr<curl_task> _task, int32_t _priority, int64_t _id)
    {
        if (is_stopped())
        {
            _task->cancel();
            qInfo("curl_easy_handler: cancel task in add_task");
            return;
        }

        auto body = [this, _task] { run_task(_task); };
        bool queued = false;
        if (_priority == 0)
            queued = push_dedicated(fetch_mutex_, fetch_queue_, fetch_signal_, std::move(body));
        else if (_priority <= 2)
            queued = push_dedicated(protocol_mutex_, protocol_queue_, protocol_signal_, std::move(body));
        else if (_priority <= 50)
            queued = push_pool(top_pool_mutex_, top_pool_, std::move(body), _id);
        else if (_priority <= 150)
            queued = push_pool(medium_pool_mutex_, medium_pool_, std::move(body), _id);
        else
            queued = push_pool(low_pool_mutex_, low_pool_, std::move(body), _id);

        if (!queued)
            _task->cancel();
    }

    bool curl_easy_handler::push_dedicated(std::mutex& _mutex, std::deque<std::function<void()>>& _queue, std::condition_variable& _signal,
                                           std::function<void()> _function)
    {
        {
            std::lock_guard lock(_mutex);
            // Checked under the queue's lock: a thread that has drained its queue for the last time
            // must never be handed another task.
            if (stopped_)
                return false;
            _queue.push_back(std::move(_function));
        }
        _signal.notify_one();
        return true;
    }

    bool curl_easy_handler::push_pool(std::mutex& _mutex, std::unique_ptr<tools::threadpool>& _pool, std::function<void()> _function,
                                      int64_t _id)
    {
        std::lock_guard lock(_mutex);
        if (!_pool)
            return false;
        tools::task task;
        task.work = std::move(_function);
        task.cancel = [] { return false; };
        task.id = _id;
        task.name = "curl task";
        task.queued_at = std::chrono::steady_clock::now();
        return _pool->push_back(std::move(task));
    }

    CURL* curl_easy_handler::thread_handle()
    {
        std::lock_guard lock(handles_mutex_);
        const auto id = std::this_thread::get_id();
        const auto it = handles_.find(id);
        if (it != handles_.end())
            return it->second;
        auto handle = curl_easy_init();
        handles_.emplace(id, handle);
        return handle;
    }

    void curl_easy_handler::run_task(const std::shared_ptr<curl_task>& _task)
    {
        _task->execute(thread_handle());
    }

    void curl_easy_handler::dedicated_thread(const char* _name, std::mutex& _mutex, std::deque<std::function<void()>>& _queue,
                                             std::condition_variable& _signal)
    {
        utils::set_thread_name(_name);
        tools::install_thread_crash_handlers();

        for (;;)
        {
            std::function<void()> function;
            {
                std::unique_lock lock(_mutex);
                _signal.wait(lock, [this, &_queue] { return stopped_ || !_queue.empty(); });
                if (_queue.empty())
                    return;
                function = std::move(_queue.front());
                _queue.pop_front();
            }
            function();
        }
    }

    void curl_easy_handler::raise_task(int64_t _id)
    {
        if (_id == -1)
            return;
        const auto raise = [_id](std::mutex& _mutex, std::unique_ptr<tools::threadpool>& _pool)
        {
            std::lock_guard lock(_mutex);
            if (_pool)
                _pool->raise_task(_id);
        };
        raise(top_pool_mutex_, top_pool_);
        raise(medium_pool_mutex_, medium_pool_);
        raise(low_pool_mutex_, low_pool_);
    }

    void curl_easy_handler::init()
    {
        curl_global_init(CURL_GLOBAL_ALL);

        // The handler is process-wide while cores come and go: a core started after another one
        // stopped needs the workers back.
        if (cleaned_up_)
        {
            stopped_ = false;
            start_workers();
            cleaned_up_ = false;
        }
    }

    void curl_easy_handler::cleanup()
    {
        if (cleaned_up_.exchange(true))
            return;

        stopped_ = true;

        const auto destroy = [](std::mutex& _mutex, std::unique_ptr<tools::threadpool>& _pool)
        {
            std::lock_guard lock(_mutex);
            _pool.reset();
        };
        destroy(top_pool_mutex_, top_pool_);
        destroy(medium_pool_mutex_, medium_pool_);
        destroy(low_pool_mutex_, low_pool_);

        // Taking each queue's lock once orders the stop flag before any later push.
        {
            std::lock_guard lock(fetch_mutex_);
        }
        fetch_signal_.notify_all();
        {
            std::lock_guard lock(protocol_mutex_);
        }
        protocol_signal_.notify_all();

        if (fetch_thread_.joinable())
            fetch_thread_.join();
        if (protocol_thread_.joinable())
            protocol_thread_.join();

        {
            std::lock_guard lock(handles_mutex_);
            for (auto& [id, handle] : handles_)
            {
                if (handle)
                    curl_easy_cleanup(handle);
            }
            handles_.clear();
        }

        curl_global_cleanup();
    }

    bool curl_easy_handler::is_stopped() const
    {
        return stopped_;
    }
} // namespace core
