#include "gui/utils/WebUtils.h"

#include <QDir>
#include <QWebEngineProfile>

#include "common.shared/config/config.h"
#include "common.shared/utils/paths.h"
#include "core/core.h"

namespace WebUtils
{
    QString editToProductPath(const QString& _path)
    {
        const auto marker = QStringLiteral("Local/%1/").arg(config::get().qstring_value(config::values::product_name_short));
        const auto at = _path.indexOf(marker);
        if (at < 0)
        {
            qWarning("incorrect QtWebEngine storage path");
            return QDir::toNativeSeparators(_path);
        }
        return QDir::toNativeSeparators(
            QStringLiteral("%1/%2/%3")
                .arg(common::utils::getProductDataPath(), QStringLiteral("webengine"), _path.mid(at + marker.size())));
    }

    void setProfilePaths(QWebEngineProfile* _profile)
    {
        if (!_profile)
            return;
        _profile->setCachePath(editToProductPath(_profile->cachePath()));
        _profile->setPersistentStoragePath(editToProductPath(_profile->persistentStoragePath()));
    }

    void writeLog(const QString& _source, const QString& _message)
    {
        const auto line = QStringLiteral("source: %1; message: %2").arg(_source, _message.simplified());
        qInfo().noquote() << QString::fromStdString(core::mask_aimsid(line.toStdString()));
    }
} // namespace WebUtils
