#include "gui/main_window/contact_list/ContactDisplayName.h"

#include "gui/cache/FriendlyContainer.h"
#include "gui/cache/avatars/AvatarStorage.h"
#include "gui/main_window/contact_list/FavoritesUtils.h"
#include "gui/utils/default_avatars.h"

namespace Logic
{
    QString getContactDisplayName(int _mode, const QString& _aimId)
    {
        if ((_mode & ShowFavorites) != 0 && Favorites::isFavorites(_aimId))
            return Favorites::name();
        return GetFriendlyContainer()->getFriendly(_aimId);
    }

    QPixmap getContactAvatar(int _mode, const QString& _aimId, const QString& _displayName, int _sizePx, bool& _isDefault, bool _style,
                             int _rowState, bool _compact)
    {
        Q_UNUSED(_rowState)
        Q_UNUSED(_compact)
        if ((_mode & ShowFavorites) != 0 && Favorites::isFavorites(_aimId))
        {
            _isDefault = true;
            return Utils::getDefaultAvatar(_aimId, Favorites::name(), _sizePx);
        }
        return GetAvatarStorage()->GetRounded(_aimId, _displayName, _sizePx, _isDefault, _style);
    }
} // namespace Logic
