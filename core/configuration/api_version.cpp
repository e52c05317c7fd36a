#include "api_version.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "common.shared/config/config.h"
#include "url_config.h"

namespace core
{
    namespace
    {
        std::optional<int32_t> integer_value(config::values _id)
        {
            const auto value = config::get().value(_id);
            if (const auto number = std::get_if<int64_t>(&value))
                return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*number)));
            return std::nullopt;
        }
    } // namespace

    api_version_info::api_version_info()
    {
        // a value of the configuration that is not an integer counts as absent
        const int32_t client = integer_value(config::values::client_api_version).value_or(min_version);
        const int32_t server = integer_value(config::values::server_api_version).value_or(client);
        client_version_ = client;
        server_version_ = server;
        effective_version_ = compute_effective(client, server);
    }

    int32_t api_version_info::compute_effective(int32_t _client, int32_t _server)
    {
        return std::max(min_version, std::min(_client, _server));
    }

    std::string api_version_info::api_path() const
    {
        return "/api/v" + std::to_string(effective_version());
    }

    bool api_version_info::update()
    {
        const int32_t client = client_version();
        const int32_t server = integer_value(config::values::server_api_version).value_or(client);
        server_version_ = server;
        const int32_t effective = compute_effective(client, server);
        if (effective_version_.exchange(effective) == effective)
            return false;
        urls::rebuild_table();
        return true;
    }

    void api_version_info::set_versions(int32_t _client, int32_t _server)
    {
        client_version_ = _client;
        server_version_ = _server;
        effective_version_ = compute_effective(_client, _server);
        urls::rebuild_table();
    }

    api_version_info& get_api_version_info()
    {
        static api_version_info info;
        return info;
    }
} // namespace core
