#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core::features
{
    // Integer value of the remote configuration under _key; nothing while no remote configuration
    // is loaded or when it holds no integer there.
    std::optional<int64_t> remote_int_value(std::string_view _key);

    // zstd compression level: remote "im-zstd-compression-level", default the product value, else 3.
    int32_t zstd_compression_level();

    // Where the request dictionary is downloaded from: remote "im-zstd-dict-request"; default "https://"
    // and the product URL zstd_request_dict, or the built-in dictionary's name when that URL is empty.
    std::string zstd_request_dict_url();
    // The same for responses: remote "im-zstd-dict-response", product URL zstd_response_dict.
    std::string zstd_response_dict_url();

    // Minutes between cache clean-ups: remote "cleanup_period_sec" / 60, 10 when that gives 0.
    int64_t cleanup_period();

    // Hours after which a cached file is deleted: remote "delete_files_older_sec" / 3600, 168 when that gives 0.
    int64_t delete_files_older();

    // Most files deleted in one clean-up: remote "max_delete_files".
    int64_t max_delete_files();
} // namespace core::features
