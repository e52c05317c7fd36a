#pragma once

#include <string>

// Client credentials of the OAuth2 identity provider that a deployment sets at build or start time.
// They are never logged.
namespace config
{
    // Environment variables that replace the defaults.
    inline constexpr const char* oauth2_client_id_env = "PALVEX_OAUTH2_CLIENT_ID";
    inline constexpr const char* oauth2_client_secret_env = "PALVEX_OAUTH2_CLIENT_SECRET";

    // The client id and secret of the "keycloak" provider flavour.
    std::string oauth2_client_id();
    std::string oauth2_client_secret();
} // namespace config
