#include "url_config.h"

#include <memory>
#include <mutex>

#include "api_version.h"
#include "libquorix/src/quorix.h"

namespace core::urls
{
    namespace
    {
        using config::hosts::host_url_type;

        // Readers copy the pointer under the lock, so a rebuild never shows them a half-filled table.
        struct table_holder
        {
            std::mutex mutex;
            std::shared_ptr<const url_table> table;
        };

        table_holder& holder()
        {
            static table_holder h;
            return h;
        }

        std::shared_ptr<const url_table> current_table()
        {
            auto& h = holder();
            std::lock_guard lock(h.mutex);
            if (!h.table)
                h.table = std::make_shared<const url_table>(make_url_table(get_api_version_info().api_path()));
            return h.table;
        }
    } // namespace

    url_table make_url_table(std::string_view _api_path)
    {
        const std::string p(_api_path);
        return {
            {url_type::wim, host_url_type::base, p + "/wim/"},
            {url_type::rapi, host_url_type::base, p + "/rapi/"},
            {url_type::store, host_url_type::base, p + "/store"},
            {url_type::files, host_url_type::base, p + "/files"},
            {url_type::files_preview, host_url_type::base_binary, p + "/files/preview"},
            {url_type::smsreg, host_url_type::base, p + "/smsreg"},
            {url_type::wapi, host_url_type::base, p + "/wapi"},
            {url_type::misc_www, host_url_type::base, p + "/misc/www"},
            {url_type::misc_preview, host_url_type::base, p + "/misc/preview"},
            {url_type::misc, host_url_type::base, p + "/misc"},
            {url_type::smsapi, host_url_type::base, p + "/smsapi"},
            {url_type::wim_voip, host_url_type::base, p + "/wim"},
            {url_type::oauth2_authorize, host_url_type::oauth_auth, {}},
            {url_type::oauth2_token, host_url_type::oauth_token, {}},
            {url_type::oauth2_redirect, host_url_type::oauth_redirect, {}},
            {url_type::statlyn_s2s, host_url_type::base, p + "/statlyn-s2s/v1"},
            {url_type::files_info, host_url_type::base, p + "/files/info/"},
            {url_type::files_avatar, host_url_type::base_binary, p + "/files/avatar"},
            {url_type::url_content, host_url_type::base_binary, p + "/misc/preview/getURLContent"},
            {url_type::files_sticker, host_url_type::base_binary, p + "/files/sticker"},
            {url_type::wallpapers, host_url_type::base_binary, "/images/wallpapers/"},
            {url_type::tasks, host_url_type::base, p + "/tasks/"},
            {url_type::updates_landing, host_url_type::updates_custom_landing, {}},
            {url_type::glenta_idm, host_url_type::glenta_api, p + "/idm/"},
        };
    }

    void rebuild_table()
    {
        auto table = std::make_shared<const url_table>(make_url_table(get_api_version_info().api_path()));
        auto& h = holder();
        std::shared_ptr<const url_table> old;
        {
            std::lock_guard lock(h.mutex);
            old = std::exchange(h.table, std::move(table));
        }
    }

    std::string get_url(url_type _type, int _scheme)
    {
        const auto table = current_table();
        for (const auto& entry : *table)
        {
            if (entry.type != _type)
                continue;
            std::string url = _scheme == 1 ? "https://" : "";
            url += config::hosts::get_host_url(entry.host);
            url += entry.path;
            return url;
        }
        return {};
    }

    bool is_one_domain_url(std::string_view _url)
    {
        const auto needle = quorixlib::value_string("one_domain_url", config::hosts::get_host_url(host_url_type::base));
        if (needle.empty())
            return true;
        return _url.find(needle) != std::string_view::npos;
    }
} // namespace core::urls
