#include "paths.h"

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

    QString getReportsPath()
    {
        return QStringLiteral("%1/reports").arg(getProductDataPath());
    }
} // namespace common::utils
