#include "fetch_event_cloud_file_status.h"

#include "core/connections/wim/file_hash.h"
#include "core/tools/record_helpers.h"
#include "fetch_event_handlers.h"

namespace core::wim
{
    fetch_event_cloud_file_status::fetch_event_cloud_file_status() = default;

    fetch_event_cloud_file_status::~fetch_event_cloud_file_status() = default;

    int32_t fetch_event_cloud_file_status::parse(const rapidjson::Value& _node_event_data)
    {
        using namespace tools::records;
        read_string(_node_event_data, "link", info_.link);
        std::string status;
        if (read_string(_node_event_data, "status", status))
            info_.status = cloud_file_status_from_string(status);
        read_int64(_node_event_data, "uploadedB", info_.uploaded);
        read_int64(_node_event_data, "sizeB", info_.size);

        std::string hash;
        if (!read_string(_node_event_data, "fileHash", hash))
            return 15;
        auto [file_id, source_id] = split_file_hash(hash);
        file_id_ = std::move(file_id);
        source_id_ = std::move(source_id);
        return 0;
    }

    void fetch_event_cloud_file_status::on_im(std::shared_ptr<fetch_event_handlers> _im, std::shared_ptr<auto_callback> _on_complete)
    {
        _im->on_event_cloud_file_status(this, std::move(_on_complete));
    }
} // namespace core::wim
