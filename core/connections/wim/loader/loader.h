#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "upload_task.h"

namespace core
{
    class async_executer;
}

namespace core::wim
{
    // Runs the uploads of one session on its "fs_loader" thread. Every public operation runs on the
    // core thread; a step's completion hops back there and queues the next step.
    class loader : public std::enable_shared_from_this<loader>
    {
    public:
        using event_sink = std::function<void(int32_t, std::vector<std::pair<std::string, std::string>>)>;

        loader();
        virtual ~loader();

        // Starts the upload; the caller sets the handler's callbacks before it returns to its event
        // loop. An id that is already uploading is refused with upload_error.
        std::shared_ptr<upload_progress_handler> upload_file_sharing(std::string _id, upload_file_params _params,
                                                                     const wim_packet_params& _wim_params);
        void send_next_chunk(const std::shared_ptr<fs_loader_task>& _task);
        // Cancels the upload of that id: nothing is reported any more.
        void remove_task(const std::string& _id);
        bool has_task(const std::string& _id) const;
        // The task of that id in the list; null when there is none.
        std::shared_ptr<fs_loader_task> find_task(const std::string& _id) const;
        // Continues every upload that stopped on a network error, from its first unsent byte.
        void resume_suspended_tasks();
        void complete_task(const std::shared_ptr<fs_loader_task>& _task, int32_t _error);

        // Where the statistics event of a finished upload goes (the core dispatcher by default).
        void set_event_sink(event_sink _sink) { event_sink_ = std::move(_sink); }

    private:
        void remove(const std::shared_ptr<fs_loader_task>& _task);
        void on_opened(const std::shared_ptr<upload_task>& _task, int32_t _result);
        void on_gateway(const std::shared_ptr<upload_task>& _task, int32_t _result);
        void on_range_sent(const std::shared_ptr<upload_task>& _task, int32_t _result);
        void record_success(const upload_task& _task);

        // Runs _step on the loader's thread with the task, then _done here with its result; neither
        // runs once the task (or, for _done, the loader) is gone.
        void queue_step(const std::shared_ptr<upload_task>& _task, int32_t (upload_task::*_step)(),
                        void (loader::*_done)(const std::shared_ptr<upload_task>&, int32_t));

        std::unique_ptr<async_executer> executer_;
        std::list<std::shared_ptr<fs_loader_task>> tasks_;
        event_sink event_sink_;
    };
} // namespace core::wim
