#include <gtest/gtest.h>

#include <QMetaType>
#include <rapidjson/document.h>

#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/styles/tests/themes_fixture.h"

using styles_testing::ThemesTest;
using Styling::StyleVariable;

TEST(StyleVariables, valuesAndNames)
{
    const std::pair<StyleVariable, int> values[] = {
        {StyleVariable::APP_SECONDARY, 0}, {StyleVariable::PRIMARY, 33},
        {StyleVariable::APP_PRIMARY, 93},  {StyleVariable::BUTTON_SECONDARY_BACKGROUND_ACTIVE, 131},
        {StyleVariable::INVALID, 132},
    };
    for (const auto& [role, value] : values)
        EXPECT_EQ(static_cast<int>(role), value);

    const auto& names = Styling::getStyleVariableNames();
    ASSERT_EQ(names.size(), 132u);
    for (size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(static_cast<size_t>(names[i].first), i);
        EXPECT_EQ(names[i].second, names[i].second.toLower());
        EXPECT_EQ(Styling::styleVariableFromName(names[i].second), names[i].first) << names[i].second.toStdString();
    }
    EXPECT_EQ(Styling::styleVariableName(StyleVariable::BASE_LIGHT), QStringLiteral("base_light"));
    EXPECT_EQ(Styling::styleVariableName(StyleVariable::PRIMARY_HOVER), QStringLiteral("primary_hover"));
    EXPECT_EQ(Styling::styleVariableName(StyleVariable::BUTTON_SECONDARY_BACKGROUND_ACTIVE),
              QStringLiteral("button_secondary_background_active"));
    EXPECT_TRUE(Styling::styleVariableName(StyleVariable::INVALID).isEmpty());
}

TEST(StyleVariables, lookupIsExactElseBase)
{
    const std::pair<const char*, StyleVariable> cases[] = {
        {"primary", StyleVariable::PRIMARY},         {"PRIMARY", StyleVariable::BASE}, {"Primary", StyleVariable::BASE},
        {"primary ", StyleVariable::BASE},           {"", StyleVariable::BASE},        {"invalid", StyleVariable::BASE},
        {"app_primary", StyleVariable::APP_PRIMARY},
    };
    for (const auto& [text, role] : cases)
        EXPECT_EQ(Styling::styleVariableFromName(QString::fromLatin1(text)), role) << text;
    EXPECT_FALSE(Styling::findStyleVariable(u"PRIMARY"));
}

TEST(ColorMaps, missingOrBadColoursReadAsFallback)
{
    rapidjson::Document doc;
    doc.Parse(R"({"primary": "3f8ae0", "base": {"color": "#80112233"}, "text_solid": 12, "ghost_tertiary": "nonsense",
                  "no_such_role": "#000000", "Base_light": "#000000"})");
    Styling::ColorMap map;
    map.setColor(StyleVariable::TEXT_PRIMARY, QColor(Qt::red));
    map.unserialize(doc);

    EXPECT_EQ(map.getColor(StyleVariable::PRIMARY), QColor(QStringLiteral("#3f8ae0")));
    EXPECT_EQ(map.getColor(StyleVariable::BASE), QColor::fromRgb(0x11, 0x22, 0x33, 0x80));
    // named but unusable: stored, and read as the fallback
    EXPECT_TRUE(map.contains(StyleVariable::TEXT_SOLID));
    EXPECT_EQ(map.getColor(StyleVariable::TEXT_SOLID), QColor(QStringLiteral("#ffee00")));
    EXPECT_EQ(map.getColor(StyleVariable::GHOST_TERTIARY), QColor(QStringLiteral("#ffee00")));
    // not named: kept, or absent
    EXPECT_EQ(map.getColor(StyleVariable::TEXT_PRIMARY), QColor(Qt::red));
    EXPECT_FALSE(map.contains(StyleVariable::BASE_LIGHT));
    EXPECT_EQ(map.getColor(StyleVariable::GHOST_LIGHT).name(QColor::HexArgb), QStringLiteral("#ffffee00"));
    EXPECT_EQ(map.getColor(StyleVariable::INVALID), Styling::getFallbackColor());
    EXPECT_EQ(map.size(), 5);
}

TEST(ColorParameters, keysAndFixedColours)
{
    const Styling::ColorParameter none;
    EXPECT_FALSE(none.isKey());
    EXPECT_FALSE(Styling::isParameterValid(none));
    const Styling::ColorParameter fixed(QColor(Qt::green));
    EXPECT_TRUE(Styling::isParameterValid(fixed));
    EXPECT_EQ(Styling::getParameterColor(fixed), QColor(Qt::green));
    EXPECT_EQ(Styling::getParameterKey(fixed), Styling::ThemeColorKey());
    EXPECT_FALSE(Styling::isParameterValid(Styling::ColorParameter(Styling::ThemeColorKey())));

    // equal keys need the same chat, role and alpha (or both none)
    const Styling::ThemeColorKey key(StyleVariable::PRIMARY, QStringLiteral("chat@chat.hollis"));
    auto withAlpha = key;
    withAlpha.setAlpha(0.5);
    EXPECT_NE(key, withAlpha);
    EXPECT_EQ(withAlpha, Styling::ThemeColorKey(StyleVariable::PRIMARY, 0.5, QStringLiteral("chat@chat.hollis")));
    EXPECT_NE(key, Styling::ThemeColorKey(StyleVariable::PRIMARY));
}

namespace
{
    // A theme with a light and a dark variant; wallpaper 7 recolours PRIMARY, and the theme
    // leaves GHOST_LIGHT out.
    const QByteArray parametersMeta = R"({
        "style": {"primary": "#111111", "text_solid": "#222222", "base_secondary": "#333333",
                  "base_secondary_hover": "#444444", "base_secondary_active": "#555555"},
        "themes": [{"id": "default", "name": "Blue", "defaultWallpaperLight": 1, "defaultWallpaperDark": 2,
                    "style": {"light": {"primary": "#3f8ae0"}, "dark": {"primary": "#1984fa"}}}],
        "wallpapers": [
            {"id": 1, "themes": ["*"], "color": "#f6f6f6"},
            {"id": 2, "themes": ["*"], "color": "#1c1c1d"},
            {"id": 7, "themes": ["*"], "color": "#000000", "style": {"primary": "#ff0000"}}
        ]})";

    class ThemeParametersTest : public ThemesTest
    {
    protected:
        void SetUp() override
        {
            ThemesTest::SetUp();
            applySettings(parametersMeta, {styles_testing::storedValue("scheme", "0")});
            ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
            ASSERT_EQ(themes().getGlobalWallpaperId().id(), QStringLiteral("1"));
        }

        const QString chat = QStringLiteral("chat@chat.hollis");
    };
} // namespace

TEST_F(ThemeParametersTest, hexFormsAndFallback)
{
    const auto p = Styling::getParameters();
    EXPECT_EQ(p.getColorHex(StyleVariable::PRIMARY), QStringLiteral("#ff3f8ae0"));
    EXPECT_EQ(p.getColorHex(StyleVariable::PRIMARY, 0.5), QStringLiteral("#803f8ae0"));
    EXPECT_EQ(p.getColor(StyleVariable::PRIMARY, 0.5).alpha(), 128);
    EXPECT_EQ(p.getColorHex(StyleVariable::GHOST_LIGHT), QStringLiteral("#ffffee00"));
    EXPECT_EQ(Styling::getColorHex(Styling::ThemeColorKey(StyleVariable::PRIMARY, 0.5)), QStringLiteral("#803f8ae0"));
    // the base colours reach the theme
    EXPECT_EQ(p.getColor(StyleVariable::TEXT_SOLID), QColor(QStringLiteral("#222222")));
    EXPECT_EQ(Styling::defaultButtonHoverColor(), QColor(QStringLiteral("#444444")));
    EXPECT_EQ(Styling::getPrimarySelectedColor().alphaF(), QColor::fromRgbF(0, 0, 0, 0.2).alphaF());
}

TEST_F(ThemeParametersTest, chatWallpaperOverridesOnlyThatChat)
{
    themes().setContactWallpaper(chat, Styling::WallpaperId(QStringLiteral("7")));
    EXPECT_EQ(Styling::getParameters(chat).getColor(StyleVariable::PRIMARY), QColor(Qt::red));
    EXPECT_EQ(Styling::getColor(Styling::ThemeColorKey(StyleVariable::PRIMARY, chat)), QColor(Qt::red));
    EXPECT_EQ(Styling::getParameters().getColor(StyleVariable::PRIMARY), QColor(QStringLiteral("#3f8ae0")));
    EXPECT_EQ(Styling::getParameters(QStringLiteral("other@chat.hollis")).getColor(StyleVariable::PRIMARY),
              QColor(QStringLiteral("#3f8ae0")));
}

TEST_F(ThemeParametersTest, containersResolveAgainOnlyForTheirChat)
{
    Styling::ColorContainer forChat(Styling::ThemeColorKey(StyleVariable::PRIMARY, chat));
    Styling::ColorContainer global(Styling::ThemeColorKey(StyleVariable::PRIMARY));
    EXPECT_EQ(forChat.actualColor(), QColor(QStringLiteral("#3f8ae0")));

    themes().setContactWallpaper(chat, Styling::WallpaperId(QStringLiteral("7")));
    EXPECT_TRUE(forChat.isOutdated());
    EXPECT_FALSE(global.isOutdated());
    EXPECT_EQ(forChat.actualColor(), QColor(Qt::red));
    EXPECT_FALSE(forChat.isOutdated());
    EXPECT_EQ(global.actualColor(), QColor(QStringLiteral("#3f8ae0")));

    // a fixed colour never resolves
    Styling::ColorContainer fixed(QColor(Qt::blue));
    EXPECT_FALSE(fixed.isOutdated());
    themes().switchColorScheme();
    EXPECT_EQ(fixed.actualColor(), QColor(Qt::blue));
}

TEST_F(ThemeParametersTest, darkVariantChangesEveryHash)
{
    themes().setContactWallpaper(chat, Styling::WallpaperId(QStringLiteral("7")));
    const QString ids[] = {QString(), chat, QStringLiteral("other@chat.hollis")};
    std::vector<int> before;
    std::vector<Styling::ColorContainer> containers;
    for (const auto& id : ids)
    {
        before.push_back(Styling::getParameters(id).getHash());
        containers.emplace_back(Styling::ThemeColorKey(StyleVariable::TEXT_SOLID, id));
    }

    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    for (size_t i = 0; i < std::size(ids); ++i)
    {
        EXPECT_NE(Styling::getParameters(ids[i]).getHash(), before[i]) << ids[i].toStdString();
        EXPECT_TRUE(containers[i].isOutdated()) << ids[i].toStdString();
    }
    EXPECT_EQ(Styling::getParameters().getColor(StyleVariable::PRIMARY), QColor(QStringLiteral("#1984fa")));
}

TEST_F(ThemeParametersTest, pinnedParametersKeepTheirTheme)
{
    const auto light = Styling::getParameters();
    themes().switchColorScheme();
    EXPECT_EQ(light.getColor(StyleVariable::PRIMARY), QColor(QStringLiteral("#3f8ae0")));
    EXPECT_EQ(Styling::getParameters().getColor(StyleVariable::PRIMARY), QColor(QStringLiteral("#1984fa")));
}

TEST_F(ThemeParametersTest, stateColorsFollowThePointer)
{
    Styling::StateColors full(StyleVariable::BASE_SECONDARY, StyleVariable::BASE_SECONDARY_HOVER, StyleVariable::BASE_SECONDARY_ACTIVE);
    Styling::StateColors noPressed(StyleVariable::BASE_SECONDARY, StyleVariable::BASE_SECONDARY_HOVER, StyleVariable::INVALID);
    const QColor normal(QStringLiteral("#333333"));
    const QColor hovered(QStringLiteral("#444444"));
    const QColor pressed(QStringLiteral("#555555"));

    EXPECT_EQ(full.stateColor(false, false), normal);
    EXPECT_EQ(full.stateColor(false, true), hovered);
    EXPECT_EQ(full.stateColor(true, true), pressed);
    EXPECT_EQ(noPressed.stateColor(true, true), normal);
    EXPECT_EQ(noPressed.stateColor(true, false), normal);
    EXPECT_EQ(noPressed.stateColor(false, true), hovered);
    EXPECT_NE(full, noPressed);
    EXPECT_EQ(noPressed.pressedKey(), Styling::ThemeColorKey());
}

TEST_F(ThemeParametersTest, plainWallpaperPixmapIsItsColour)
{
    const auto p = Styling::getParameters();
    EXPECT_TRUE(p.isChatWallpaperPlainColor());
    EXPECT_FALSE(p.isChatWallpaperTiled());
    const QImage image = p.getChatWallpaper().toImage();
    EXPECT_EQ(image.size(), QSize(100, 100));
    EXPECT_EQ(image.pixelColor(50, 50), QColor(QStringLiteral("#f6f6f6")));
    EXPECT_TRUE(core_->received("themes/wallpaper/get").empty());
}

TEST(ThemeParametersNoTheme, answerFallbacksWithoutCrashing)
{
    Styling::resetThemesContainerForTests();
    const auto p = Styling::getParameters();
    EXPECT_EQ(p.getHash(), 0);
    EXPECT_EQ(p.getColor(StyleVariable::PRIMARY), Styling::getFallbackColor());
    EXPECT_FALSE(p.isChatWallpaperImageLoaded());
    EXPECT_FALSE(p.getChatWallpaperColor().isValid());
    EXPECT_EQ(QMetaType::type("Styling::StyleVariable"), qMetaTypeId<Styling::StyleVariable>());
}
