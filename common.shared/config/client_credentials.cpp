#include "client_credentials.h"

#include <QByteArray>

namespace config
{
    namespace
    {
        std::string setting_or(const char* _env, const char* _default)
        {
            const auto setting = qgetenv(_env);
            return setting.isEmpty() ? std::string(_default) : setting.toStdString();
        }
    } // namespace

    std::string oauth2_client_id()
    {
        return setting_or(oauth2_client_id_env, "palvexdsk");
    }

    std::string oauth2_client_secret()
    {
        return setting_or(oauth2_client_secret_env, "palvex_desk_auth");
    }
} // namespace config
