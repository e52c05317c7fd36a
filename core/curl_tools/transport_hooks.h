#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/proxy_settings.h"

namespace core::tools
{
    class zstd_dictionary_store;
}

// What the HTTP transport needs of the core runtime. The core dispatcher installs these when it starts;
// until then a transfer uses a default proxy record, registers no timer and records no statistics.
namespace core::transport_hooks
{
    struct hooks
    {
        // The proxy settings in force (the proxy manager's current record).
        std::function<proxy_settings()> get_proxy_settings;
        // Runs a function every _period_ms on the core thread; the timer id, 0 when there is no scheduler.
        std::function<uint32_t(std::function<void()> _function, int64_t _period_ms)> add_timer;
        // Records a usage-statistics event with one integer property; empty while there is no statistics object.
        std::function<void(int32_t _event, std::string_view _property, int32_t _value)> insert_event;

        // The core's zstd dictionaries: the store and the names of its newest request and response
        // dictionaries, each name only while the feature that enables it is on (empty otherwise).
        std::function<std::shared_ptr<tools::zstd_dictionary_store>()> get_dictionary_store;
        std::function<std::string()> get_request_dictionary;
        std::function<std::string()> get_response_dictionary;
    };

    // Replaces all hooks at once; empty members fall back to the defaults above.
    void install(hooks _hooks);
    void reset();

    proxy_settings get_proxy_settings();
    uint32_t add_timer(std::function<void()> _function, int64_t _period_ms);
    void insert_event(int32_t _event, std::string_view _property, int32_t _value);
    // Null and empty names while no dictionary store is installed.
    std::shared_ptr<tools::zstd_dictionary_store> get_dictionary_store();
    std::string get_request_dictionary();
    std::string get_response_dictionary();
} // namespace core::transport_hooks
