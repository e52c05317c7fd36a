#include "paths.h"

#include "common.shared/config/config.h"
#include "platform/data_location.h"

namespace common::utils
{
    QString getProductDataPath()
    {
        return QStringLiteral("%1/%2").arg(platform::app_data_root(), config::get().qstring_value(config::values::product_path));
    }

    QString getReportsPath()
    {
        return QStringLiteral("%1/reports").arg(getProductDataPath());
    }
} // namespace common::utils
