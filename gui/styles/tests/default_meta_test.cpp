#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QResource>

#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"

using styles_testing::ThemesTest;
using Styling::StyleVariable;

namespace
{
    QJsonObject builtInDescription()
    {
        QJsonParseError error;
        const auto doc = QJsonDocument::fromJson(Styling::getDefaultThemesMeta(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        return doc.object();
    }
} // namespace

TEST(BuiltInDescription, themesAsShipped)
{
    const auto doc = builtInDescription();
    EXPECT_EQ(doc.value("style").toObject().size(), 119);
    EXPECT_NE(QResource(QStringLiteral(":/themes/default_meta")).compressionAlgorithm(), QResource::NoCompression);

    struct Row
    {
        const char* id;
        const char* name;
        bool hidden;
        int wallpaperLight;
        int wallpaperDark;
        const char* primaryLight;
        const char* primaryDark;
    };
    const Row rows[] = {
        {"tavel", "Tavel", true, 1004, 1002, "#008C95", "#008C95"},          {"default", "Blue", false, 1004, 1002, "#3F8AE0", "#1984FA"},
        {"turquoise", "Turquoise", false, 1001, 1002, "#18D893", "#18D893"}, {"violet", "Violet", false, 1001, 1002, "#AD7FEE", "#A67BFE"},
        {"orange", "Orange", false, 1001, 1002, "#FF814C", "#FF6D33"},       {"pink", "Pink", false, 1001, 1002, "#DAA2CF", "#EDC1E4"},
    };
    const auto list = doc.value("themes").toArray();
    ASSERT_EQ(list.size(), int(std::size(rows)));
    for (int i = 0; i < list.size(); ++i)
    {
        const auto theme = list.at(i).toObject();
        const auto& row = rows[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(theme.value("id").toString(), QLatin1String(row.id));
        EXPECT_EQ(theme.value("name").toString(), QLatin1String(row.name));
        EXPECT_EQ(theme.value("hidden").toBool(), row.hidden);
        EXPECT_EQ(theme.value("defaultWallpaperLight").toInt(), row.wallpaperLight);
        EXPECT_EQ(theme.value("defaultWallpaperDark").toInt(), row.wallpaperDark);
        EXPECT_FALSE(theme.value("underlineLight").toBool());
        EXPECT_TRUE(theme.value("underlineDark").toBool());
        const auto style = theme.value("style").toObject();
        EXPECT_EQ(QColor(style.value("light").toObject().value("primary").toString()), QColor(QLatin1String(row.primaryLight)));
        EXPECT_EQ(QColor(style.value("dark").toObject().value("primary").toString()), QColor(QLatin1String(row.primaryDark)));
    }
}

TEST(BuiltInDescription, wallpapersAsShipped)
{
    const auto wallpapers = builtInDescription().value("wallpapers").toArray();
    const int order[] = {96, 91, 10, 25, 46, 88, 61,  17, 53, 101, 27, 82, 108, 107, 89,   59,   15,   100,  114,
                         93, 92, 2,  6,  7,  72, 116, 76, 94, 60,  35, 5,  77,  8,   1000, 1001, 1002, 1003, 1004};
    ASSERT_EQ(wallpapers.size(), int(std::size(order)));
    const QSet<int> plain = {76, 77, 1000, 1001, 1002, 1004};
    const QSet<int> tiled = {46, 1003};
    const QStringList plates = {"typing_text",          "typing_animation", "chatevent_text",
                                "chatevent_background", "newplate_text",    "newplate_background"};
    for (int i = 0; i < wallpapers.size(); ++i)
    {
        const auto w = wallpapers.at(i).toObject();
        const int id = w.value("id").toInt();
        SCOPED_TRACE(id);
        EXPECT_EQ(id, order[i]);
        EXPECT_EQ(w.value("themes").toArray(), QJsonArray({"*"}));
        EXPECT_EQ(w.contains("image"), !plain.contains(id));
        EXPECT_EQ(w.contains("preview"), !plain.contains(id));
        EXPECT_EQ(w.value("tile").toBool(), tiled.contains(id));
        for (const auto& role : plates)
            EXPECT_TRUE(w.value("style").toObject().contains(role)) << role.toStdString();
    }
    const auto byId = [&wallpapers](int _id)
    {
        for (const auto& w : wallpapers)
        {
            if (w.toObject().value("id").toInt() == _id)
                return w.toObject();
        }
        return QJsonObject();
    };
    EXPECT_EQ(QColor(byId(1004).value("color").toString()), QColor("#F6F6F6"));
    EXPECT_EQ(QColor(byId(1002).value("color").toString()), QColor("#1C1C1D"));
    EXPECT_EQ(byId(46).value("color").toString(), QStringLiteral("#e5d6d3"));
    EXPECT_EQ(byId(46).value("tint").toString(), QStringLiteral("#4cfaeac8"));
}

// Read through the container, as the program reads it: every role of every variant and
// wallpaper has a colour of its own.
TEST_F(ThemesTest, builtInDescriptionLeavesNoRoleToTheFallback)
{
    setShowHiddenThemes(true);
    applySettings(QByteArray());
    ASSERT_EQ(themes().getThemes().size(), 12u);
    for (const auto& theme : themes().getThemes())
    {
        EXPECT_EQ(theme->getWallpapers().size(), 38u) << theme->getId().toStdString();
        for (const auto& [role, name] : Styling::getStyleVariableNames())
        {
            EXPECT_NE(theme->getColor(role), Styling::getFallbackColor()) << theme->getId().toStdString() << " " << name.toStdString();
            for (const auto& wallpaper : theme->getWallpapers())
            {
                EXPECT_NE(wallpaper->getColor(role), Styling::getFallbackColor())
                    << theme->getId().toStdString() << " " << wallpaper->getId().id().toStdString() << " " << name.toStdString();
            }
        }
    }
}
