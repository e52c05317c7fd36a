#include "gui/utils/media_utils.h"

#include "gui/styles/ThemeParameters.h"

namespace Utils
{
    int getMediaPermission(MediaType)
    {
        return MediaPermissionAllowed;
    }

    QColor getPrimaryFocusColor()
    {
        return Styling::getColor(getPrimaryFocusColorKey());
    }

    Styling::ThemeColorKey getPrimaryFocusColorKey()
    {
        return Styling::ThemeColorKey(Styling::StyleVariable::PRIMARY, 0.2);
    }
} // namespace Utils
