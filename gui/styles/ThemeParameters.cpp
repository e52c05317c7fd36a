#include "gui/styles/ThemeParameters.h"

#include <QPainter>

#include "common.shared/config/config.h"
#include "gui/app_config.h"
#include "gui/styles/ThemeWallpaper.h"
#include "gui/styles/ThemesContainer.h"

namespace Styling
{
    namespace
    {
        namespace parameters_detail
        {
            QPixmap filledPixmap(const QColor& _color)
            {
                QPixmap pixmap(100, 100);
                pixmap.fill(_color);
                return pixmap;
            }

            const ColorMap& emptyColors()
            {
                static const ColorMap empty;
                return empty;
            }
        } // namespace parameters_detail
    }     // namespace

    ThemeParameters::ThemeParameters(ThemePtr _theme, WallpaperPtr _wallpaper)
        : theme_(std::move(_theme)), wallpaper_(std::move(_wallpaper))
    {
    }

    const ColorMap& ThemeParameters::source() const
    {
        if (wallpaper_)
            return wallpaper_->getColors();
        if (theme_)
            return theme_->getColors();
        return parameters_detail::emptyColors();
    }

    QColor ThemeParameters::getColor(StyleVariable _role) const
    {
        return source().getColor(_role);
    }

    QColor ThemeParameters::getColor(StyleVariable _role, double _alpha) const
    {
        QColor color = getColor(_role);
        color.setAlphaF(_alpha);
        return color;
    }

    QString ThemeParameters::getColorHex(StyleVariable _role) const
    {
        return getColor(_role).name(QColor::HexArgb);
    }

    QString ThemeParameters::getColorHex(StyleVariable _role, double _alpha) const
    {
        return getColor(_role, _alpha).name(QColor::HexArgb);
    }

    int ThemeParameters::getHash() const
    {
        return (wallpaper_ ? wallpaper_->getIdHash() : 0) ^ (theme_ ? theme_->getIdHash() : 0);
    }

    WallpaperPtr ThemeParameters::wallpaperOrGlobal() const
    {
        return wallpaper_ ? wallpaper_ : getThemesContainer().getGlobalWallpaper();
    }

    QPixmap ThemeParameters::getChatWallpaper() const
    {
        const auto wallpaper = wallpaperOrGlobal();
        if (!wallpaper)
            return parameters_detail::filledPixmap(theme_ ? theme_->getColor(StyleVariable::APP_PRIMARY) : getFallbackColor());
        if (wallpaper->hasPicture())
        {
            if (wallpaper->getImagePixmap().isNull())
            {
                getThemesContainer().requestWallpaperImage(wallpaper);
                return parameters_detail::filledPixmap(wallpaper->getBgColor());
            }
            return wallpaper->getImagePixmap();
        }
        return parameters_detail::filledPixmap(wallpaper->getBgColor());
    }

    QColor ThemeParameters::getChatWallpaperColor() const
    {
        const auto wallpaper = wallpaperOrGlobal();
        return wallpaper ? wallpaper->getBgColor() : QColor();
    }

    bool ThemeParameters::isChatWallpaperImageLoaded() const
    {
        const auto wallpaper = wallpaperOrGlobal();
        return wallpaper && !wallpaper->getImagePixmap().isNull();
    }

    bool ThemeParameters::isChatWallpaperPlainColor() const
    {
        const auto wallpaper = wallpaperOrGlobal();
        return wallpaper && !wallpaper->hasPicture();
    }

    bool ThemeParameters::isChatWallpaperTiled() const
    {
        const auto wallpaper = wallpaperOrGlobal();
        return wallpaper && wallpaper->isTiled();
    }

    void ThemeParameters::requestChatWallpaper() const
    {
        if (const auto wallpaper = wallpaperOrGlobal())
            getThemesContainer().requestWallpaperImage(wallpaper);
    }

    bool ThemeParameters::isChatWallpaperBorderNeeded() const
    {
        return wallpaper_ && wallpaper_->isBorderNeeded();
    }

    QColor ThemeParameters::getAppTitlebarColor(bool _noMarker, bool _primary) const
    {
        auto role = _primary ? StyleVariable::APP_PRIMARY : StyleVariable::APP_SECONDARY;
        if (!_noMarker)
        {
            const auto* appConfig = Ui::getAppConfig();
            if (config::get().is_debug_config())
                role = StyleVariable::SECONDARY_RAINBOW_BLUE;
            else if (appConfig && appConfig->hasCustomDevId())
                role = StyleVariable::SECONDARY_RAINBOW_WARM;
        }
        return getParameters().getColor(role);
    }

    ThemeParameters getParameters(const QString& _aimId)
    {
        const auto& container = getThemesContainer();
        auto theme = container.getCurrentTheme();
        if (!theme)
            qCritical("nullptr theme");
        return ThemeParameters(std::move(theme), _aimId.isEmpty() ? container.getGlobalWallpaper() : container.getContactWallpaper(_aimId));
    }

    QColor getColor(const ThemeColorKey& _key)
    {
        const auto parameters = getParameters(_key.aimId());
        return _key.alpha() ? parameters.getColor(_key.style(), *_key.alpha()) : parameters.getColor(_key.style());
    }

    QColor getColor(StyleVariable _role)
    {
        return getParameters().getColor(_role);
    }

    QString getColorHex(const ThemeColorKey& _key)
    {
        return getColor(_key).name(QColor::HexArgb);
    }

    QColor getParameterColor(const ColorParameter& _parameter)
    {
        return _parameter.isKey() ? getColor(_parameter.key()) : _parameter.fixedColor();
    }

    ThemeColorKey getParameterKey(const ColorParameter& _parameter)
    {
        return _parameter.key();
    }

    bool isParameterValid(const ColorParameter& _parameter)
    {
        return _parameter.isKey() ? _parameter.key().isValid() : _parameter.fixedColor().isValid();
    }

    QColor defaultButtonColor()
    {
        return getColor(StyleVariable::BASE_SECONDARY);
    }

    ThemeColorKey defaultButtonHoverKey()
    {
        return ThemeColorKey(StyleVariable::BASE_SECONDARY_HOVER);
    }

    QColor defaultButtonHoverColor()
    {
        return getColor(defaultButtonHoverKey());
    }

    QColor defaultButtonPressedColor()
    {
        return getColor(StyleVariable::BASE_SECONDARY_ACTIVE);
    }

    ThemeColorKey getPrimarySelectedKey()
    {
        return ThemeColorKey(StyleVariable::PRIMARY, 0.2);
    }

    QColor getPrimarySelectedColor()
    {
        return getColor(getPrimarySelectedKey());
    }

    const ThemeColorKey& scrollBarBackgroundKey()
    {
        static const ThemeColorKey key(StyleVariable::GHOST_LIGHT_INVERSE);
        return key;
    }

    const ThemeColorKey& scrollBarHandleKey(bool _dark)
    {
        static const ThemeColorKey dark(StyleVariable::DARK_BASE_TERTIARY);
        static const ThemeColorKey light(StyleVariable::GHOST_SECONDARY_INVERSE);
        return _dark ? dark : light;
    }

    const ThemeColorKey& scrollBarHandleHoverKey(bool _dark)
    {
        static const ThemeColorKey dark(StyleVariable::DARK_BASE_TERTIARY);
        static const ThemeColorKey light(StyleVariable::GHOST_SECONDARY_INVERSE_HOVER);
        return _dark ? dark : light;
    }

    QColor getScrollBarBackgroundColor()
    {
        return getColor(scrollBarBackgroundKey());
    }

    QColor getScrollBarHandleColor(bool _dark)
    {
        return getColor(scrollBarHandleKey(_dark));
    }

    QColor getScrollBarHandleHoverColor(bool _dark)
    {
        return getColor(scrollBarHandleHoverKey(_dark));
    }
} // namespace Styling
