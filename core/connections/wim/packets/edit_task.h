#pragma once

#include "core/connections/wim/kestrum_packet.h"
#include "core/tasks/task.h"

namespace core::wim
{
    // Sends the changes of a task ("edit" under the tasks path); only the status of the answer counts.
    class edit_task : public kestrum_packet
    {
    public:
        edit_task(wim_packet_params _params, const tasks::task_change& _change);

        int32_t init_request(const std::shared_ptr<http_request_simple>& _request) override;
        std::string_view get_method() const override { return "edit"; }
        int32_t get_min_api_version() const override { return first_api_version(); }
        bool resend_after_temporary_error() const override { return true; }

        const tasks::task_change& get_task_change() const { return task_change_; }

    private:
        tasks::task_change task_change_;
    };
} // namespace core::wim
