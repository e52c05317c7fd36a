#include "gui/styles/ThemeWallpaper.h"

#include <rapidjson/document.h>

namespace Styling
{
    namespace
    {
        namespace wallpaper_detail
        {
            const rapidjson::Value* member(const rapidjson::Value& _object, const char* _name)
            {
                const auto it = _object.FindMember(_name);
                return it == _object.MemberEnd() ? nullptr : &it->value;
            }

            QString text(const rapidjson::Value* _value)
            {
                if (!_value || !_value->IsString())
                    return QString();
                return QString::fromUtf8(_value->GetString(), int(_value->GetStringLength()));
            }

            void readFlag(const rapidjson::Value* _value, bool& _flag)
            {
                if (!_value)
                    return;
                if (_value->IsBool())
                    _flag = _value->GetBool();
                else if (_value->IsInt64())
                    _flag = _value->GetInt64() != 0;
                else if (_value->IsUint64())
                    _flag = _value->GetUint64() != 0;
            }
        } // namespace wallpaper_detail
    }     // namespace

    ThemeWallpaper::ThemeWallpaper(const Theme& _theme) : colors_(_theme.getColors()) {}

    void ThemeWallpaper::unserialize(const rapidjson::Value& _object)
    {
        using namespace wallpaper_detail;
        if (!_object.IsObject())
            return;

        if (const auto* style = member(_object, "style"); style && style->IsObject() && style->MemberCount() > 0)
            colors_.unserialize(*style);

        QString id;
        if (const auto* value = member(_object, "id"))
        {
            if (value->IsString())
                id = text(value);
            else if (value->IsInt64())
                id = QString::number(value->GetInt64());
            else if (value->IsUint64())
                id = QString::number(value->GetUint64());
        }
        id_ = WallpaperId(id);

        readFlag(member(_object, "need_border"), needBorder_);
        previewUrl_ = text(member(_object, "preview"));
        imageUrl_ = text(member(_object, "image"));
        if (const auto* color = member(_object, "color"); color && color->IsString())
            color_ = colorFromText(text(color));

        // a plain colour has no picture to tile or tint
        if (!hasPicture())
            return;
        readFlag(member(_object, "tile"), tile_);
        if (const auto* tint = member(_object, "tint"); tint && tint->IsString())
            tint_ = colorFromText(text(tint));
    }

    void ThemeWallpaper::setPreviewPixmap(const QPixmap& _pixmap)
    {
        previewPixmap_ = _pixmap;
        previewRequested_ = false;
    }

    void ThemeWallpaper::setImagePixmap(const QPixmap& _pixmap)
    {
        imagePixmap_ = _pixmap;
        imageRequested_ = false;
    }

    void ThemeWallpaper::resetImage()
    {
        imagePixmap_ = QPixmap();
        imageRequested_ = false;
    }

    WallpaperPtr makeWallpaperCopy(const WallpaperPtr& _wallpaper)
    {
        return _wallpaper ? std::make_shared<ThemeWallpaper>(*_wallpaper) : nullptr;
    }
} // namespace Styling
