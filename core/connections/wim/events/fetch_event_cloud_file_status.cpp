#include "fetch_event_cloud_file_status.h"

#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_cloud_file_status::fetch_event_cloud_file_status() = default;

    fetch_event_cloud_file_status::~fetch_event_cloud_file_status() = default;

    void fetch_event_cloud_file_status::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_cloud_file_status(this, std::move(_on_complete));
    }
} // namespace core::wim
