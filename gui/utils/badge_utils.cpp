#include "gui/utils/badge_utils.h"

namespace Utils
{
    QString getUnreadsBadgeText(int _count)
    {
        if (_count <= 0)
            return QString();
        if (_count < 1000)
            return QString::number(_count);
        if (_count < 10000)
            return QString::number(_count / 1000) + QLatin1Char('k');
        return QStringLiteral("9k+");
    }
} // namespace Utils
