#include "data_location.h"

#include <QDir>
#include <QStandardPaths>

namespace platform
{
    QString app_data_root()
    {
        const auto overridden = qEnvironmentVariable(data_location_env);
        if (!overridden.isEmpty())
            return QDir::cleanPath(QDir::fromNativeSeparators(overridden));
        auto root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (root.isEmpty())
            root = QDir::homePath() + QStringLiteral("/.local/share");
        return QDir::cleanPath(root);
    }
}
