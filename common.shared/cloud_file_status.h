#pragma once

#include <cstdint>
#include <string_view>

namespace core
{
    // The state of a shared file's copy in the user's cloud storage.
    enum class cloud_file_status : int32_t
    {
        not_saved = 0,
        upload_in_progress = 1,
        saved = 2,
    };

    cloud_file_status cloud_file_status_from_string(std::string_view _text);
    std::string_view cloud_file_status_to_string(cloud_file_status _status);
} // namespace core
