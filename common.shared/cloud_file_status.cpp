#include "cloud_file_status.h"

namespace core
{
    cloud_file_status cloud_file_status_from_string(std::string_view _text)
    {
        if (_text == "upload_in_progress")
            return cloud_file_status::upload_in_progress;
        if (_text == "saved")
            return cloud_file_status::saved;
        return cloud_file_status::not_saved;
    }

    std::string_view cloud_file_status_to_string(cloud_file_status _status)
    {
        switch (_status)
        {
        case cloud_file_status::upload_in_progress:
            return "upload_in_progress";
        case cloud_file_status::saved:
            return "saved";
        default:
            return "not_saved";
        }
    }
} // namespace core
