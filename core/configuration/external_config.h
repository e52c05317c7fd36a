#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host_config.h"

namespace config::hosts
{
    // The organisation's external URL configuration as far as the host table needs it: the installed
    // document's hosts. Downloading and reading the document install it here.
    class external_url_config
    {
    public:
        struct host_record
        {
            host_url_type type;
            std::string host;
        };

        struct config_p
        {
            // main hosts in the order read; look-ups take the first of a type
            std::vector<host_record> hosts;
            // further hosts of a type, in the order read
            std::multimap<host_url_type, std::string> supplementary_hosts;
            // template-domain name -> its hosts (ascending)
            std::map<std::string, std::set<std::string>> template_domains;
        };

        static external_url_config& instance();

        // Replaces the installed document; readers keep the one they already hold.
        void install(std::shared_ptr<const config_p> _config);
        // Drops the installed document.
        void clear();

        bool is_loaded() const;
        std::string get_host(host_url_type _type) const;
        std::vector<std::string> get_hosts(host_url_type _type) const;
        std::vector<host_record> get_main_hosts() const;
        std::map<std::string, std::set<std::string>> get_template_domains() const;

    private:
        std::shared_ptr<const config_p> current() const;

        mutable std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
        std::shared_ptr<const config_p> config_;
    };
} // namespace config::hosts
