#pragma once

#include <QPixmap>
#include <QString>

namespace Logic
{
    // Mode bits of the two calls below: 1 shows the own chat as "Favorites".
    enum ContactDisplayMode
    {
        ShowFavorites = 0x1,
    };

    QString getContactDisplayName(int _mode, const QString& _aimId);
    // _isDefault tells whether the picture is a letter avatar; _style, _rowState and _compact are
    // for the variants of the own chat's picture, which this build draws as one letter avatar.
    QPixmap getContactAvatar(int _mode, const QString& _aimId, const QString& _displayName, int _sizePx, bool& _isDefault,
                             bool _style = false, int _rowState = 0, bool _compact = false);
} // namespace Logic
