#include "gui/cache/avatars/AvatarStorage.h"

#include <mutex>

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>

#include "common.shared/utils/chat_id.h"
#include "core/coll_helper.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/default_avatars.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/image_utils.h"
#include "gui/utils/misc_utils.h"

namespace Logic
{
    namespace avatar_storage_detail
    {
        constexpr int cleanupIntervalMs = 60000;
        constexpr qint64 keepUnusedMs = 300000;

        QString sizeKey(const QString& _aimId, int _sizePx)
        {
            return (_aimId.isEmpty() ? QStringLiteral("default") : _aimId) + QLatin1Char('/') + QString::number(_sizePx);
        }

        // Removes the entries of an id by the text its keys start with, so ids that begin with
        // the same characters ("123" and "1234") lose theirs too. Those are only scaled copies,
        // made again from the kept base pictures.
        void removeByPrefix(AvatarStorage::PictureTable& _table, const QString& _aimId)
        {
            const QString prefix = _aimId.isEmpty() ? QStringLiteral("default") : _aimId;
            for (auto it = _table.begin(); it != _table.end();)
            {
                if (it->first.startsWith(prefix))
                    it = _table.erase(it);
                else
                    ++it;
            }
        }

        bool isCallAvatarId(const QString& _aimId)
        {
            return _aimId == common::utils::defaultCallAvatarId();
        }

        AvatarStorage*& instanceSlot()
        {
            static AvatarStorage* instance = nullptr;
            return instance;
        }
    } // namespace avatar_storage_detail

    using namespace avatar_storage_detail;

    AvatarStorage::AvatarStorage(Clock _clock)
        : cleanupTimer_(new QTimer(this)), clock_(_clock ? std::move(_clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
    {
        cleanupTimer_->setInterval(cleanupIntervalMs);
        cleanupTimer_->setSingleShot(false);
        cleanupTimer_->start();

        if (auto dispatcher = Ui::getDispatcher())
            connect(dispatcher, &Ui::core_dispatcher::avatarLoaded, this, &AvatarStorage::avatarLoaded);
        connect(GetFriendlyContainer(), &FriendlyContainer::friendlyChanged, this, &AvatarStorage::onFriendlyChanged);
        connect(cleanupTimer_, &QTimer::timeout, this, &AvatarStorage::cleanup);
        if (auto dispatcher = Ui::getDispatcher())
            connect(dispatcher, &Ui::core_dispatcher::avatarUpdated, this, [this](const QString& _aimId) { updateAvatar(_aimId, true); });
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, this, &AvatarStorage::onThemeChange);
    }

    AvatarStorage::~AvatarStorage() = default;

    QPixmap AvatarStorage::Get(const QString& _aimId, const QString& _displayName, int _sizePx, bool& _isDefault)
    {
        if (_sizePx < 1 || _aimId.isEmpty())
            return QPixmap();

        accessTimes_[_aimId] = clock_();
        _isDefault = !loaded_.contains(_aimId);

        const QString key = sizeKey(_aimId, _sizePx);
        if (const auto it = byAimIdAndSize_.find(key); it != byAimIdAndSize_.end())
            return it->second;

        QPixmap base = basePicture(_aimId, _displayName, _sizePx, false);
        if ((base.isNull() || base.width() < _sizePx) && _isDefault && _aimId != _displayName)
        {
            // a default drawn for a smaller size would look blurred: ask again, draw anew
            updateAvatar(_aimId, true);
            return basePicture(_aimId, _displayName, _sizePx, false);
        }

        const QPixmap scaled = scaleAndStore(key, _sizePx, base);
        if (_aimId == QLatin1String("mail"))
            return scaled;

        if (requested_.contains(_aimId) && (base.width() >= _sizePx || base.height() >= _sizePx))
        {
            postShow(_aimId, _sizePx);
        }
        else if (isCallAvatarId(_aimId))
        {
            postShow(_aimId, _sizePx);
        }
        else
        {
            RequestAvatar(_aimId, _sizePx, false);
            requested_.insert(_aimId);
        }
        return scaled;
    }

    QPixmap AvatarStorage::GetRounded(const QString& _aimId, const QString& _displayName, int _sizePx, bool& _isDefault, bool _style)
    {
        Q_UNUSED(_style)
        if (_aimId.isEmpty() || _sizePx < 1)
            return QPixmap();

        const QPixmap picture = Get(_aimId, _displayName, _sizePx, _isDefault);
        if (picture.isNull() || picture.size().isNull())
            return picture;

        const QString key = sizeKey(_aimId, picture.width());
        if (const auto it = roundedByAimIdAndSize_.find(key); it != roundedByAimIdAndSize_.end())
            return it->second;
        return roundedByAimIdAndSize_.emplace(key, Utils::cropToCircle(picture)).first->second;
    }

    QPixmap AvatarStorage::GetWithoutRequest(const QString& _aimId, const QString& _displayName, int _sizePx, bool _withoutLetter)
    {
        if (_sizePx < 1)
            return QPixmap();

        accessTimes_[_aimId] = clock_();
        const QString key = sizeKey(_aimId, _sizePx);
        if (const auto it = byAimIdAndSize_.find(key); it != byAimIdAndSize_.end())
            return it->second;
        return scaleAndStore(key, _sizePx, basePicture(_aimId, _displayName, _sizePx, _withoutLetter));
    }

    void AvatarStorage::RequestAvatar(const QString& _aimId, int _sizePx, bool _force)
    {
        if (isCallAvatarId(_aimId))
            return;
        auto dispatcher = Ui::getDispatcher();
        if (!dispatcher)
            return;
        Ui::gui_coll_helper collection(dispatcher->createCollection(), true);
        collection.set_value_as_qstring("contact", _aimId);
        collection.set_value_as_int("size", _sizePx);
        collection.set_value_as_bool("force", _force);
        dispatcher->postMessageToCore("avatars/get", collection.get());
    }

    void AvatarStorage::postShow(const QString& _aimId, int _sizePx)
    {
        auto dispatcher = Ui::getDispatcher();
        if (!dispatcher)
            return;
        Ui::gui_coll_helper collection(dispatcher->createCollection(), true);
        collection.set_value_as_qstring("contact", _aimId);
        collection.set_value_as_int("size", _sizePx);
        dispatcher->postMessageToCore("avatars/show", collection.get());
    }

    void AvatarStorage::SetAvatar(const QString& _aimId, const QPixmap& _avatar)
    {
        const auto it = byAimId_.find(_aimId);
        if (it == byAimId_.end())
            return;
        const int side = it->second.height();
        it->second = _avatar.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        removeByPrefix(roundedByAimIdAndSize_, _aimId);
        removeByPrefix(byAimIdAndSize_, _aimId);
        loaded_.insert(_aimId);
        Q_EMIT avatarChanged(_aimId);
    }

    void AvatarStorage::UpdateDefaultAvatar(const QString& _aimId)
    {
        if (loaded_.contains(_aimId))
            return;
        dropCached(_aimId, true);
        Q_EMIT avatarChanged(_aimId);
    }

    bool AvatarStorage::isDefaultAvatar(const QString& _aimId) const
    {
        return !loaded_.contains(_aimId);
    }

    void AvatarStorage::RemoveRounded(const QString& _aimId, int _sizePx)
    {
        roundedByAimIdAndSize_.erase(sizeKey(_aimId, _sizePx));
    }

    void AvatarStorage::updateAvatar(const QString& _aimId, bool force)
    {
        if (!force && loaded_.contains(_aimId))
            return;
        if (accessTimes_.find(_aimId) == accessTimes_.end())
            return;
        if (const auto it = byAimId_.find(_aimId); it != byAimId_.end() && !isCallAvatarId(_aimId))
            RequestAvatar(_aimId, it->second.height(), true);

        byAimId_.erase(_aimId);
        removeByPrefix(byAimIdAndSize_, _aimId);
        requested_.remove(_aimId);
        loaded_.remove(_aimId);
        accessTimes_.erase(_aimId);
    }

    void AvatarStorage::avatarLoaded(int64_t _seq, const QString& _aimId, QPixmap& _avatar, int _size, bool _result)
    {
        // an answer without a size cannot be stored as a picture of the id; the old one stays
        if (!_result || _size < 1)
            return;
        if (_seq == -1)
            accessTimes_[_aimId] = clock_();

        if (_avatar.isNull())
        {
            // asked once more, forced; further empty answers are dropped until a picture comes
            if (!retried_.contains(_aimId) && !isCallAvatarId(_aimId))
            {
                retried_.insert(_aimId);
                RequestAvatar(_aimId, _size, true);
            }
            return;
        }
        retried_.remove(_aimId);

        QPixmap picture;
        if (_avatar.width() == _avatar.height())
        {
            picture = _avatar.scaled(_size, _size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        else
        {
            // the largest centred square
            const int side = std::min(_avatar.width(), _avatar.height());
            const QRect source((_avatar.width() - side) / 2, (_avatar.height() - side) / 2, side, side);
            picture = QPixmap(_size, _size);
            picture.fill(Qt::transparent);
            QPainter p(&picture);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            p.drawPixmap(QRect(0, 0, _size, _size), _avatar, source);
        }
        byAimId_[_aimId] = picture;
        removeByPrefix(roundedByAimIdAndSize_, _aimId);
        removeByPrefix(byAimIdAndSize_, _aimId);
        loaded_.insert(_aimId);
        Q_EMIT avatarChanged(_aimId);
    }

    void AvatarStorage::onFriendlyChanged(const QString& _aimId)
    {
        // a guest's letter follows the name it chose
        if (!Utils::isGuestAimId(_aimId))
            return;
        if (accessTimes_.erase(_aimId) != 0)
        {
            byAimId_.erase(_aimId);
            removeByPrefix(byAimIdAndSize_, _aimId);
        }
        dropCached(_aimId, true);
        Q_EMIT avatarChanged(_aimId);
    }

    void AvatarStorage::cleanup()
    {
        const QDateTime now = clock_();
        const auto model = GetContactListModel();
        for (auto it = accessTimes_.begin(); it != accessTimes_.end();)
        {
            if (it->second.msecsTo(now) < keepUnusedMs)
            {
                ++it;
                continue;
            }
            if (model && model->contains(it->first))
            {
                it->second = now;
                ++it;
                continue;
            }
            dropCached(it->first, true);
            it = accessTimes_.erase(it);
        }
    }

    void AvatarStorage::onThemeChange()
    {
        // pictures without an id are drawn in the theme's colours
        byAimId_.erase(QString());
        removeByPrefix(byAimIdAndSize_, QString());
        removeByPrefix(roundedByAimIdAndSize_, QString());
    }

    QPixmap AvatarStorage::basePicture(const QString& _aimId, const QString& _displayName, int _sizePx, bool _withoutLetter)
    {
        if (const auto it = byAimId_.find(_aimId); it != byAimId_.end())
            return it->second;
        QString name = _displayName.trimmed();
        if (name.isEmpty() && !_aimId.isEmpty())
            name = GetFriendlyContainer()->getFriendly(_aimId);
        const QPixmap picture = Utils::getDefaultAvatar(_aimId, name, _sizePx, _withoutLetter);
        byAimId_[_aimId] = picture;
        return picture;
    }

    QPixmap AvatarStorage::scaleAndStore(const QString& _key, int _sizePx, const QPixmap& _base)
    {
        if (const auto it = byAimIdAndSize_.find(_key); it != byAimIdAndSize_.end())
            return it->second;
        const QPixmap scaled = _base.height() < _base.width() ? _base.scaledToHeight(_sizePx, Qt::SmoothTransformation)
                                                              : _base.scaledToWidth(_sizePx, Qt::SmoothTransformation);
        byAimIdAndSize_.emplace(_key, scaled);
        return scaled;
    }

    void AvatarStorage::dropCached(const QString& _aimId, bool _withRounded)
    {
        byAimId_.erase(_aimId);
        if (_withRounded)
            removeByPrefix(roundedByAimIdAndSize_, _aimId);
        removeByPrefix(byAimIdAndSize_, _aimId);
        requested_.remove(_aimId);
        loaded_.remove(_aimId);
        retried_.remove(_aimId);
    }

    AvatarStorage* GetAvatarStorage()
    {
        static std::once_flag created;
        std::call_once(created,
                       []
                       {
                           instanceSlot() = new AvatarStorage();
                           // gone with the application, while its timers can still be stopped
                           qAddPostRoutine(
                               []
                               {
                                   delete instanceSlot();
                                   instanceSlot() = nullptr;
                               });
                       });
        return instanceSlot();
    }
} // namespace Logic
