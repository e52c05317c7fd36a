#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/tools/threadpool.h"

namespace core
{
    // A unit of background work; service requests derive from it.
    class async_task
    {
    public:
        virtual ~async_task() = default;
        virtual int32_t execute() = 0;
    };

    // Returned for background work. Set on_result on the core thread right after
    // queuing: it is called there with the work's result, after the work has run.
    // Never called when the work was cancelled or the completion could not reach
    // the core thread.
    struct async_task_handlers
    {
        std::function<void(int32_t)> on_result;
    };

    // A named pool of background workers ("ae_" + name) whose results hop back to
    // the core thread (through core::post_to_core_thread).
    class async_executer : public tools::threadpool
    {
    public:
        async_executer(std::string_view _name, unsigned _count, bool _trace = false);
        ~async_executer() override;

        // _name must outlive the task (a literal); _cancel may be empty.
        virtual std::shared_ptr<async_task_handlers> run_async_task(std::shared_ptr<async_task> _task, std::string_view _name = {},
                                                                    tools::cancel_function _cancel = {});

        virtual std::shared_ptr<async_task_handlers> run_async_function(std::function<int32_t()> _work, std::string_view _name = {},
                                                                        tools::cancel_function _cancel = {});
    };
} // namespace core
