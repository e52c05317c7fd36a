#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <rapidjson/fwd.h>

#include "gui/styles/Theme.h"

namespace Styling
{
    // A chat background of one theme: a picture or a plain colour, with a full copy of the
    // theme's colours and its own overrides over them.
    class ThemeWallpaper
    {
    public:
        // Starts with a copy of the theme's colours.
        explicit ThemeWallpaper(const Theme& _theme);
        ThemeWallpaper(const ThemeWallpaper& _other) = default;
        ThemeWallpaper& operator=(const ThemeWallpaper& _other) = default;

        void unserialize(const rapidjson::Value& _object);

        const ColorMap& getColors() const { return colors_; }
        ColorMap& getColors() { return colors_; }
        const QColor& getColor(StyleVariable _role) const { return colors_.getColor(_role); }

        const WallpaperId& getId() const { return id_; }
        void setId(const WallpaperId& _id) { id_ = _id; }
        int getIdHash() const { return id_.hash(); }
        bool isUser() const { return id_.isUser(); }
        // A picture comes from the core: it has an image address or is the user's own.
        bool hasPicture() const { return !imageUrl_.isEmpty() || id_.isUser(); }

        const QPixmap& getPreviewPixmap() const { return previewPixmap_; }
        const QPixmap& getImagePixmap() const { return imagePixmap_; }
        // Store the pixmap and end the request under way.
        void setPreviewPixmap(const QPixmap& _pixmap);
        void setImagePixmap(const QPixmap& _pixmap);
        void resetImage();

        const QString& getPreviewUrl() const { return previewUrl_; }
        const QString& getImageUrl() const { return imageUrl_; }
        const QString& getParentThemeId() const { return parentThemeId_; }
        void setParentThemeId(const QString& _id) { parentThemeId_ = _id; }

        const QColor& getBgColor() const { return color_; }
        void setBgColor(const QColor& _color) { color_ = _color; }
        const QColor& getTint() const { return tint_; }
        void setTint(const QColor& _color) { tint_ = _color; }
        bool isTiled() const { return tile_; }
        void setTiled(bool _tile) { tile_ = _tile; }
        bool isBorderNeeded() const { return needBorder_; }

        bool isImageRequested() const { return imageRequested_; }
        void setImageRequested(bool _requested) { imageRequested_ = _requested; }
        bool isPreviewRequested() const { return previewRequested_; }
        void setPreviewRequested(bool _requested) { previewRequested_ = _requested; }

    private:
        ColorMap colors_;
        WallpaperId id_;
        QPixmap previewPixmap_;
        QPixmap imagePixmap_;
        QString previewUrl_;
        QString imageUrl_;
        QString parentThemeId_;
        QColor color_;
        QColor tint_;
        bool tile_ = false;
        bool needBorder_ = false;
        bool imageRequested_ = false;
        bool previewRequested_ = false;
    };

    WallpaperPtr makeWallpaperCopy(const WallpaperPtr& _wallpaper);
} // namespace Styling
