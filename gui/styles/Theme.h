#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <rapidjson/fwd.h>

#include "gui/styles/ColorMap.h"
#include "gui/styles/WallpaperId.h"

namespace Styling
{
    class Theme;
    class ThemeWallpaper;
    using ThemePtr = std::shared_ptr<Theme>;
    using WallpaperPtr = std::shared_ptr<ThemeWallpaper>;
    using WallpapersVector = std::vector<WallpaperPtr>;

    // One variant (light or dark) of a colour theme with the wallpapers made for it.
    class Theme
    {
    public:
        Theme();
        // Shares the wallpapers of _other.
        Theme(const Theme& _other) = default;
        Theme& operator=(const Theme& _other) = default;

        // Reads a theme object of the description for one variant; every key is optional and
        // unexpected types are ignored.
        void unserialize(const rapidjson::Value& _object, bool _dark);

        // Adds a wallpaper unless one with its id is present; the default wallpaper goes first.
        void addWallpaper(const WallpaperPtr& _wallpaper);
        WallpaperPtr getWallpaper(const WallpaperId& _id) const;
        WallpaperPtr getWallpaper(const QString& _id) const { return getWallpaper(WallpaperId(_id)); }
        WallpaperPtr getFirstWallpaper() const;

        const ColorMap& getColors() const { return colors_; }
        ColorMap& getColors() { return colors_; }
        const QColor& getColor(StyleVariable _role) const { return colors_.getColor(_role); }

        const QString& getId() const { return id_; }
        const QString& getName() const { return name_; }
        const WallpapersVector& getWallpapers() const { return wallpapers_; }
        const QString& getDefaultWallpaperId() const { return defaultWallpaperId_; }
        int getDefaultWallpaperIdHash() const { return defaultWallpaperIdHash_; }
        int getIdHash() const { return idHash_; }
        bool isUnderline() const { return underline_; }
        bool isDark() const { return dark_; }
        bool isHidden() const { return hidden_; }

    private:
        ColorMap colors_;
        QString id_;
        QString name_;
        WallpapersVector wallpapers_;
        QString defaultWallpaperId_;
        int defaultWallpaperIdHash_ = 0;
        int idHash_ = 0;
        bool underline_ = false;
        bool dark_ = false;
        bool hidden_ = false;
    };

    ThemePtr makeThemeCopy(const ThemePtr& _theme);
    // Reads a wallpaper object for _theme and adds a shared copy of it to the theme.
    void addWallpaperFromJson(const ThemePtr& _theme, const rapidjson::Value& _object);
} // namespace Styling
