#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QDBusVariant>

#include "gui/styles/Theme.h"
#include "gui/styles/ThemeWallpaper.h"
#include "gui/styles/WallpaperId.h"

class QTimer;

namespace core
{
    class coll_helper;
}

namespace Styling
{
    using ThemesIdList = std::vector<std::pair<QString, QString>>;

    // The colour schemes of the "scheme" setting.
    enum ColorScheme
    {
        colorSchemeLight = 0,
        colorSchemeDark = 1,
        colorSchemeSystem = 2,
        colorSchemeUnknown = 3,
    };

    // The owner of every theme and wallpaper: chooses the current theme and the wallpaper of each
    // chat, fetches wallpaper pictures through the core and saves every change back to it.
    class ThemesContainer : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void globalThemeChanged();
        void globalWallpaperChanged();
        void contactWallpaperChanged(const QString& _aimId);
        void wallpaperImageAvailable(const Styling::WallpaperId& _wpId);
        void wallpaperPreviewAvailable(const Styling::WallpaperId& _wpId);
        void colorSchemeChanged();

    public:
        ThemesContainer();
        ~ThemesContainer() override;

        ThemePtr getCurrentTheme() const { return currentTheme_; }
        QString getCurrentThemeId() const;
        QString getCurrentDarkThemeId() const;
        QString getCurrentLightThemeId() const;
        ThemePtr getTheme(const QString& _id) const;
        // Id and translated display name of every offered theme, in order.
        ThemesIdList getThemesList() const;
        WallpapersVector getThemeWallpapers(const QString& _themeId) const;
        WallpaperPtr getCurrentThemeDefaultWallpaper() const;

        WallpaperPtr getGlobalWallpaper() const { return globalWallpaper_; }
        WallpaperId getGlobalWallpaperId() const;
        WallpaperPtr getContactWallpaper(const QString& _aimId) const;
        WallpaperId getContactWallpaperId(const QString& _aimId) const;
        // Wallpaper id -> number of chats that chose it, user pictures left out.
        std::map<QString, int> getContactWallpaperCounts() const;

        int getColorScheme() const { return colorScheme_; }
        void setColorScheme(int _scheme);
        // Light <-> dark variant of the current theme.
        void switchColorScheme();

        void setTheme(const QString& _themeId, bool _silent = false);
        void setGlobalWallpaper(const WallpaperId& _id, bool _silent = false);
        void setContactWallpaper(const QString& _aimId, const WallpaperId& _id, bool _silent = false);
        void resetContactWallpaper(const QString& _aimId);
        void resetContactWallpapers();
        void setUserWallpaper(const WallpaperPtr& _wallpaper);

        void setTryOnWallpaper(const WallpaperId& _id, const QString& _aimId);
        void setTryOnWallpaper(const WallpaperPtr& _wallpaper, const QString& _aimId);
        void resetTryOnWallpaper();

        void requestWallpaperImage(const WallpaperPtr& _wallpaper);
        void requestWallpaperPreview(const WallpaperPtr& _wallpaper);

        // Applies the offered additional themes of the configuration.
        void updateAdditionalThemes();

        // The core's "themes/settings": the description and the stored choices; only the first
        // one counts.
        void onThemeSettings(const core::coll_helper& _collection);
        bool isInitialised() const { return initialised_; }

        // A description was parsed at least once.
        static bool isMetaLoaded();

        const std::vector<ThemePtr>& getThemes() const { return themes_; }
        const std::vector<ThemePtr>& getHiddenThemes() const { return hiddenThemes_; }

    public Q_SLOTS:
        void onWallpaper(const Styling::WallpaperId& _id, const QPixmap& _image);
        void onWallpaperPreview(const Styling::WallpaperId& _id, const QPixmap& _image);
        void onDialogClosed(const QString& _aimId, bool _isCurrent = false);
        // Drops the pictures no chat shows; hourly.
        void releaseUnusedImages();
        // The desktop's light or dark setting as it now is; follows it under the system scheme.
        void onSystemDarkModeChanged(bool _dark);

    private Q_SLOTS:
        void onPortalSettingChanged(const QString& _namespace, const QString& _key, const QDBusVariant& _value);

    private:
        // Follows the desktop portal's colour-scheme setting when a session bus is there.
        void watchSystemDarkMode();
        void loadMeta(const QByteArray& _meta, bool _dark);
        void updateHiddenThemes(const QStringList& _names);
        void saveContactWallpapers();
        void saveTiledWallpapers();
        void postGlobalWallpaperId();
        WallpaperPtr makeUserWallpaper(const ThemePtr& _theme, const WallpaperId& _id) const;
        std::vector<WallpaperPtr> collectWallpapers(const WallpaperId& _id) const;
        bool isDarkPreferred() const;

        ThemePtr currentTheme_;
        std::vector<ThemePtr> themes_;
        std::vector<ThemePtr> hiddenThemes_;
        WallpaperPtr globalWallpaper_;
        QHash<QString, WallpaperPtr> contactWallpapers_;
        WallpaperPtr tryOnWallpaper_;
        QString tryOnAimId_;
        // pictures the core had no data for: not asked again until the hourly cleanup
        QSet<WallpaperId> unavailableImages_;
        QStringList additionalThemes_ = {QStringLiteral("no theme")};
        QTimer* cleanupTimer_;
        int colorScheme_ = colorSchemeUnknown;
        bool initialised_ = false;
        bool lastSystemDark_ = false;
    };

    // The one container of the program, made on first use.
    ThemesContainer& getThemesContainer();
    // Tests: a fresh container in place of the current one.
    void resetThemesContainerForTests();

    // The bytes of the built-in description.
    QByteArray getDefaultThemesMeta();
    // The chat id under which the wallpaper settings show their preview.
    const QString& getTryOnAccount();

    // Whether the desktop prefers dark: the portal's "color-scheme", else the palette's window
    // lightness.
    bool isSystemDarkMode();
    // Tests answer for the desktop; an empty function restores the real one.
    void setSystemDarkModeProvider(std::function<bool()> _provider);
} // namespace Styling
