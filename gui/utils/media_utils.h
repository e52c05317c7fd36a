#pragma once

#include <QColor>

#include "gui/styles/ThemeColorKey.h"

namespace Utils
{
    enum class MediaType
    {
        Microphone = 0,
        Camera = 1,
    };

    enum MediaPermission
    {
        MediaPermissionDenied = 2,
        MediaPermissionAllowed = 3,
    };

    // Whether the device may be used. This platform keeps no consent store for it, so the
    // answer is always "allowed".
    int getMediaPermission(MediaType _type);

    // The keyboard-focus colour of the composer's buttons.
    QColor getPrimaryFocusColor();
    Styling::ThemeColorKey getPrimaryFocusColorKey();
} // namespace Utils
