#pragma once

#include <QString>

namespace common::utils
{
    // The product's per-user data folder: the application-data root and the product folder name,
    // no trailing separator.
    QString getProductDataPath();

    // The crash reports folder inside the product data folder.
    QString getReportsPath();
} // namespace common::utils
