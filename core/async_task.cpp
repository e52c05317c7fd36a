#include "async_task.h"

#include <QtGlobal>

#include <string>

#include "core/core_thread_runner.h"

namespace core
{
    async_executer::async_executer(std::string_view _name, unsigned _count, bool _trace)
        : tools::threadpool(std::string("ae_").append(_name), _count, {}, _trace)
    {
        qInfo("async_executer[%s] pool size = %d", std::string(_name).c_str(), int(_count));
    }

    async_executer::~async_executer() = default;

    std::shared_ptr<async_task_handlers> async_executer::run_async_task(std::shared_ptr<async_task> _task, std::string_view _name,
                                                                        tools::cancel_function _cancel)
    {
        if (!_task)
        {
            qWarning("async_executer: null task <%s> not queued", std::string(_name).c_str());
            return std::make_shared<async_task_handlers>();
        }
        // the work holds the task, so it lives until it has run
        return run_async_function([task = std::move(_task)]() { return task->execute(); }, _name, std::move(_cancel));
    }

    std::shared_ptr<async_task_handlers> async_executer::run_async_function(std::function<int32_t()> _work, std::string_view _name,
                                                                            tools::cancel_function _cancel)
    {
        auto handlers = std::make_shared<async_task_handlers>();
        if (!_work)
        {
            qWarning("async_executer: empty work <%s> not queued", std::string(_name).c_str());
            return handlers;
        }

        tools::task t;
        t.work = [work = std::move(_work), handlers]()
        {
            const int32_t result = work();
            post_to_core_thread(
                [handlers, result]()
                {
                    if (handlers->on_result)
                        handlers->on_result(result);
                });
        };
        t.cancel = std::move(_cancel);
        t.id = -1;
        t.name = _name;
        push_back(std::move(t));

        return handlers;
    }
} // namespace core
