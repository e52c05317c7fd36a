#pragma once

#include "core/connections/wim/kestrum_packet.h"
#include "core/tasks/task.h"

namespace core::wim
{
    // Sends a new task ("add" under the tasks path); only the status of the answer counts.
    class create_task : public kestrum_packet
    {
    public:
        create_task(wim_packet_params _params, const tasks::task& _task);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "add"; }
        int32_t get_min_api_version() const override { return first_api_version(); }
        bool resend_after_temporary_error() const override { return true; }

        const tasks::task& get_task() const { return task_; }

    private:
        tasks::task task_;
    };
} // namespace core::wim
