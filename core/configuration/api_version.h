#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace core
{
    // The client API version: what this client implements (value 47), what the service admits
    // (value 48, which only the external configuration changes) and the effective one used everywhere.
    class api_version_info
    {
    public:
        static constexpr int32_t min_version = 71;

        api_version_info();

        int32_t client_version() const { return client_version_.load(std::memory_order_acquire); }
        int32_t server_version() const { return server_version_.load(std::memory_order_acquire); }
        int32_t effective_version() const { return effective_version_.load(std::memory_order_acquire); }
        // "/api/v" and the effective version.
        std::string api_path() const;

        // Core thread, after the external configuration changed: re-reads the admitted version; true
        // (and the URL table rebuilt) only when the effective version changed.
        bool update();

        // Replaces both versions (tests) and rebuilds the URL table with the new effective one.
        void set_versions(int32_t _client, int32_t _server);

        // max(71, min(client, server)).
        static int32_t compute_effective(int32_t _client, int32_t _server);

    private:
        std::atomic<int32_t> client_version_{min_version};
        std::atomic<int32_t> server_version_{min_version};
        std::atomic<int32_t> effective_version_{min_version};
    };

    api_version_info& get_api_version_info();
} // namespace core
