#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

#include "gui/styles/Theme.h"
#include "gui/styles/ThemeColorKey.h"

namespace Styling
{
    // The current theme and the wallpaper of one chat, pinned when made: it keeps answering for
    // them when the container switches meanwhile.
    class ThemeParameters
    {
    public:
        ThemeParameters(ThemePtr _theme, WallpaperPtr _wallpaper);

        // From the wallpaper when there is one, else from the theme; "#ffee00" for a missing role.
        QColor getColor(StyleVariable _role) const;
        QColor getColor(StyleVariable _role, double _alpha) const;
        // '#' and eight lower-case hex digits, alpha first.
        QString getColorHex(StyleVariable _role) const;
        QString getColorHex(StyleVariable _role, double _alpha) const;

        // Changes with the theme, its variant, or the wallpaper that applies.
        int getHash() const;

        // Wallpaper queries: on the chat's wallpaper, or the global one when it has none.
        QPixmap getChatWallpaper() const;
        QColor getChatWallpaperColor() const;
        bool isChatWallpaperImageLoaded() const;
        bool isChatWallpaperPlainColor() const;
        bool isChatWallpaperTiled() const;
        void requestChatWallpaper() const;
        // Of the chat's own wallpaper only.
        bool isChatWallpaperBorderNeeded() const;

        // The title bar's colour from the global parameters; a marker colour tells debug and
        // custom-device builds apart unless _noMarker.
        QColor getAppTitlebarColor(bool _noMarker, bool _primary) const;

        const ThemePtr& theme() const { return theme_; }
        const WallpaperPtr& wallpaper() const { return wallpaper_; }

    private:
        const ColorMap& source() const;
        WallpaperPtr wallpaperOrGlobal() const;

        ThemePtr theme_;
        WallpaperPtr wallpaper_;
    };

    // The current theme with the wallpaper of _aimId (the global one for an empty id).
    ThemeParameters getParameters(const QString& _aimId = QString());

    QColor getColor(const ThemeColorKey& _key);
    QColor getColor(StyleVariable _role);
    QString getColorHex(const ThemeColorKey& _key);
    QColor getParameterColor(const ColorParameter& _parameter);
    ThemeColorKey getParameterKey(const ColorParameter& _parameter);
    bool isParameterValid(const ColorParameter& _parameter);

    QColor defaultButtonColor();
    ThemeColorKey defaultButtonHoverKey();
    QColor defaultButtonHoverColor();
    QColor defaultButtonPressedColor();
    ThemeColorKey getPrimarySelectedKey();
    QColor getPrimarySelectedColor();
    QColor getScrollBarBackgroundColor();
    QColor getScrollBarHandleColor(bool _dark);
    QColor getScrollBarHandleHoverColor(bool _dark);
    // The keys of the scroll bar's colours, shared by its style sheet.
    const ThemeColorKey& scrollBarBackgroundKey();
    const ThemeColorKey& scrollBarHandleKey(bool _dark);
    const ThemeColorKey& scrollBarHandleHoverKey(bool _dark);
} // namespace Styling
