#include "paths.h"

#include <unistd.h>

#include <QStandardPaths>

#include "common.shared/config/config.h"
#include "platform/data_location.h"

namespace common::utils
{
    QString getProductDataPath()
    {
        auto folder = config::get().qstring_value(config::values::product_path);
        if (config::get().is_develop())
            folder += QStringLiteral(" develop");
        return QStringLiteral("%1/%2").arg(platform::app_data_root(), folder);
    }

    QString getExternalConfigFileName()
    {
        return QStringLiteral("brixel-config.json");
    }

    QString getExternalConfigFilePath()
    {
        return QStringLiteral("%1/%2").arg(getProductDataPath(), getExternalConfigFileName());
    }

    QString getReportsPath()
    {
        return QStringLiteral("%1/reports").arg(getProductDataPath());
    }

    QString getSendedReportsPath()
    {
        return QStringLiteral("%1/sended").arg(getReportsPath());
    }

    QString getProxySettingsPath(bool)
    {
        const auto folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (folder.isEmpty() || getProductNameShort().isEmpty())
            return QString();
        return QStringLiteral("%1/%2/proxy.ini").arg(folder, getProductNameShort());
    }

    QString getProductNameShort()
    {
        return config::get().qstring_value(config::values::product_name_short);
    }

    QString getDesktopAppName()
    {
        return getProductNameShort() + QStringLiteral(".desktop");
    }

    QString getProductKey()
    {
        return QStringLiteral("palvex");
    }

    bool isSiblingProductBuild()
    {
        const auto key = getProductKey();
        return key == QLatin1String("brixel") || key == QLatin1String("vux") || key == QLatin1String("hollis");
    }

    QString getDefaultCallAvatarId()
    {
        return QStringLiteral("~default_call_avatar_id~");
    }

    bool isUserAdmin()
    {
        return geteuid() == 0;
    }
} // namespace common::utils
