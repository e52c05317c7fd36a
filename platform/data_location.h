#pragma once

#include <QString>

namespace platform
{
    // Environment variable that moves the application-data root (tests, --develop).
    inline constexpr const char* data_location_env = "PALVEX_DATA_DIR";

    // The per-user application-data root, no trailing separator.
    QString app_data_root();
}
