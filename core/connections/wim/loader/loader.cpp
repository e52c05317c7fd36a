#include "loader.h"

#include <algorithm>

#include <QtGlobal>

#include "core/async_task.h"
#include "core/core.h"
#include "core/core_thread_runner.h"
#include "core/tools/ticks.h"

namespace core::wim
{
    namespace fs_loader_detail
    {
        constexpr int32_t success = int32_t(loader_errors::success);
        constexpr int32_t network_error = int32_t(loader_errors::network_error);
    } // namespace fs_loader_detail

    loader::loader() : executer_(std::make_unique<async_executer>("fs_loader", 1)) {}

    loader::~loader()
    {
        // the thread first: no step may run on a task the list is letting go
        executer_.reset();
        tasks_.clear();
    }

    std::shared_ptr<upload_progress_handler> loader::upload_file_sharing(std::string _id, upload_file_params _params,
                                                                         const wim_packet_params& _wim_params)
    {
        auto handler = std::make_shared<upload_progress_handler>();
        if (has_task(_id))
        {
            qWarning("fs_loader: an upload with this id is running already, refused");
            // a file of our own for this upload still goes away with it
            auto refused = std::make_shared<upload_task>(std::move(_id), _wim_params, std::move(_params));
            refused->set_progress_handler(handler);
            // reported from the core thread's queue: the caller sets the callbacks first
            post_to_core_thread([refused] { refused->on_result(int32_t(loader_errors::upload_error)); });
            return handler;
        }

        auto task = std::make_shared<upload_task>(std::move(_id), _wim_params, std::move(_params));
        task->set_progress_handler(handler);
        tasks_.push_back(task);
        queue_step(task, &upload_task::open_file, &loader::on_opened);
        return handler;
    }

    void loader::queue_step(const std::shared_ptr<upload_task>& _task, int32_t (upload_task::*_step)(),
                            void (loader::*_done)(const std::shared_ptr<upload_task>&, int32_t))
    {
        std::weak_ptr<upload_task> weak_task = _task;
        auto handlers = executer_->run_async_function(
            [weak_task, _step]() -> int32_t
            {
                const auto task = weak_task.lock();
                if (!task)
                    return -1;
                return ((*task).*_step)();
            });
        handlers->on_result = [weak_self = weak_from_this(), weak_task, _done](int32_t _result)
        {
            const auto self = weak_self.lock();
            const auto task = weak_task.lock();
            if (!self || !task)
                return;
            ((*self).*_done)(task, _result);
        };
    }

    void loader::on_opened(const std::shared_ptr<upload_task>& _task, int32_t _result)
    {
        if (_result != fs_loader_detail::success)
        {
            _task->on_result(_result);
            remove(_task);
            return;
        }
        _task->on_progress();
        queue_step(_task, &upload_task::request_gateway, &loader::on_gateway);
    }

    void loader::on_gateway(const std::shared_ptr<upload_task>& _task, int32_t _result)
    {
        if (_result != fs_loader_detail::success)
        {
            _task->on_result(_result);
            remove(_task);
            return;
        }
        _task->on_progress();
        send_next_chunk(_task);
    }

    void loader::send_next_chunk(const std::shared_ptr<fs_loader_task>& _task)
    {
        if (auto task = std::dynamic_pointer_cast<upload_task>(_task))
            queue_step(task, &upload_task::read_data_and_send, &loader::on_range_sent);
    }

    void loader::on_range_sent(const std::shared_ptr<upload_task>& _task, int32_t _result)
    {
        if (_result != fs_loader_detail::success)
        {
            _task->set_error(_result);
            // offline: the task waits in the list, with its file, offset and upload session
            if (_result != fs_loader_detail::network_error)
                complete_task(_task, _result);
            return;
        }

        _task->on_progress();
        if (!_task->is_end())
        {
            send_next_chunk(_task);
            return;
        }

        // every byte is there, but without its id the file cannot be shared
        if (_task->get_file_id().empty())
        {
            complete_task(_task, int32_t(loader_errors::upload_error));
            return;
        }
        _task->on_result(fs_loader_detail::success);
        remove(_task);
        record_success(*_task);
    }

    void loader::record_success(const upload_task& _task)
    {
        const auto elapsed_ms = (tools::ticks_since_epoch().count() - _task.get_start_time()) / 10000;
        std::vector<std::pair<std::string, std::string>> props = {{"time", std::to_string(elapsed_ms)},
                                                                  {"size", std::to_string(_task.get_file_size() / 1024)}};
        // Filesharing_Sent_Success_2
        constexpr int32_t sent_success_event = 5003;
        if (event_sink_)
            event_sink_(sent_success_event, std::move(props));
        else if (g_core)
            g_core->insert_event(sent_success_event, std::move(props));
    }

    void loader::complete_task(const std::shared_ptr<fs_loader_task>& _task, int32_t _error)
    {
        _task->on_result(_error);
        remove(_task);
    }

    void loader::remove(const std::shared_ptr<fs_loader_task>& _task)
    {
        tasks_.remove(_task);
    }

    void loader::remove_task(const std::string& _id)
    {
        const auto it = std::find_if(tasks_.begin(), tasks_.end(), [&_id](const auto& _task) { return _task->get_id() == _id; });
        if (it != tasks_.end())
            tasks_.erase(it);
    }

    bool loader::has_task(const std::string& _id) const
    {
        return find_task(_id) != nullptr;
    }

    std::shared_ptr<fs_loader_task> loader::find_task(const std::string& _id) const
    {
        const auto it = std::find_if(tasks_.begin(), tasks_.end(), [&_id](const auto& _task) { return _task->get_id() == _id; });
        return it == tasks_.end() ? nullptr : *it;
    }

    void loader::resume_suspended_tasks()
    {
        const auto tasks = tasks_;
        for (const auto& task : tasks)
        {
            if (task->get_error() == 0)
                continue;
            task->set_error(0);
            task->resume(*this);
        }
    }
} // namespace core::wim
