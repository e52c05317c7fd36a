#include "gui/styles/Theme.h"

#include <rapidjson/document.h>

#include "gui/styles/ThemeWallpaper.h"

namespace Styling
{
    namespace
    {
        namespace theme_detail
        {
            QString jsonText(const rapidjson::Value& _value)
            {
                return QString::fromUtf8(_value.GetString(), int(_value.GetStringLength()));
            }

            const rapidjson::Value* member(const rapidjson::Value& _object, const char* _name)
            {
                const auto it = _object.FindMember(_name);
                return it == _object.MemberEnd() ? nullptr : &it->value;
            }

            void readFlag(const rapidjson::Value& _object, const char* _name, bool& _flag)
            {
                const auto* value = member(_object, _name);
                if (!value)
                    return;
                if (value->IsBool())
                    _flag = value->GetBool();
                else if (value->IsInt64())
                    _flag = value->GetInt64() != 0;
                else if (value->IsUint64())
                    _flag = value->GetUint64() != 0;
            }

            // A string as it stands, an integer in decimal, else empty.
            QString readId(const rapidjson::Value& _object, const char* _name)
            {
                const auto* value = member(_object, _name);
                if (!value)
                    return QString();
                if (value->IsString())
                    return jsonText(*value);
                if (value->IsInt64())
                    return QString::number(value->GetInt64());
                if (value->IsUint64())
                    return QString::number(value->GetUint64());
                return QString();
            }

            bool isNonEmptyObject(const rapidjson::Value* _value)
            {
                return _value && _value->IsObject() && _value->MemberCount() > 0;
            }
        } // namespace theme_detail
    }     // namespace

    int idTextHash(const QString& _text)
    {
        return int(qHash(_text, 0));
    }

    Theme::Theme() : id_(QStringLiteral("default")), name_(QStringLiteral("Noname")), idHash_(idTextHash(id_)) {}

    void Theme::unserialize(const rapidjson::Value& _object, bool _dark)
    {
        using namespace theme_detail;
        if (!_object.IsObject())
            return;

        if (const auto* style = member(_object, "style"); isNonEmptyObject(style))
        {
            const auto* variant = member(*style, _dark ? "dark" : "light");
            colors_.unserialize(isNonEmptyObject(variant) ? *variant : *style);
        }

        if (const auto* id = member(_object, "id"); id && id->IsString())
            id_ = jsonText(*id);
        if (_dark)
            id_.prepend(QStringLiteral("dark_"));

        if (const auto* name = member(_object, "name"); name && name->IsString())
            name_ = jsonText(*name);

        readFlag(_object, _dark ? "underlineDark" : "underlineLight", underline_);
        dark_ = _dark;
        readFlag(_object, "hidden", hidden_);

        defaultWallpaperId_ = readId(_object, _dark ? "defaultWallpaperDark" : "defaultWallpaperLight");
        defaultWallpaperIdHash_ = idTextHash(defaultWallpaperId_);
        idHash_ = idTextHash(id_);
    }

    void Theme::addWallpaper(const WallpaperPtr& _wallpaper)
    {
        if (!_wallpaper || getWallpaper(_wallpaper->getId()))
            return;
        if (_wallpaper->getId().id() == defaultWallpaperId_)
            wallpapers_.insert(wallpapers_.begin(), _wallpaper);
        else
            wallpapers_.push_back(_wallpaper);
    }

    WallpaperPtr Theme::getWallpaper(const WallpaperId& _id) const
    {
        for (const auto& wallpaper : wallpapers_)
        {
            if (wallpaper->getId() == _id)
                return wallpaper;
        }
        return nullptr;
    }

    WallpaperPtr Theme::getFirstWallpaper() const
    {
        return wallpapers_.empty() ? nullptr : wallpapers_.front();
    }

    ThemePtr makeThemeCopy(const ThemePtr& _theme)
    {
        return _theme ? std::make_shared<Theme>(*_theme) : nullptr;
    }

    void addWallpaperFromJson(const ThemePtr& _theme, const rapidjson::Value& _object)
    {
        if (!_theme)
            return;
        auto wallpaper = std::make_shared<ThemeWallpaper>(*_theme);
        wallpaper->unserialize(_object);
        wallpaper->setParentThemeId(_theme->getId());
        _theme->addWallpaper(wallpaper);
    }
} // namespace Styling
