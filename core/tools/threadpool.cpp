#include "threadpool.h"

#include <QtGlobal>

#include "core/tools/thread_crash_hook.h"
#include "core/utils.h"
#include "platform/thread_id.h"

namespace core::tools
{
    namespace
    {
        int64_t whole_ms(std::chrono::steady_clock::duration _d)
        {
            return std::chrono::duration_cast<std::chrono::milliseconds>(_d).count();
        }

        QByteArray thread_id_text()
        {
            return QByteArray::number(static_cast<qulonglong>(platform::current_thread_id()));
        }
    } // namespace

    threadpool::threadpool(std::string_view _name, unsigned _count, thread_exit_hook _on_thread_exit, bool _trace)
        : on_task_finished_([](int64_t, std::string_view) {}), trace_(_trace)
    {
        prepare_thread_crash_handlers();
        workers_.reserve(_count);
        worker_ids_.reserve(_count);
        try
        {
            for (unsigned i = 0; i < _count; ++i)
            {
                workers_.emplace_back(&threadpool::worker, this, std::string(_name), _on_thread_exit);
                worker_ids_.push_back(workers_.back().get_id());
            }
        }
        catch (...)
        {
            // Joinable threads left behind would end the process; stop those already started.
            stop_and_join();
            throw;
        }
    }

    threadpool::~threadpool()
    {
        stop_and_join();
        queue_.clear();
    }

    void threadpool::stop_and_join()
    {
        {
            // Under the mutex so that no worker between its check and its wait misses the wake-up.
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        condition_.notify_all();
        for (auto& w : workers_)
        {
            if (w.joinable())
                w.join();
        }
    }

    bool threadpool::push_back(task _task)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_)
                return false;
            _task.queued_at = std::chrono::steady_clock::now();
            queue_.push_back(std::move(_task));
        }
        condition_.notify_one();
        return true;
    }

    void threadpool::raise_task(int64_t _id)
    {
        if (_id == -1)
            return;

        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.size() <= 1)
            return;

        auto it = queue_.begin();
        for (; it != queue_.end(); ++it)
        {
            if (it->id == _id)
                break;
        }
        if (it == queue_.end() || it == queue_.begin())
            return;

        task t = std::move(*it);
        queue_.erase(it);
        if (t.work)
            queue_.push_front(std::move(t));
    }

    void threadpool::set_task_finished_callback(task_finished_callback _callback)
    {
        on_task_finished_ = std::move(_callback);
    }

    const std::vector<std::thread::id>& threadpool::get_threads_ids() const
    {
        return worker_ids_;
    }

    void threadpool::worker(std::string _name, thread_exit_hook _on_thread_exit)
    {
        core::utils::set_thread_name(_name);
        install_thread_crash_handlers();

        while (run_task_impl())
        {
        }

        if (_on_thread_exit)
            _on_thread_exit();
    }

    bool threadpool::run_task_impl()
    {
        task t;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            condition_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // A stopping pool still runs what was queued before the stop.
            if (queue_.empty())
                return false;
            t = std::move(queue_.front());
            queue_.pop_front();
        }

        if (!t.work)
            return true;

        const auto started = std::chrono::steady_clock::now();
        if (trace_)
        {
            qInfo("async_task<%s>: waited %d ms, thread id %s", std::string(t.name).c_str(), int(whole_ms(started - t.queued_at)),
                  thread_id_text().constData());
        }

        if (!t.cancel || !t.cancel())
            t.work();

        const auto run_time = whole_ms(std::chrono::steady_clock::now() - started);
        if (on_task_finished_)
            on_task_finished_(run_time, t.name);

        if (trace_)
            qInfo("async_task<%s>: executed %d ms, thread id %s", std::string(t.name).c_str(), int(run_time), thread_id_text().constData());

        return true;
    }
} // namespace core::tools
