#include "gui/utils/migration.h"

#include <QDir>

#include "common.shared/config/config.h"
#include "common.shared/utils/paths.h"

namespace migration_detail
{
    // The earlier edition's folder.
    const QString oldProductLabel = QStringLiteral("Тамрин");
} // namespace migration_detail

namespace Utils
{
    bool migrateFromTamrinToPalvex()
    {
        qInfo("[migration] start migration from tamrin to palvex");
        const auto current = common::utils::getProductDataPath();
        const auto productName = config::get().qstring_value(config::values::product_name);
        const QString old = current.left(current.size() - productName.size()) + migration_detail::oldProductLabel;
        if (QFileInfo::exists(current))
        {
            qInfo("[migration] product data folder exists %s", qUtf8Printable(current));
            return false;
        }
        if (QFileInfo::exists(old))
        {
            if (QDir().rename(old, current))
                return true;
            qWarning("[migration] tamrin->palvex mv %s to %s failed", qUtf8Printable(old), qUtf8Printable(current));
            return false;
        }
        return true;
    }
} // namespace Utils
