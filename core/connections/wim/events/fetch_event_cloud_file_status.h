#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common.shared/cloud_file_status.h"
#include "fetch_event.h"

namespace core::wim
{
    struct cloud_file_status_info
    {
        std::string link;
        cloud_file_status status = cloud_file_status::not_saved;
        int64_t uploaded = 0; // bytes
        int64_t size = 0;     // bytes
    };

    // "cloudFileStatus": the upload state of a file in the user's cloud storage.
    class fetch_event_cloud_file_status : public fetch_event
    {
    public:
        fetch_event_cloud_file_status();
        ~fetch_event_cloud_file_status() override;

        // 15 without a string "fileHash".
        int32_t parse(const rapidjson::Value& _node_event_data) override;
        void on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete) override;

        const cloud_file_status_info& get_info() const { return info_; }
        const std::string& get_file_id() const { return file_id_; }
        // None when "fileHash" had no "#".
        const std::optional<std::string>& get_source_id() const { return source_id_; }

    private:
        cloud_file_status_info info_;
        std::string file_id_;
        std::optional<std::string> source_id_;
    };
} // namespace core::wim
