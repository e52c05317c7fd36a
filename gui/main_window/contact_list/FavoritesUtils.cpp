#include "gui/main_window/contact_list/FavoritesUtils.h"

#include <QCoreApplication>

#include "gui/my_info.h"

namespace Favorites
{
    QString aimId()
    {
        return Ui::getMyInfo()->aimId();
    }

    bool isFavorites(const QString& _aimId)
    {
        // before sign-in there is no own id, and an empty id is no chat at all
        return !_aimId.isEmpty() && _aimId == aimId();
    }

    QString name()
    {
        return QCoreApplication::translate("favorites", "Favorites");
    }
} // namespace Favorites
