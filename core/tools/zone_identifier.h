#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace core::tools
{
    struct zone_identifier_params
    {
        std::filesystem::path file;
        // the URL the file came from
        std::string referrer_url;
        // the product's host URL
        std::string host_url;
    };

    enum zone_identifier_result : int32_t
    {
        zone_identifier_written = 0,
        zone_identifier_write_failed = 3,
        zone_identifier_no_file = 4,
    };

    // Marks a downloaded file with where it came from, in the extended attributes
    // "user.xdg.origin.url" (the host URL, "https://" added when it holds none) and
    // "user.xdg.referrer.url" ("about:internet" without a referrer). A file system without user
    // attributes, or one that refuses them, is no failure: the download stays good.
    int32_t set_zone_identifier(const zone_identifier_params& _params);
} // namespace core::tools
