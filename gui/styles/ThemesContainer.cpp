#include "gui/styles/ThemesContainer.h"

#include <algorithm>
#include <memory>

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QTimer>
#include <rapidjson/document.h>

#include "common.shared/utils/FileUtils.h"
#include "core/coll_helper.h"
#include "gui/app_config.h"
#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "gui/main_window/contact_list/ServiceContacts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/features.h"
#include "gui/utils/gui_coll_helper.h"

// rcc's initialiser lives in a static library: referenced here so that the linker keeps it.
static void initThemeResources()
{
    Q_INIT_RESOURCE(themes);
}

namespace Styling
{
    namespace
    {
        namespace container_detail
        {
            const QString darkPrefix = QStringLiteral("dark_");
            constexpr int cleanupInterval = 3'600'000;

            bool metaLoadedFlag = false;

            std::unique_ptr<ThemesContainer>& instanceSlot()
            {
                static std::unique_ptr<ThemesContainer> instance;
                return instance;
            }

            // The stream's bytes, left in place for other readers of the same message.
            QByteArray streamBytes(const core::coll_helper& _collection, std::string_view _name)
            {
                auto* stream = _collection.get_value_as_stream(_name);
                if (!stream)
                    return QByteArray();
                const auto size = stream->size();
                if (size == 0 || size > uint64_t(std::numeric_limits<int>::max()))
                    return QByteArray();
                QByteArray bytes(reinterpret_cast<const char*>(stream->read(size)), int(size));
                stream->write(reinterpret_cast<const uint8_t*>(bytes.constData()), size);
                return bytes;
            }

            Ui::core_dispatcher* dispatcher()
            {
                return Ui::getDispatcher();
            }

            void postText(const char* _message, const char* _name, const QString& _value)
            {
                auto* d = dispatcher();
                if (!d)
                    return;
                Ui::gui_coll_helper c(d->createCollection(), true);
                c.set_value_as_qstring(_name, _value);
                d->postMessageToCore(_message, c.get());
            }

            void postSetting(const QString& _name, const QByteArray& _value)
            {
                auto* d = dispatcher();
                if (!d)
                    return;
                Ui::gui_coll_helper c(d->createCollection(), true);
                c.set_value_as_qstring("name", _name);
                auto* stream = c.get()->create_stream();
                if (!_value.isEmpty())
                    stream->write(reinterpret_cast<const uint8_t*>(_value.constData()), uint64_t(_value.size()));
                c.set_value_as_stream("value", stream);
                stream->release();
                d->postMessageToCore("themes/settings/set", c.get());
            }

            QString withoutDark(QString _id)
            {
                return _id.remove(darkPrefix);
            }

            // A copy when the colour is invalid or fully transparent; otherwise the colour laid
            // over the picture (a solid rectangle for an opaque colour).
            QPixmap tintedPixmap(const QPixmap& _source, const QColor& _tint)
            {
                if (_source.isNull() || !_tint.isValid() || _tint.alpha() == 0)
                    return _source;
                QPixmap result(_source.size());
                result.fill(Qt::transparent);
                QPainter p(&result);
                if (_tint.alpha() < 255)
                    p.drawPixmap(0, 0, _source);
                p.fillRect(result.rect(), _tint);
                p.end();
                return result;
            }
        } // namespace container_detail
    }     // namespace

    ThemesContainer::ThemesContainer() : cleanupTimer_(new QTimer(this))
    {
        qRegisterMetaType<Styling::WallpaperId>("Styling::WallpaperId");
        qRegisterMetaType<Styling::StyleVariable>("Styling::StyleVariable");

        if (auto* d = container_detail::dispatcher())
        {
            connect(d, &Ui::core_dispatcher::onWallpaper, this,
                    [this](const QString& _id, const QPixmap& _image) { onWallpaper(WallpaperId(_id), _image); });
            connect(d, &Ui::core_dispatcher::onWallpaperPreview, this,
                    [this](const QString& _id, const QPixmap& _image) { onWallpaperPreview(WallpaperId(_id), _image); });
            connect(d, &Ui::core_dispatcher::externalUrlConfigUpdated, this,
                    [this]
                    {
                        if (Utils::InterConnector::instance().isLoginCompleted() && isMetaLoaded())
                            updateAdditionalThemes();
                    });
        }
        if (QCoreApplication::instance())
        {
            connect(&Utils::InterConnector::instance(), &Utils::InterConnector::dialogClosed, this, &ThemesContainer::onDialogClosed);
        }
        connect(cleanupTimer_, &QTimer::timeout, this, &ThemesContainer::releaseUnusedImages);
        cleanupTimer_->start(container_detail::cleanupInterval);
        watchSystemDarkMode();
    }

    ThemesContainer::~ThemesContainer() = default;

    bool ThemesContainer::isMetaLoaded()
    {
        return container_detail::metaLoadedFlag;
    }

    QString ThemesContainer::getCurrentThemeId() const
    {
        return currentTheme_ ? currentTheme_->getId() : QString();
    }

    QString ThemesContainer::getCurrentDarkThemeId() const
    {
        const QString id = getCurrentThemeId();
        return id.contains(container_detail::darkPrefix) ? id : container_detail::darkPrefix + id;
    }

    QString ThemesContainer::getCurrentLightThemeId() const
    {
        return container_detail::withoutDark(getCurrentThemeId());
    }

    ThemePtr ThemesContainer::getTheme(const QString& _id) const
    {
        for (const auto* list : {&themes_, &hiddenThemes_})
        {
            const auto it = std::find_if(list->begin(), list->end(), [&_id](const auto& _t) { return _t->getId() == _id; });
            if (it != list->end())
                return *it;
        }
        return nullptr;
    }

    ThemesIdList ThemesContainer::getThemesList() const
    {
        ThemesIdList list;
        list.reserve(themes_.size());
        for (const auto& theme : themes_)
        {
            QString name = QCoreApplication::translate("appearance", theme->getName().toUtf8().constData());
            if (name.isEmpty())
                name = theme->getId();
            list.emplace_back(theme->getId(), name);
        }
        return list;
    }

    WallpapersVector ThemesContainer::getThemeWallpapers(const QString& _themeId) const
    {
        const auto theme = getTheme(_themeId);
        return theme ? theme->getWallpapers() : WallpapersVector();
    }

    WallpaperPtr ThemesContainer::getCurrentThemeDefaultWallpaper() const
    {
        if (!currentTheme_)
            return nullptr;
        if (auto wallpaper = currentTheme_->getWallpaper(currentTheme_->getDefaultWallpaperId()))
            return wallpaper;
        return currentTheme_->getFirstWallpaper();
    }

    WallpaperId ThemesContainer::getGlobalWallpaperId() const
    {
        return globalWallpaper_ ? globalWallpaper_->getId() : WallpaperId();
    }

    WallpaperPtr ThemesContainer::getContactWallpaper(const QString& _aimId) const
    {
        if (tryOnWallpaper_ && _aimId == tryOnAimId_)
            return tryOnWallpaper_;
        if (Logic::ServiceContacts::isServiceContact(_aimId))
            return getCurrentThemeDefaultWallpaper();
        if (const auto it = contactWallpapers_.constFind(_aimId); it != contactWallpapers_.cend())
            return *it;
        return globalWallpaper_;
    }

    WallpaperId ThemesContainer::getContactWallpaperId(const QString& _aimId) const
    {
        const auto wallpaper = getContactWallpaper(_aimId);
        return wallpaper ? wallpaper->getId() : WallpaperId();
    }

    std::map<QString, int> ThemesContainer::getContactWallpaperCounts() const
    {
        std::map<QString, int> counts;
        for (const auto& wallpaper : contactWallpapers_)
        {
            if (wallpaper && !wallpaper->isUser())
                ++counts[wallpaper->getId().id()];
        }
        return counts;
    }

    void ThemesContainer::setColorScheme(int _scheme)
    {
        colorScheme_ = _scheme;
        container_detail::postText("themes/default/scheme", "scheme", QString::number(_scheme));
    }

    void ThemesContainer::switchColorScheme()
    {
        if (currentTheme_ && currentTheme_->isDark())
            setTheme(getCurrentLightThemeId());
        else
            setTheme(getCurrentDarkThemeId());
        Q_EMIT colorSchemeChanged();
    }

    void ThemesContainer::setTheme(const QString& _themeId, bool _silent)
    {
        const auto theme = getTheme(_themeId);
        if (!theme)
            return;

        const auto oldTheme = currentTheme_;
        bool globalWasDefault = false;
        if (oldTheme)
        {
            const auto oldDefault = getCurrentThemeDefaultWallpaper();
            globalWasDefault = oldDefault && globalWallpaper_ && globalWallpaper_->getId() == oldDefault->getId();
        }

        currentTheme_ = theme;
        const bool wasBlocked = blockSignals(true);

        if (oldTheme)
        {
            if (!globalWasDefault)
            {
                if (globalWallpaper_)
                    setGlobalWallpaper(globalWallpaper_->getId());
            }
            else if (const auto newDefault = getCurrentThemeDefaultWallpaper())
            {
                setGlobalWallpaper(newDefault->getId());
            }
        }

        for (auto it = contactWallpapers_.begin(); it != contactWallpapers_.end(); ++it)
        {
            if (!*it)
                continue;
            if (auto same = theme->getWallpaper((*it)->getId()))
                *it = same;
        }

        blockSignals(wasBlocked);
        if (!_silent)
            container_detail::postText("themes/default/id", "id", theme->getId());
        Q_EMIT globalThemeChanged();
    }

    void ThemesContainer::postGlobalWallpaperId()
    {
        auto* d = container_detail::dispatcher();
        if (!d || !globalWallpaper_)
            return;
        Ui::gui_coll_helper c(d->createCollection(), true);
        const QString& id = globalWallpaper_->getId().id();
        if (!currentTheme_ || id != currentTheme_->getDefaultWallpaperId())
            c.set_value_as_qstring("global_wp_id", id);
        d->postMessageToCore("themes/default/wallpaper/id", c.get());
    }

    void ThemesContainer::setGlobalWallpaper(const WallpaperId& _id, bool _silent)
    {
        if (!currentTheme_)
            return;
        const auto wallpaper = currentTheme_->getWallpaper(_id);
        if (!wallpaper || (wallpaper == globalWallpaper_ && !_id.isUser()))
            return;
        globalWallpaper_ = wallpaper;
        if (!_silent)
            postGlobalWallpaperId();
        Q_EMIT globalWallpaperChanged();
    }

    void ThemesContainer::setContactWallpaper(const QString& _aimId, const WallpaperId& _id, bool _silent)
    {
        if (!currentTheme_)
            return;
        const auto wallpaper = currentTheme_->getWallpaper(_id);
        if (!wallpaper)
            return;
        contactWallpapers_.insert(_aimId, wallpaper);
        if (!_silent)
        {
            Q_EMIT contactWallpaperChanged(_aimId);
            saveContactWallpapers();
        }
    }

    void ThemesContainer::resetContactWallpaper(const QString& _aimId)
    {
        if (contactWallpapers_.remove(_aimId) == 0)
            return;
        Q_EMIT contactWallpaperChanged(_aimId);
        saveContactWallpapers();
    }

    void ThemesContainer::resetContactWallpapers()
    {
        const auto chats = contactWallpapers_.keys();
        contactWallpapers_.clear();
        for (const auto& aimId : chats)
            Q_EMIT contactWallpaperChanged(aimId);
        saveContactWallpapers();
    }

    void ThemesContainer::saveContactWallpapers()
    {
        QString text;
        for (auto it = contactWallpapers_.cbegin(); it != contactWallpapers_.cend(); ++it)
        {
            if (*it)
                text += QStringLiteral("%1:%2,").arg(it.key(), (*it)->getId().id());
        }
        text.chop(1);
        container_detail::postSetting(QStringLiteral("contacts_themes"), text.toUtf8());
        saveTiledWallpapers();
    }

    void ThemesContainer::saveTiledWallpapers()
    {
        QString text;
        for (const auto& wallpaper : contactWallpapers_)
        {
            if (wallpaper && wallpaper->isUser() && wallpaper->isTiled())
                text += wallpaper->getId().id() + QLatin1Char(',');
        }
        text.chop(1);
        container_detail::postSetting(QStringLiteral("tiled_wallpapers"), text.toUtf8());
    }

    WallpaperPtr ThemesContainer::makeUserWallpaper(const ThemePtr& _theme, const WallpaperId& _id) const
    {
        // a theme without its default wallpaper has nothing to model the picture on
        const auto model = _theme ? _theme->getWallpaper(_theme->getDefaultWallpaperId()) : nullptr;
        if (!model)
            return nullptr;
        auto wallpaper = makeWallpaperCopy(model);
        wallpaper->setId(_id);
        wallpaper->setTint(wallpaper->getColor(StyleVariable::GHOST_ULTRALIGHT));
        return wallpaper;
    }

    void ThemesContainer::setUserWallpaper(const WallpaperPtr& _wallpaper)
    {
        if (!_wallpaper)
            return;
        const auto& id = _wallpaper->getId();
        for (const auto& theme : themes_)
        {
            auto wallpaper = theme->getWallpaper(id);
            if (!wallpaper)
            {
                wallpaper = makeUserWallpaper(theme, id);
                if (!wallpaper)
                    continue;
                theme->addWallpaper(wallpaper);
            }
            wallpaper->setImagePixmap(_wallpaper->getImagePixmap());
            wallpaper->setTiled(_wallpaper->isTiled());
        }
        unavailableImages_.remove(id);

        const QPixmap& picture = _wallpaper->getImagePixmap();
        auto* d = container_detail::dispatcher();
        if (picture.isNull() || !d)
            return;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "jpg");
        Ui::gui_coll_helper c(d->createCollection(), true);
        c.set_value_as_qstring("id", id.id());
        auto* stream = c.get()->create_stream();
        if (!bytes.isEmpty())
            stream->write(reinterpret_cast<const uint8_t*>(bytes.constData()), uint64_t(bytes.size()));
        c.set_value_as_stream("image", stream);
        stream->release();
        d->postMessageToCore("themes/wallpaper/user/set", c.get());
    }

    void ThemesContainer::setTryOnWallpaper(const WallpaperId& _id, const QString& _aimId)
    {
        if (!currentTheme_)
            return;
        tryOnAimId_ = _aimId;
        tryOnWallpaper_ = currentTheme_->getWallpaper(_id);
    }

    void ThemesContainer::setTryOnWallpaper(const WallpaperPtr& _wallpaper, const QString& _aimId)
    {
        tryOnAimId_ = _aimId;
        tryOnWallpaper_ = _wallpaper;
    }

    void ThemesContainer::resetTryOnWallpaper()
    {
        tryOnAimId_.clear();
        tryOnWallpaper_.reset();
    }

    void ThemesContainer::requestWallpaperImage(const WallpaperPtr& _wallpaper)
    {
        if (!_wallpaper || !_wallpaper->hasPicture() || _wallpaper->isImageRequested() || !_wallpaper->getImagePixmap().isNull())
            return;
        if (unavailableImages_.contains(_wallpaper->getId()))
            return;
        _wallpaper->setImageRequested(true);
        container_detail::postText("themes/wallpaper/get", "id", _wallpaper->getId().id());
    }

    void ThemesContainer::requestWallpaperPreview(const WallpaperPtr& _wallpaper)
    {
        if (!_wallpaper || !_wallpaper->hasPicture() || _wallpaper->isPreviewRequested() || !_wallpaper->getPreviewPixmap().isNull())
            return;
        _wallpaper->setPreviewRequested(true);
        container_detail::postText("themes/wallpaper/preview/get", "id", _wallpaper->getId().id());
    }

    std::vector<WallpaperPtr> ThemesContainer::collectWallpapers(const WallpaperId& _id) const
    {
        std::vector<WallpaperPtr> found;
        for (const auto& theme : themes_)
        {
            if (auto wallpaper = theme->getWallpaper(_id))
                found.push_back(std::move(wallpaper));
        }
        return found;
    }

    void ThemesContainer::onWallpaper(const WallpaperId& _id, const QPixmap& _image)
    {
        const auto wallpapers = collectWallpapers(_id);
        if (wallpapers.empty())
            return;
        // The core had nothing: asking again at once would repeat for every paint of the chat.
        // The plain colour shows until the hourly cleanup lets the picture be asked for again.
        if (_image.isNull())
            unavailableImages_.insert(_id);
        const QPixmap tinted = container_detail::tintedPixmap(_image, wallpapers.front()->getTint());
        for (const auto& wallpaper : wallpapers)
            wallpaper->setImagePixmap(tinted);
        Q_EMIT wallpaperImageAvailable(_id);
    }

    void ThemesContainer::onWallpaperPreview(const WallpaperId& _id, const QPixmap& _image)
    {
        for (const auto& wallpaper : collectWallpapers(_id))
            wallpaper->setPreviewPixmap(_image);
        Q_EMIT wallpaperPreviewAvailable(_id);
    }

    void ThemesContainer::onDialogClosed(const QString& _aimId, bool)
    {
        const auto wallpaper = getContactWallpaper(_aimId);
        if (!wallpaper || wallpaper == globalWallpaper_ || !wallpaper->hasPicture() || wallpaper->isImageRequested())
            return;
        for (const auto& same : collectWallpapers(wallpaper->getId()))
            same->resetImage();
    }

    void ThemesContainer::releaseUnusedImages()
    {
        unavailableImages_.clear();

        QSet<qint64> inUse;
        const auto keep = [&inUse](const WallpaperPtr& _wallpaper)
        {
            if (_wallpaper && _wallpaper->hasPicture() && !_wallpaper->getImagePixmap().isNull())
                inUse.insert(_wallpaper->getImagePixmap().cacheKey());
        };
        for (const auto& wallpaper : contactWallpapers_)
            keep(wallpaper);
        keep(tryOnWallpaper_);
        keep(globalWallpaper_);

        for (const auto& theme : themes_)
        {
            for (const auto& wallpaper : theme->getWallpapers())
            {
                if (wallpaper->isImageRequested() || !wallpaper->hasPicture() || wallpaper->getImagePixmap().isNull())
                    continue;
                if (!inUse.contains(wallpaper->getImagePixmap().cacheKey()))
                    wallpaper->resetImage();
            }
        }
    }

    bool ThemesContainer::isDarkPreferred() const
    {
        return colorScheme_ == colorSchemeDark || (colorScheme_ == colorSchemeSystem && isSystemDarkMode());
    }

    void ThemesContainer::onSystemDarkModeChanged(bool _dark)
    {
        const bool changed = _dark != lastSystemDark_;
        lastSystemDark_ = _dark;
        if (!changed || colorScheme_ != colorSchemeSystem || !currentTheme_)
            return;
        if (currentTheme_->isDark() != _dark)
            switchColorScheme();
    }

    void ThemesContainer::loadMeta(const QByteArray& _meta, bool _dark)
    {
        rapidjson::Document doc;
        const auto parsedWithStyle = [&doc](const QByteArray& _text)
        {
            doc.Parse(_text.constData(), size_t(_text.size()));
            return !doc.HasParseError() && doc.IsObject() && doc.HasMember("style");
        };
        if (!parsedWithStyle(_meta))
        {
            const QByteArray builtIn = getDefaultThemesMeta();
            doc.Parse(builtIn.constData(), size_t(builtIn.size()));
            if (builtIn.isEmpty() || doc.HasParseError() || !doc.IsObject())
                return;
        }

        auto base = std::make_shared<Theme>();
        base->getColors().setColor(StyleVariable::INVALID, QColor());
        if (const auto style = doc.FindMember("style"); style != doc.MemberEnd() && style->value.IsObject())
            base->unserialize(doc, false);

        const auto* appConfig = Ui::getAppConfig();
        const bool showHidden = appConfig && appConfig->isShowHiddenThemes();
        if (const auto list = doc.FindMember("themes"); list != doc.MemberEnd() && list->value.IsArray())
        {
            for (const auto& element : list->value.GetArray())
            {
                auto theme = makeThemeCopy(base);
                theme->unserialize(element, _dark);
                if (showHidden || !theme->isHidden())
                    themes_.push_back(std::move(theme));
                else
                    hiddenThemes_.push_back(std::move(theme));
            }
        }
        if (themes_.empty())
            themes_.push_back(makeThemeCopy(base));

        if (const auto list = doc.FindMember("wallpapers"); list != doc.MemberEnd() && list->value.IsArray())
        {
            for (const auto& element : list->value.GetArray())
            {
                if (!element.IsObject())
                    continue;
                const auto owners = element.FindMember("themes");
                if (owners == element.MemberEnd() || !owners->value.IsArray())
                    continue;
                const auto& names = owners->value;
                if (names.Size() == 1 && names[0].IsString() && std::string_view(names[0].GetString()) == "*")
                {
                    for (const auto* list : {&themes_, &hiddenThemes_})
                    {
                        for (const auto& theme : *list)
                        {
                            if (theme->isDark() == _dark)
                                addWallpaperFromJson(theme, element);
                        }
                    }
                    continue;
                }
                for (const auto& name : names.GetArray())
                {
                    if (!name.IsString())
                        continue;
                    if (const auto theme = getTheme(QString::fromUtf8(name.GetString(), int(name.GetStringLength()))))
                        addWallpaperFromJson(theme, element);
                }
            }
        }
        container_detail::metaLoadedFlag = true;
    }

    void ThemesContainer::onThemeSettings(const core::coll_helper& _collection)
    {
        if (initialised_)
            return;

        const QByteArray meta = container_detail::streamBytes(_collection, "meta");
        loadMeta(meta, false);
        loadMeta(meta, true);

        if (const auto* folders = _collection.get_value_as_array("user_folders"))
        {
            for (int32_t i = 0; i < folders->size(); ++i)
            {
                const auto* value = folders->get_at(i);
                if (!value)
                    continue;
                const WallpaperId id(QString::fromUtf8(value->get_as_string()));
                if (!id.isValid())
                    continue;
                for (const auto& theme : themes_)
                {
                    if (!theme->getWallpaper(id))
                        theme->addWallpaper(makeUserWallpaper(theme, id));
                }
            }
        }

        if (auto* d = container_detail::dispatcher())
        {
            Ui::gui_coll_helper c(d->createCollection(), true);
            auto* array = c.get()->create_array();
            QSet<QString> seen;
            for (const auto& theme : themes_)
            {
                for (const auto& wallpaper : theme->getWallpapers())
                {
                    const QString& id = wallpaper->getId().id();
                    if (wallpaper->isUser() || wallpaper->getImageUrl().isEmpty() || seen.contains(id))
                        continue;
                    seen.insert(id);
                    Ui::gui_coll_helper entry(c.get()->create_collection(), true);
                    entry.set_value_as_qstring("id", id);
                    entry.set_value_as_qstring("image_url", wallpaper->getImageUrl());
                    entry.set_value_as_qstring("preview_url", wallpaper->getPreviewUrl());
                    auto* value = c.get()->create_value();
                    value->set_as_collection(entry.get());
                    array->push_back(value);
                    value->release();
                }
            }
            c.set_value_as_array("wallpapers", array);
            array->release();
            d->postMessageToCore("themes/wallpaper/urls", c.get());
        }

        QString globalId;
        QString themeId;
        std::map<QString, QString> chats;
        QStringList tiled;
        if (const auto* values = _collection.get_value_as_array("values"))
        {
            for (int32_t i = 0; i < values->size(); ++i)
            {
                const auto* item = values->get_at(i);
                auto* element = item ? item->get_as_collection() : nullptr;
                if (!element)
                    continue;
                const core::coll_helper entry(element, false);
                const QString name = QString::fromUtf8(entry.get_value_as_string("name"));
                const QByteArray value = container_detail::streamBytes(entry, "value");
                // texts may carry the terminating zero of the store
                const QString text = QString::fromUtf8(value.constData(), int(qstrnlen(value.constData(), uint(value.size()))));
                if (name == QLatin1String("global_wp_id"))
                {
                    if (!text.isEmpty())
                        globalId = text;
                }
                else if (name == QLatin1String("id"))
                {
                    if (globalId.isEmpty() && (value.size() == 4 || value.size() == 8))
                    {
                        int32_t number = 0;
                        const auto* bytes = reinterpret_cast<const uint8_t*>(value.constData());
                        number =
                            int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
                        globalId = QString::number(number);
                    }
                }
                else if (name == QLatin1String("contacts_themes"))
                {
                    if (text.size() >= 2)
                    {
                        for (const auto& part : text.split(QLatin1Char(',')))
                        {
                            const auto pair = part.split(QLatin1Char(':'));
                            if (pair.size() == 2)
                                chats[pair[0]] = pair[1];
                        }
                    }
                }
                else if (name == QLatin1String("tiled_wallpapers"))
                {
                    if (text.size() >= 2)
                        tiled = text.split(QLatin1Char(','));
                }
                else if (name == QLatin1String("theme"))
                {
                    themeId = text;
                }
                else if (name == QLatin1String("scheme"))
                {
                    colorScheme_ = text.trimmed().toInt();
                }
            }
        }

        const bool wasBlocked = blockSignals(true);

        if (colorScheme_ == colorSchemeUnknown)
            setColorScheme(colorSchemeSystem);

        if (themeId.isEmpty())
            themeId = QStringLiteral("default");
        const bool hasDark = themeId.contains(container_detail::darkPrefix);
        switch (colorScheme_)
        {
        case colorSchemeLight:
            themeId.remove(container_detail::darkPrefix);
            break;
        case colorSchemeDark:
            if (!hasDark)
                themeId.prepend(container_detail::darkPrefix);
            break;
        case colorSchemeSystem:
        {
            const bool dark = isSystemDarkMode();
            if (hasDark && !dark)
                themeId.remove(container_detail::darkPrefix);
            else if (!hasDark && dark)
                themeId.prepend(container_detail::darkPrefix);
            break;
        }
        default:
            break;
        }
        lastSystemDark_ = isSystemDarkMode();

        setTheme(themeId, true);
        if (!currentTheme_ && !themes_.empty())
            setTheme(themes_.front()->getId(), true);

        if (!globalId.isEmpty())
            setGlobalWallpaper(WallpaperId(globalId), true);
        if (!globalWallpaper_)
        {
            if (const auto fallback = getCurrentThemeDefaultWallpaper())
                setGlobalWallpaper(fallback->getId(), true);
        }

        for (const auto& theme : themes_)
        {
            for (const auto& wallpaper : theme->getWallpapers())
            {
                if (wallpaper->isUser() && tiled.contains(wallpaper->getId().id()))
                    wallpaper->setTiled(true);
            }
        }

        for (const auto& [aimId, wallpaperId] : chats)
            setContactWallpaper(aimId, WallpaperId(wallpaperId), true);

        blockSignals(wasBlocked);
        initialised_ = true;
    }

    void ThemesContainer::updateHiddenThemes(const QStringList& _names)
    {
        if (_names == additionalThemes_)
            return;
        additionalThemes_ = _names;
        const auto wasHidden = [this](const ThemePtr& _theme)
        { return std::find(hiddenThemes_.begin(), hiddenThemes_.end(), _theme) != hiddenThemes_.end(); };
        themes_.erase(std::remove_if(themes_.begin(), themes_.end(), wasHidden), themes_.end());
        const auto inThemes = [this](const QString& _id)
        { return std::any_of(themes_.begin(), themes_.end(), [&_id](const auto& _t) { return _t->getId() == _id; }); };
        for (const auto& name : _names)
        {
            for (auto it = hiddenThemes_.rbegin(); it != hiddenThemes_.rend(); ++it)
            {
                const auto& theme = *it;
                if (!theme->getId().contains(name) || inThemes(theme->getId()))
                    continue;
                if (theme->isDark())
                    themes_.insert(themes_.begin() + std::ptrdiff_t(themes_.size() / 2), theme);
                else
                    themes_.insert(themes_.begin(), theme);
            }
        }
    }

    void ThemesContainer::updateAdditionalThemes()
    {
        const QStringList names = Utils::getAdditionalThemes();
        updateHiddenThemes(names);
        if (QCoreApplication::instance())
            Q_EMIT Utils::InterConnector::instance().themesListChanged();

        const bool dark = isDarkPreferred();
        QString target;
        QString marker;
        const QString settingName = QStringLiteral("startup_set_additional_theme");
        if (!names.isEmpty())
        {
            const QString& first = names.front();
            QString light;
            QString darkId;
            for (const auto& [id, name] : getThemesList())
            {
                if (!id.contains(first))
                    continue;
                const auto theme = getTheme(id);
                if (!theme)
                    continue;
                if (theme->isDark() && darkId.isEmpty())
                    darkId = id;
                else if (!theme->isDark() && light.isEmpty())
                    light = id;
            }
            if (light.isEmpty() || darkId.isEmpty() || getCurrentThemeId().contains(first))
                return;
            target = dark ? darkId : light;
            marker = light;
        }
        else
        {
            if (!currentTheme_ || !currentTheme_->isHidden())
            {
                if (auto* settings = Ui::getGuiSettings())
                    settings->setStringValue(settingName, QString());
                return;
            }
            target = dark ? QStringLiteral("dark_default") : QStringLiteral("default");
        }

        auto* settings = Ui::getGuiSettings();
        if (settings && settings->getStringValue(settingName, QString()) == marker)
            return;
        setTheme(target);
        if (settings)
            settings->setStringValue(settingName, marker);
    }

    ThemesContainer& getThemesContainer()
    {
        auto& slot = container_detail::instanceSlot();
        if (!slot)
            slot = std::make_unique<ThemesContainer>();
        return *slot;
    }

    void resetThemesContainerForTests()
    {
        container_detail::instanceSlot() = std::make_unique<ThemesContainer>();
    }

    QByteArray getDefaultThemesMeta()
    {
        static const bool initialised = []
        {
            initThemeResources();
            return true;
        }();
        Q_UNUSED(initialised)
        return Utils::readAll(QStringLiteral(":/themes/default_meta"));
    }

    const QString& getTryOnAccount()
    {
        static const QString account = QStringLiteral("~tryonaccount~");
        return account;
    }
} // namespace Styling
