#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host_config.h"

namespace core::urls
{
    // The kinds of service URL; every value 0-23 has one row in the table.
    enum class url_type : int32_t
    {
        wim = 0,
        rapi = 1,
        store = 2,
        files = 3,
        files_preview = 4,
        smsreg = 5,
        wapi = 6,
        misc_www = 7,
        misc_preview = 8,
        misc = 9,
        smsapi = 10,
        wim_voip = 11,
        oauth2_authorize = 12,
        oauth2_token = 13,
        oauth2_redirect = 14,
        statlyn_s2s = 15,
        files_info = 16,
        files_avatar = 17,
        url_content = 18,
        files_sticker = 19,
        wallpapers = 20,
        tasks = 21,
        updates_landing = 22,
        glenta_idm = 23,
    };

    struct url_entry
    {
        url_type type;
        config::hosts::host_url_type host;
        std::string path;
    };

    using url_table = std::vector<url_entry>;

    // The 24 rows for the given API path prefix ("/api/vN").
    url_table make_url_table(std::string_view _api_path);

    // _scheme 1 puts "https://" in front; any other value gives the URL without scheme.
    // An unknown type gives the empty string.
    std::string get_url(url_type _type, int _scheme);

    // Whether the URL lies on the service's single API domain (remote "one_domain_url", by default
    // the main API host); an empty needle matches every URL.
    bool is_one_domain_url(std::string_view _url);

    // Rebuilds the process-wide table for the current effective version.
    void rebuild_table();
} // namespace core::urls
