#pragma once

#include <memory>

#include "fetch_event.h"

namespace core::wim
{
    // "cloudFileStatus": a file's state in the cloud.
    class fetch_event_cloud_file_status : public fetch_event
    {
    public:
        fetch_event_cloud_file_status();
        ~fetch_event_cloud_file_status() override;

        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;
    };
} // namespace core::wim
