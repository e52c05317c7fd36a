#include <gtest/gtest.h>

#include <QBuffer>
#include <QSignalSpy>

#include "gui/remote_config.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/InterConnector.h"
#include "tests/gui_support/gui_test_support.h"

using styles_testing::storedValue;
using styles_testing::ThemesTest;
using Styling::WallpaperId;

namespace
{
    QByteArray themeSetting(const QString& _text)
    {
        return _text.toUtf8();
    }

    QByteArray littleEndian(qint64 _value, int _size)
    {
        QByteArray bytes;
        for (int i = 0; i < _size; ++i)
            bytes.append(char((_value >> (8 * i)) & 0xff));
        return bytes;
    }

    QByteArray pngOf(const QColor& _color)
    {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(_color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    std::vector<QString> ids(const std::vector<Styling::ThemePtr>& _themes)
    {
        std::vector<QString> result;
        for (const auto& t : _themes)
            result.push_back(t->getId());
        return result;
    }

    const QString chatA = QStringLiteral("a@chat.hollis");
    const QString chatB = QStringLiteral("b@chat.hollis");
} // namespace

TEST_F(ThemesTest, firstStartFollowsTheDarkDesktop)
{
    systemDark_ = true;
    QSignalSpy changed(&themes(), &Styling::ThemesContainer::globalThemeChanged);
    QSignalSpy delivered(dispatcher(), &Ui::core_dispatcher::themeSettings);
    applySettings(QByteArray());

    EXPECT_EQ(themes().getColorScheme(), 2);
    EXPECT_EQ(sent("themes/default/scheme", "scheme"), std::vector<QString>{"2"});
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    EXPECT_EQ(themes().getGlobalWallpaperId().id(), QStringLiteral("1002"));
    EXPECT_TRUE(Styling::ThemesContainer::isMetaLoaded());
    // the start-up choice is silent
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(core_->received("themes/default/id").empty());
    EXPECT_TRUE(core_->received("themes/default/wallpaper/id").empty());
    EXPECT_EQ(delivered.count(), 1);

    // the addresses of every picture wallpaper, once each
    const auto urls = core_->received("themes/wallpaper/urls");
    ASSERT_EQ(urls.size(), 1u);
    const auto entries = urls.front().collection.value("wallpapers").toArray();
    EXPECT_EQ(entries.size(), 32);
    EXPECT_EQ(entries.at(0).toObject().value("id").toString(), QStringLiteral("96"));
    EXPECT_FALSE(entries.at(0).toObject().value("image_url").toString().isEmpty());

    // a later one changes nothing
    applySettings(QByteArray(), {storedValue("theme", "violet"), storedValue("scheme", "0")});
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    EXPECT_EQ(delivered.count(), 2);
}

TEST_F(ThemesTest, storedThemeAndSchemeChooseTheVariant)
{
    struct Case
    {
        const char* theme;
        const char* scheme;
        bool systemDark;
        const char* expected;
    };
    const Case cases[] = {
        {"dark_violet", "0", true, "violet"},  {"violet", "1", false, "dark_violet"}, {"dark_violet", "1", false, "dark_violet"},
        {"dark_violet", "2", false, "violet"}, {"orange", "2", true, "dark_orange"},  {"no_such_theme", "0", false, "default"},
        {"", "0", false, "default"},           {"pink", "7", true, "pink"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.theme) + " " + c.scheme);
        Styling::resetThemesContainerForTests();
        core_->clear_received();
        systemDark_ = c.systemDark;
        applySettings(QByteArray(), {storedValue("theme", c.theme), storedValue("scheme", c.scheme)});
        EXPECT_EQ(themes().getCurrentThemeId(), QString::fromLatin1(c.expected));
        EXPECT_EQ(themes().getColorScheme(), QByteArray(c.scheme).toInt());
        EXPECT_TRUE(core_->received("themes/default/scheme").empty());
    }
}

TEST_F(ThemesTest, descriptionWithoutStyleFallsBackToTheBuiltInOne)
{
    const QByteArray inputs[] = {R"({"themes": [{"id": "mine"}]})", "not json", "", "[1, 2]"};
    for (const auto& meta : inputs)
    {
        SCOPED_TRACE(meta.toStdString());
        Styling::resetThemesContainerForTests();
        applySettings(meta, {storedValue("scheme", "0")});
        EXPECT_EQ(ids(themes().getThemes()), (std::vector<QString>{"default", "turquoise", "violet", "orange", "pink", "dark_default",
                                                                   "dark_turquoise", "dark_violet", "dark_orange", "dark_pink"}));
        EXPECT_EQ(ids(themes().getHiddenThemes()), (std::vector<QString>{"tavel", "dark_tavel"}));
    }

    // a description of the core's own is taken as it is
    Styling::resetThemesContainerForTests();
    applySettings(R"({"style": {"primary": "#123456"}, "themes": [{"id": "mine", "name": "Mine"}],
                      "wallpapers": [{"id": 3, "themes": ["mine"], "color": "#000000"}]})",
                  {storedValue("scheme", "0")});
    EXPECT_EQ(ids(themes().getThemes()), (std::vector<QString>{"mine", "dark_mine"}));
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("mine"));
    EXPECT_EQ(Styling::getColor(Styling::StyleVariable::PRIMARY), QColor(QStringLiteral("#123456")));
    EXPECT_EQ(themes().getGlobalWallpaperId().id(), QStringLiteral("3"));
    // wallpaper 3 names the light id only
    EXPECT_TRUE(themes().getThemeWallpapers(QStringLiteral("dark_mine")).empty());
}

TEST_F(ThemesTest, additionalThemeIsOfferedAndChosenOnce)
{
    Utils::InterConnector::instance();
    applySettings(QByteArray(), {storedValue("scheme", "0")});
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    EXPECT_FALSE(themes().getTheme(QStringLiteral("tavel"))->isDark());
    QSignalSpy listChanged(&Utils::InterConnector::instance(), &Utils::InterConnector::themesListChanged);

    Logic::updateRemoteConfigText(R"({"additional_theme": "tavel"})");
    themes().updateAdditionalThemes();
    EXPECT_EQ(listChanged.count(), 1);
    EXPECT_EQ(ids(themes().getThemes()),
              (std::vector<QString>{"tavel", "default", "turquoise", "violet", "orange", "pink", "dark_tavel", "dark_default",
                                    "dark_turquoise", "dark_violet", "dark_orange", "dark_pink"}));
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("tavel"));
    EXPECT_EQ(Ui::getGuiSettings()->getStringValue("startup_set_additional_theme", QString()), QStringLiteral("tavel"));
    EXPECT_EQ(sent("themes/default/id", "id").back(), QStringLiteral("tavel"));

    // the user's later choice stays
    themes().setTheme(QStringLiteral("violet"));
    themes().updateAdditionalThemes();
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("violet"));
    EXPECT_EQ(themes().getThemes().size(), 12u);

    // back on tavel, the list empties: the default returns, in the scheme's variant
    themes().setColorScheme(1);
    themes().setTheme(QStringLiteral("dark_tavel"));
    Logic::updateRemoteConfigText(R"({"additional_theme": ""})");
    themes().updateAdditionalThemes();
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    EXPECT_TRUE(Ui::getGuiSettings()->getStringValue("startup_set_additional_theme", QStringLiteral("x")).isEmpty());
    EXPECT_EQ(themes().getThemes().size(), 10u);
    Logic::updateRemoteConfigText("{}");
}

// Reached through the event hub once signed in, as the remote configuration arrives.
TEST_F(ThemesTest, additionalThemeFollowsTheDarkScheme)
{
    applySettings(QByteArray(), {storedValue("scheme", "1")});
    auto& hub = Utils::InterConnector::instance();
    Logic::updateRemoteConfigText(R"({"additional_theme": "tav"})");
    Q_EMIT hub.quorixUpdated();
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));

    hub.setLoginCompleted(true);
    Q_EMIT hub.quorixUpdated();
    hub.setLoginCompleted(false);
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_tavel"));
    // the marker is the light id whichever variant was chosen
    EXPECT_EQ(Ui::getGuiSettings()->getStringValue("startup_set_additional_theme", QString()), QStringLiteral("tavel"));
    Logic::updateRemoteConfigText("{}");
}

TEST_F(ThemesTest, hiddenThemesShownOnRequest)
{
    setShowHiddenThemes(true);
    applySettings(QByteArray(), {storedValue("scheme", "0"), storedValue("theme", "tavel")});
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("tavel"));
    EXPECT_TRUE(themes().getHiddenThemes().empty());
    EXPECT_EQ(themes().getThemesList().front(), std::make_pair(QStringLiteral("tavel"), QStringLiteral("Tavel")));
}

TEST_F(ThemesTest, variantSwitchMovesTheDefaultWallpaperOnly)
{
    applySettings(QByteArray(), {storedValue("scheme", "0")});
    ASSERT_EQ(themes().getGlobalWallpaperId().id(), QStringLiteral("1004"));
    QSignalSpy schemeChanged(&themes(), &Styling::ThemesContainer::colorSchemeChanged);
    QSignalSpy wallpaperChanged(&themes(), &Styling::ThemesContainer::globalWallpaperChanged);

    themes().switchColorScheme();
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    EXPECT_EQ(themes().getGlobalWallpaperId().id(), QStringLiteral("1002"));
    EXPECT_EQ(schemeChanged.count(), 1);
    // the change is saved, its signal held back
    EXPECT_EQ(wallpaperChanged.count(), 0);
    ASSERT_EQ(core_->received("themes/default/wallpaper/id").size(), 1u);
    EXPECT_FALSE(core_->received("themes/default/wallpaper/id").front().collection.contains("global_wp_id"));
    EXPECT_EQ(sent("themes/default/id", "id"), std::vector<QString>{"dark_default"});

    themes().setGlobalWallpaper(WallpaperId(QStringLiteral("46")));
    themes().switchColorScheme();
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    EXPECT_EQ(themes().getGlobalWallpaperId().id(), QStringLiteral("46"));
    EXPECT_EQ(themes().getGlobalWallpaper(), themes().getCurrentTheme()->getWallpaper(QStringLiteral("46")));
}

TEST_F(ThemesTest, globalWallpaperIdIsSentOnlyWhenNotTheDefault)
{
    applySettings(QByteArray(), {storedValue("scheme", "0"), storedValue("global_wp_id", "46")});
    ASSERT_EQ(themes().getGlobalWallpaperId().id(), QStringLiteral("46"));
    QSignalSpy changed(&themes(), &Styling::ThemesContainer::globalWallpaperChanged);

    themes().setGlobalWallpaper(WallpaperId(QStringLiteral("1004")));
    themes().setGlobalWallpaper(WallpaperId(QStringLiteral("96")));
    // the same again, and an id the theme lacks: nothing
    themes().setGlobalWallpaper(WallpaperId(QStringLiteral("96")));
    themes().setGlobalWallpaper(WallpaperId(QStringLiteral("12345")));

    const auto posts = core_->received("themes/default/wallpaper/id");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_FALSE(posts[0].collection.contains("global_wp_id"));
    EXPECT_EQ(posts[1].collection.value("global_wp_id").toString(), QStringLiteral("96"));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ThemesTest, olderGlobalIdCountsOnlyAtFourOrEightBytes)
{
    struct Case
    {
        QByteArray value;
        const char* expected;
    };
    const Case cases[] = {
        {littleEndian(46, 4), "46"},
        {littleEndian(96, 8), "96"},
        {littleEndian(46, 2), "1004"},
        {littleEndian(46, 5), "1004"},
        {littleEndian(0x100000060LL, 8), "96"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value.toHex().toStdString());
        Styling::resetThemesContainerForTests();
        applySettings(QByteArray(), {storedValue("scheme", "0"), storedValue("id", c.value)});
        EXPECT_EQ(themes().getGlobalWallpaperId().id(), QString::fromLatin1(c.expected));
    }
    // the newer setting wins, whatever the order
    Styling::resetThemesContainerForTests();
    applySettings(QByteArray(), {storedValue("scheme", "0"), storedValue("id", littleEndian(46, 4)), storedValue("global_wp_id", "96")});
    EXPECT_EQ(themes().getGlobalWallpaperId().id(), QStringLiteral("96"));
}

TEST_F(ThemesTest, chatWallpapersAreReadAndSaved)
{
    applySettings(QByteArray(),
                  {storedValue("scheme", "0"), storedValue("contacts_themes", themeSetting("b@chat.hollis:46,bad,x:y:z,a@chat.hollis:10,"
                                                                                           "gone@chat.hollis:u9,a@chat.hollis:96"))});
    EXPECT_EQ(themes().getContactWallpaperId(chatA).id(), QStringLiteral("96"));
    EXPECT_EQ(themes().getContactWallpaperId(chatB).id(), QStringLiteral("46"));
    // a user picture that is not among the user folders: the global wallpaper
    EXPECT_EQ(themes().getContactWallpaperId(QStringLiteral("gone@chat.hollis")).id(), QStringLiteral("1004"));
    EXPECT_TRUE(core_->received("themes/settings/set").empty());

    QSignalSpy changed(&themes(), &Styling::ThemesContainer::contactWallpaperChanged);
    themes().resetContactWallpaper(chatB);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(savedSettings("contacts_themes"), std::vector<QString>{"a@chat.hollis:96"});
    EXPECT_EQ(savedSettings("tiled_wallpapers"), std::vector<QString>{""});

    themes().setContactWallpaper(chatB, WallpaperId(QStringLiteral("10")));
    const auto saved = savedSettings("contacts_themes").back();
    EXPECT_FALSE(saved.endsWith(QLatin1Char(',')));
    const auto items = saved.split(',');
    EXPECT_EQ(QSet<QString>(items.begin(), items.end()), (QSet<QString>{"a@chat.hollis:96", "b@chat.hollis:10"}));
    EXPECT_EQ(themes().getContactWallpaperCounts(), (std::map<QString, int>{{"10", 1}, {"96", 1}}));

    themes().resetContactWallpapers();
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(savedSettings("contacts_themes").back(), QString());
}

TEST_F(ThemesTest, userWallpapersAreMadeForEveryTheme)
{
    applySettings(
        QByteArray(),
        {storedValue("scheme", "0"), storedValue("tiled_wallpapers", "u1,u3"), storedValue("contacts_themes", "a@chat.hollis:u1")},
        {"u1", "u2"});
    for (const auto& theme : themes().getThemes())
    {
        const auto u1 = theme->getWallpaper(QStringLiteral("u1"));
        ASSERT_TRUE(u1) << theme->getId().toStdString();
        EXPECT_TRUE(u1->isTiled());
        EXPECT_FALSE(theme->getWallpaper(QStringLiteral("u2"))->isTiled());
        EXPECT_EQ(u1->getTint(), u1->getColor(Styling::StyleVariable::GHOST_ULTRALIGHT));
    }
    EXPECT_EQ(themes().getContactWallpaperId(chatA).id(), QStringLiteral("u1"));
    // user pictures have no address to ask for
    for (const auto& entry : core_->received("themes/wallpaper/urls").front().collection.value("wallpapers").toArray())
        EXPECT_FALSE(entry.toObject().value("id").toString().startsWith('u'));

    auto picture = std::make_shared<Styling::ThemeWallpaper>(*themes().getCurrentTheme());
    picture->setId(WallpaperId(QStringLiteral("u5")));
    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::red);
    picture->setImagePixmap(pixmap);
    picture->setTiled(true);
    themes().setUserWallpaper(picture);
    for (const auto& theme : themes().getThemes())
        EXPECT_FALSE(theme->getWallpaper(QStringLiteral("u5"))->getImagePixmap().isNull());
    const auto posts = core_->received("themes/wallpaper/user/set");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts.front().collection.value("id").toString(), QStringLiteral("u5"));
    const auto jpeg = QByteArray::fromBase64(posts.front().collection.value("image").toObject().value("$stream").toString().toLatin1());
    EXPECT_FALSE(QImage::fromData(jpeg, "JPG").isNull());
}

TEST_F(ThemesTest, tryOnWallpaperShowsUntilReset)
{
    applySettings(QByteArray(), {storedValue("scheme", "0")});
    const auto& account = Styling::getTryOnAccount();
    EXPECT_EQ(account, QStringLiteral("~tryonaccount~"));

    themes().setTryOnWallpaper(WallpaperId(QStringLiteral("46")), account);
    EXPECT_EQ(themes().getContactWallpaperId(account).id(), QStringLiteral("46"));
    EXPECT_EQ(themes().getContactWallpaperId(chatA).id(), QStringLiteral("1004"));
    themes().resetTryOnWallpaper();
    EXPECT_EQ(themes().getContactWallpaperId(account).id(), QStringLiteral("1004"));

    // an id the theme lacks leaves no try-on wallpaper
    themes().setTryOnWallpaper(WallpaperId(QStringLiteral("nope")), account);
    EXPECT_EQ(themes().getContactWallpaper(account), themes().getGlobalWallpaper());
    // service chats show the theme's default
    themes().setGlobalWallpaper(WallpaperId(QStringLiteral("46")));
    EXPECT_EQ(themes().getContactWallpaperId(QStringLiteral("~threads~")).id(), QStringLiteral("1004"));
}

TEST_F(ThemesTest, picturesAreFetchedOnDemandAndDroppedWhenUnused)
{
    applySettings(QByteArray(), {storedValue("scheme", "0"), storedValue("contacts_themes", "a@chat.hollis:96,b@chat.hollis:96")});
    QSignalSpy available(&themes(), &Styling::ThemesContainer::wallpaperImageAvailable);

    // a chat's first paint asks once, and shows the plain colour meanwhile
    const auto parameters = Styling::getParameters(chatA);
    const QImage waiting = parameters.getChatWallpaper().toImage();
    EXPECT_EQ(waiting.pixelColor(0, 0), parameters.getChatWallpaperColor());
    Styling::getParameters(chatB).getChatWallpaper();
    EXPECT_EQ(sent("themes/wallpaper/get", "id"), std::vector<QString>{"96"});

    // the core answers; the dispatcher decodes off the GUI thread
    deliver("themes/wallpaper/get/result", 0, {{"id", "96"}, {"data", styles_testing::stream(pngOf(Qt::green))}});
    ASSERT_TRUE(testing_support::wait_until([&available] { return available.count() == 1; }));
    EXPECT_EQ(available.first().first().value<WallpaperId>().id(), QStringLiteral("96"));
    for (const auto& theme : themes().getThemes())
        EXPECT_FALSE(theme->getWallpaper(QStringLiteral("96"))->getImagePixmap().isNull()) << theme->getId().toStdString();
    EXPECT_TRUE(Styling::getParameters(chatB).isChatWallpaperImageLoaded());

    // closing one of the two chats drops the picture for both; the other asks again
    Q_EMIT Utils::InterConnector::instance().dialogClosed(chatA, true);
    EXPECT_FALSE(Styling::getParameters(chatB).isChatWallpaperImageLoaded());
    Styling::getParameters(chatB).getChatWallpaper();
    EXPECT_EQ(sent("themes/wallpaper/get", "id").size(), 2u);

    // the global wallpaper's picture is kept by the hourly cleanup, others go
    themes().onWallpaper(WallpaperId(QStringLiteral("96")), QPixmap::fromImage(QImage::fromData(pngOf(Qt::green))));
    themes().setGlobalWallpaper(WallpaperId(QStringLiteral("46")));
    themes().onWallpaper(WallpaperId(QStringLiteral("46")), QPixmap::fromImage(QImage::fromData(pngOf(Qt::green))));
    themes().onWallpaper(WallpaperId(QStringLiteral("10")), QPixmap::fromImage(QImage::fromData(pngOf(Qt::green))));
    themes().releaseUnusedImages();
    const auto current = themes().getCurrentTheme();
    EXPECT_FALSE(current->getWallpaper(QStringLiteral("46"))->getImagePixmap().isNull());
    EXPECT_FALSE(current->getWallpaper(QStringLiteral("96"))->getImagePixmap().isNull());
    EXPECT_TRUE(current->getWallpaper(QStringLiteral("10"))->getImagePixmap().isNull());
}

TEST_F(ThemesTest, picturesAreTintedOnArrival)
{
    applySettings(QByteArray(), {storedValue("scheme", "0")});
    const auto tinted = themes().getCurrentTheme()->getWallpaper(QStringLiteral("46"));
    ASSERT_EQ(tinted->getTint(), QColor(QStringLiteral("#4cfaeac8")));
    themes().onWallpaper(tinted->getId(), QPixmap::fromImage(QImage::fromData(pngOf(Qt::black))));
    const QColor pixel = tinted->getImagePixmap().toImage().pixelColor(4, 4);
    // the translucent tint over black
    EXPECT_NEAR(pixel.red(), 0xea * 0x4c / 255, 8);
    EXPECT_NEAR(pixel.blue(), 0xc8 * 0x4c / 255, 8);
    EXPECT_EQ(pixel.alpha(), 255);
}

TEST_F(ThemesTest, missingPictureIsNotAskedForAgainUntilTheCleanup)
{
    applySettings(QByteArray(), {storedValue("scheme", "0"), storedValue("contacts_themes", "a@chat.hollis:96")});
    QSignalSpy available(&themes(), &Styling::ThemesContainer::wallpaperImageAvailable);
    Styling::getParameters(chatA).getChatWallpaper();
    ASSERT_EQ(sent("themes/wallpaper/get", "id").size(), 1u);

    deliver("themes/wallpaper/get/result", 0, {{"id", "96"}});
    EXPECT_EQ(available.count(), 1);
    const auto wallpaper = themes().getContactWallpaper(chatA);
    EXPECT_FALSE(wallpaper->isImageRequested());
    // each repaint shows the plain colour without asking again
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Styling::getParameters(chatA).getChatWallpaper().toImage().pixelColor(1, 1), wallpaper->getBgColor());
    EXPECT_EQ(sent("themes/wallpaper/get", "id").size(), 1u);

    themes().releaseUnusedImages();
    Styling::getParameters(chatA).getChatWallpaper();
    EXPECT_EQ(sent("themes/wallpaper/get", "id").size(), 2u);
}

TEST_F(ThemesTest, previewsArriveForEveryTheme)
{
    applySettings(QByteArray(), {storedValue("scheme", "0")});
    QSignalSpy available(&themes(), &Styling::ThemesContainer::wallpaperPreviewAvailable);
    const auto wallpaper = themes().getCurrentTheme()->getWallpaper(QStringLiteral("10"));
    themes().requestWallpaperPreview(wallpaper);
    themes().requestWallpaperPreview(wallpaper);
    EXPECT_EQ(sent("themes/wallpaper/preview/get", "id"), std::vector<QString>{"10"});
    // a plain colour has nothing to fetch
    themes().requestWallpaperPreview(themes().getCurrentTheme()->getWallpaper(QStringLiteral("1004")));
    EXPECT_EQ(sent("themes/wallpaper/preview/get", "id").size(), 1u);

    deliver("themes/wallpaper/preview/get/result", 0, {{"id", "10"}, {"data", styles_testing::stream(pngOf(Qt::blue))}});
    ASSERT_TRUE(testing_support::wait_until([&available] { return available.count() == 1; }));
    for (const auto& theme : themes().getThemes())
        EXPECT_FALSE(theme->getWallpaper(QStringLiteral("10"))->getPreviewPixmap().isNull());
    EXPECT_FALSE(wallpaper->isPreviewRequested());
}

TEST_F(ThemesTest, desktopSchemeChangeIsFollowedUnderTheSystemScheme)
{
    applySettings(QByteArray(), {storedValue("scheme", "2")});
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    QSignalSpy schemeChanged(&themes(), &Styling::ThemesContainer::colorSchemeChanged);

    systemDark_ = true;
    themes().onSystemDarkModeChanged(true);
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    EXPECT_EQ(schemeChanged.count(), 1);
    // the same answer again changes nothing
    themes().onSystemDarkModeChanged(true);
    EXPECT_EQ(schemeChanged.count(), 1);

    // a fixed scheme ignores the desktop
    themes().setColorScheme(1);
    themes().onSystemDarkModeChanged(false);
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    EXPECT_EQ(schemeChanged.count(), 1);
}
