#include "external_config.h"

#include <thread>

namespace config::hosts
{
    external_url_config& external_url_config::instance()
    {
        static external_url_config object;
        return object;
    }

    std::shared_ptr<const external_url_config::config_p> external_url_config::current() const
    {
        while (lock_.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
        auto copy = config_;
        lock_.clear(std::memory_order_release);
        return copy;
    }

    void external_url_config::install(std::shared_ptr<const config_p> _config)
    {
        while (lock_.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
        config_.swap(_config);
        lock_.clear(std::memory_order_release);
        // the previous document is released here, outside the lock
    }

    void external_url_config::clear()
    {
        install({});
    }

    bool external_url_config::is_loaded() const
    {
        return current() != nullptr;
    }

    std::string external_url_config::get_host(host_url_type _type) const
    {
        if (const auto config = current())
        {
            for (const auto& record : config->hosts)
            {
                if (record.type == _type)
                    return record.host;
            }
        }
        return {};
    }

    std::vector<std::string> external_url_config::get_hosts(host_url_type _type) const
    {
        std::vector<std::string> hosts;
        const auto config = current();
        if (!config)
            return hosts;
        for (const auto& record : config->hosts)
        {
            if (record.type == _type)
            {
                hosts.push_back(record.host);
                break;
            }
        }
        const auto [first, last] = config->supplementary_hosts.equal_range(_type);
        for (auto it = first; it != last; ++it)
            hosts.push_back(it->second);
        return hosts;
    }

    std::vector<external_url_config::host_record> external_url_config::get_main_hosts() const
    {
        const auto config = current();
        return config ? config->hosts : std::vector<host_record>{};
    }

    std::map<std::string, std::set<std::string>> external_url_config::get_template_domains() const
    {
        const auto config = current();
        return config ? config->template_domains : std::map<std::string, std::set<std::string>>{};
    }
} // namespace config::hosts
