#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

#include "gui/styles/StyleSheetGenerator.h"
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

        // Ready-made style sheets. The texts take their colours from these parameters now;
        // the generators resolve theirs against the global parameters whenever they generate.
        QString getLineEditQss(bool _error, int _height, StyleVariable _border, double _alpha) const;
        // An INVALID role gives a transparent border.
        QString getLineEditCustomQss(StyleVariable _focus, StyleVariable _border, int _height) const;
        QString getLineEditDisabledQss(int _height, StyleVariable _border, double _alpha) const;
        QString getTextInputWithHeightQss(bool _error, int _height) const;
        QString getTextInputQss(bool _error) const;
        void fillTextInputQss(QString& _text, bool _error) const;
        QString getTextBrowserQss(bool _showBorder, StyleVariable _border) const;
        QString getTextBrowserErrorQss() const;
        QString getTextEditBoxQss() const;
        QString getSmilesMenuQss() const;
        QString getStickerPackInfoQss() const;
        QString getContactUsQss() const;
        QString getButtonWithMenuQss() const;
        QString getTitleBarQss() const;
        QString getThinScrollBarQss() const;
        StyleSheetGeneratorPtr getContextMenuQss(int _itemHeight, int _paddingLeft, int _paddingRight, int _iconPadding) const;
        StyleSheetGeneratorPtr getContextMenuDarkQss(int _itemHeight, int _paddingLeft, int _paddingRight, int _iconPadding) const;
        StyleSheetGeneratorPtr getFlatMenuQss(StyleVariable _border) const;
        StyleSheetGeneratorPtr getComboBoxQss() const;
        StyleSheetGeneratorPtr getScrollBarQss(int _width, int _margin, bool _dark) const;
        StyleSheetGeneratorPtr getTreeViewQss() const;
        StyleSheetGeneratorPtr getLoginPageQss() const;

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
