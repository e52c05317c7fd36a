#include "common.shared/utils/image_extension.h"

#include <QLatin1String>

namespace Utils
{
    bool isImageExtension(QStringView _suffix)
    {
        static constexpr const char* extensions[] = {"gif", "jpg", "jpeg", "png", "bmp", "tif", "tiff", "webp"};
        for (const char* ext : extensions)
        {
            if (_suffix.compare(QLatin1String(ext), Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
} // namespace Utils
