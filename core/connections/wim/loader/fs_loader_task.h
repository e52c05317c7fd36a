#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/connections/wim/async_loader/loader_types.h"
#include "core/connections/wim/wim_packet_params.h"

namespace core::wim
{
    class loader;
    class web_file_info;

    // A task of the upload loader: its id, the session's request parameters at its start, and the
    // code of its last failed step (a task in the loader's list with an error is suspended).
    class fs_loader_task
    {
    public:
        fs_loader_task(std::string _id, wim_packet_params _params) : id_(std::move(_id)), wim_params_(std::move(_params)) {}
        virtual ~fs_loader_task() = default;

        virtual void on_result(int32_t _error) = 0;
        virtual void on_progress() = 0;
        virtual void resume(loader& /*_loader*/) {}

        const std::string& get_id() const { return id_; }
        const wim_packet_params& get_wim_params() const { return wim_params_; }
        int32_t get_error() const { return error_; }
        void set_error(int32_t _error) { error_ = _error; }

    private:
        std::string id_;
        wim_packet_params wim_params_;
        int32_t error_ = 0;
    };

    // The callbacks of one upload; set by the caller right after the loader returned them.
    struct upload_progress_handler
    {
        std::function<void(int32_t _error, const web_file_info& _info)> on_result;
        std::function<void(const web_file_info& _info)> on_progress;
    };
} // namespace core::wim
