#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "gui/styles/Theme.h"
#include "gui/styles/ThemeWallpaper.h"

using Styling::StyleVariable;

namespace
{
    rapidjson::Document parsed(const char* _json)
    {
        rapidjson::Document doc;
        doc.Parse(_json);
        EXPECT_FALSE(doc.HasParseError()) << _json;
        return doc;
    }

    Styling::Theme themeFrom(const char* _json, bool _dark)
    {
        Styling::Theme theme;
        theme.unserialize(parsed(_json), _dark);
        return theme;
    }
} // namespace

TEST(ThemeRecords, themeObjects)
{
    struct Case
    {
        const char* json;
        bool dark;
        const char* id;
        const char* primary; // expected PRIMARY, null: the fallback
        const char* defaultWallpaper;
        bool underline;
        bool hidden;
    };
    const Case cases[] = {
        // the variant's own colours and id
        {R"({"id": "violet", "style": {"light": {"primary": "#AD7FEE"}, "dark": {"primary": "#A67BFE"}}})", true, "dark_violet", "#A67BFE",
         "", false, false},
        {R"({"id": "violet", "style": {"light": {"primary": "#AD7FEE"}, "dark": {"primary": "#A67BFE"}}})", false, "violet", "#AD7FEE", "",
         false, false},
        // no variant member (or an empty one): the style itself
        {R"({"id": "x", "style": {"primary": "#010203", "dark": {}}})", true, "dark_x", "#010203", "", false, false},
        {R"({"id": "x", "style": {"primary": "#010203"}})", false, "x", "#010203", "", false, false},
        // integers for ids and flags, wrong types ignored
        {R"({"id": "a", "defaultWallpaperLight": 1004, "underlineLight": 2, "hidden": 1})", false, "a", nullptr, "1004", true, true},
        {R"({"id": "a", "defaultWallpaperDark": "1002", "underlineDark": true, "underlineLight": false})", true, "dark_a", nullptr, "1002",
         true, false},
        {R"({"id": 5, "defaultWallpaperLight": 1.5, "hidden": "yes", "underlineLight": "1"})", false, "default", nullptr, "", false, false},
        {R"({"name": "Blue"})", true, "dark_default", nullptr, "", false, false},
        // a six-digit colour without '#'
        {R"({"id": "n", "style": {"light": {"primary": "3F8AE0"}}})", false, "n", "#3F8AE0", "", false, false},
    };
    for (const auto& c : cases)
    {
        const auto theme = themeFrom(c.json, c.dark);
        SCOPED_TRACE(c.json);
        EXPECT_EQ(theme.getId(), QString::fromLatin1(c.id));
        EXPECT_EQ(theme.getIdHash(), Styling::idTextHash(theme.getId()));
        EXPECT_EQ(theme.isDark(), c.dark);
        EXPECT_EQ(theme.getColor(StyleVariable::PRIMARY), c.primary ? QColor(QString::fromLatin1(c.primary)) : Styling::getFallbackColor());
        EXPECT_EQ(theme.getDefaultWallpaperId(), QString::fromLatin1(c.defaultWallpaper));
        EXPECT_EQ(theme.getDefaultWallpaperIdHash(), Styling::idTextHash(theme.getDefaultWallpaperId()));
        EXPECT_EQ(theme.isUnderline(), c.underline);
        EXPECT_EQ(theme.isHidden(), c.hidden);
    }
    EXPECT_EQ(themeFrom(R"({"name": "Blue"})", false).getName(), QStringLiteral("Blue"));
    EXPECT_EQ(Styling::Theme().getName(), QStringLiteral("Noname"));
    EXPECT_EQ(Styling::Theme().getId(), QStringLiteral("default"));
}

TEST(ThemeRecords, wallpaperObjects)
{
    Styling::Theme theme;
    theme.getColors().setColor(StyleVariable::TYPING_TEXT, QColor(Qt::white));
    theme.getColors().setColor(StyleVariable::PRIMARY, QColor(Qt::blue));

    struct Case
    {
        const char* json;
        const char* id;
        bool picture;
        bool tile;
        const char* tint; // null: none
        const char* color;
    };
    const Case cases[] = {
        {R"({"id": 46, "image": "46@2x.jpg", "preview": "p.jpg", "color": "#e5d6d3", "tile": true, "tint": "#4cfaeac8"})", "46", true, true,
         "#4cfaeac8", "#e5d6d3"},
        // a plain colour ignores tile and tint
        {R"({"id": 1004, "color": "F6F6F6", "tile": true, "tint": "#4cfaeac8"})", "1004", false, false, nullptr, "#F6F6F6"},
        {R"({"id": "1004", "image": "", "tile": 1, "tint": "#4cfaeac8"})", "1004", false, false, nullptr, nullptr},
        // a user picture has no address, and is still a picture
        {R"({"id": "u17", "tile": 1, "tint": "#20000000"})", "u17", true, true, "#20000000", nullptr},
        {R"({"id": [1], "image": "x.jpg", "tile": "yes"})", "", true, false, nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        Styling::ThemeWallpaper wallpaper(theme);
        wallpaper.unserialize(parsed(c.json));
        EXPECT_EQ(wallpaper.getId().id(), QString::fromLatin1(c.id));
        EXPECT_EQ(wallpaper.getIdHash(), Styling::idTextHash(QString::fromLatin1(c.id)));
        EXPECT_EQ(wallpaper.hasPicture(), c.picture);
        EXPECT_EQ(wallpaper.isTiled(), c.tile);
        EXPECT_EQ(wallpaper.getTint(), c.tint ? QColor(QString::fromLatin1(c.tint)) : QColor());
        EXPECT_EQ(wallpaper.getBgColor(), c.color ? QColor(QString::fromLatin1(c.color)) : QColor());
        // the theme's colours came along
        EXPECT_EQ(wallpaper.getColor(StyleVariable::PRIMARY), QColor(Qt::blue));
    }
}

TEST(ThemeRecords, wallpaperOverridesStayWithTheWallpaper)
{
    auto theme = std::make_shared<Styling::Theme>();
    theme->getColors().setColor(StyleVariable::TYPING_TEXT, QColor(Qt::white));
    Styling::addWallpaperFromJson(theme, parsed(R"({"id": 1, "style": {"typing_text": "#000000"}})"));
    Styling::addWallpaperFromJson(theme, parsed(R"({"id": 2})"));

    ASSERT_EQ(theme->getWallpapers().size(), 2u);
    EXPECT_EQ(theme->getWallpaper(QStringLiteral("1"))->getColor(StyleVariable::TYPING_TEXT), QColor(Qt::black));
    EXPECT_EQ(theme->getWallpaper(QStringLiteral("2"))->getColor(StyleVariable::TYPING_TEXT), QColor(Qt::white));
    EXPECT_EQ(theme->getColor(StyleVariable::TYPING_TEXT), QColor(Qt::white));
    EXPECT_EQ(theme->getWallpaper(QStringLiteral("1"))->getParentThemeId(), QStringLiteral("default"));
}

TEST(ThemeRecords, defaultWallpaperGoesFirstAndIdsStayUnique)
{
    const auto orders = {std::vector<const char*>{"1001", "1004", "46"}, std::vector<const char*>{"1004", "1001", "46"},
                         std::vector<const char*>{"46", "1001", "1004"}};
    for (const auto& order : orders)
    {
        auto theme = std::make_shared<Styling::Theme>(themeFrom(R"({"defaultWallpaperLight": 1004})", false));
        for (const char* id : order)
            Styling::addWallpaperFromJson(theme,
                                          parsed(QStringLiteral(R"({"id": "%1", "color": "#000001"})").arg(QLatin1String(id)).toUtf8()));
        // a second wallpaper with a known id changes nothing
        Styling::addWallpaperFromJson(theme, parsed(R"({"id": "46", "color": "#ffffff"})"));
        Styling::addWallpaperFromJson(theme, parsed(R"({"id": "1004", "color": "#ffffff"})"));

        ASSERT_EQ(theme->getWallpapers().size(), 3u);
        EXPECT_EQ(theme->getFirstWallpaper()->getId().id(), QStringLiteral("1004"));
        EXPECT_EQ(theme->getWallpaper(QStringLiteral("46"))->getBgColor(), QColor(QStringLiteral("#000001")));
        EXPECT_EQ(theme->getWallpaper(QStringLiteral("1004"))->getBgColor(), QColor(QStringLiteral("#000001")));
        EXPECT_FALSE(theme->getWallpaper(QStringLiteral("7")));
    }
}

TEST(ThemeRecords, copiesShareWallpapers)
{
    auto theme = std::make_shared<Styling::Theme>();
    Styling::addWallpaperFromJson(theme, parsed(R"({"id": 1, "image": "1.jpg"})"));
    const auto copy = Styling::makeThemeCopy(theme);
    EXPECT_EQ(copy->getFirstWallpaper(), theme->getFirstWallpaper());

    auto wallpaper = theme->getFirstWallpaper();
    wallpaper->setImageRequested(true);
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    wallpaper->setImagePixmap(picture);
    EXPECT_FALSE(wallpaper->isImageRequested());
    const auto separate = Styling::makeWallpaperCopy(wallpaper);
    wallpaper->setImageRequested(true);
    wallpaper->resetImage();
    EXPECT_TRUE(wallpaper->getImagePixmap().isNull());
    EXPECT_FALSE(wallpaper->isImageRequested());
    EXPECT_FALSE(separate->getImagePixmap().isNull());
}
