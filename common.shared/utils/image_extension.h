#pragma once

#include <QString>
#include <QStringView>

namespace Utils
{
    // True, ignoring case, for the suffixes of still images and "gif".
    bool isImageExtension(QStringView _suffix);
} // namespace Utils
