// The session's hold on downloads in flight and on the cached metadata of shared files.

#include "async_loader/async_loader.h"
#include "core/async_task.h"
#include "core/curl_handler.h"
#include "im.h"

namespace core::wim
{
    void im::raise_download_priority(int64_t _proc_id)
    {
        curl_handler::instance().raise_task(_proc_id);
    }

    void im::update_file_meta_check_result(const std::string& _file_id, int32_t _result)
    {
        const auto path = get_async_loader()->get_meta_path_of(_file_id);
        if (path.empty())
            return;
        async_tasks_->run_async_function(
            [path, _result]
            {
                async_loader::update_meta_check_result(path, _result);
                return 0;
            });
    }

    void im::update_file_meta_cloud_status(const std::string& _file_id, int32_t _status)
    {
        const auto path = get_async_loader()->get_meta_path_of(_file_id);
        if (path.empty())
            return;
        async_tasks_->run_async_function(
            [path, _status]
            {
                async_loader::update_meta_cloud_status(path, _status);
                return 0;
            });
    }
} // namespace core::wim
