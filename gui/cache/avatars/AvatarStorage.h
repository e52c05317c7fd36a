#pragma once

#include <functional>
#include <map>

#include <QDateTime>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>

class QTimer;

namespace Logic
{
    // The one cache of contact and chat pictures. It answers at once from memory: the core's
    // picture once delivered, a locally drawn default until then; it asks the core for the real
    // one and tells it which pictures are on screen. Ids nobody asked for during five minutes are
    // forgotten unless the contact list holds them. GUI thread only.
    class AvatarStorage : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void avatarChanged(const QString& _aimId);

    public:
        using Clock = std::function<QDateTime()>;
        using PictureTable = std::map<QString, QPixmap>;

        // The system clock unless a test passes its own. Times are only compared with each other,
        // so they are taken in UTC: the local time's zone lookup would cost more than a cache hit.
        explicit AvatarStorage(Clock _clock = {});
        ~AvatarStorage() override;

        // A square picture of the size; _isDefault tells whether it is a drawn one. Null (and
        // _isDefault untouched) for an empty id or a size below 1.
        QPixmap Get(const QString& _aimId, const QString& _displayName, int _sizePx, bool& _isDefault);
        // Get clipped to a circle.
        QPixmap GetRounded(const QString& _aimId, const QString& _displayName, int _sizePx, bool& _isDefault, bool _style);
        // As Get, without asking the core and without marking the id as requested; for call windows.
        QPixmap GetWithoutRequest(const QString& _aimId, const QString& _displayName, int _sizePx, bool _withoutLetter);

        void RequestAvatar(const QString& _aimId, int _sizePx, bool _force);
        // Puts a new real picture in place of a stored one (an own picture just uploaded).
        void SetAvatar(const QString& _aimId, const QPixmap& _avatar);
        // Drops the id's default pictures, so they are drawn again.
        void UpdateDefaultAvatar(const QString& _aimId);
        void updateAvatarIfNeeded(const QString& _aimId) { UpdateDefaultAvatar(_aimId); }
        bool isDefaultAvatar(const QString& _aimId) const;
        void RemoveRounded(const QString& _aimId, int _sizePx);

        // Read-only views for the memory report.
        const PictureTable& GetByAimId() const { return byAimId_; }
        const PictureTable& GetByAimIdAndSize() const { return byAimIdAndSize_; }
        const PictureTable& GetRoundedByAimIdAndSize() const { return roundedByAimIdAndSize_; }

    public Q_SLOTS:
        void updateAvatar(const QString& _aimId, bool force = true);

    private Q_SLOTS:
        void avatarLoaded(int64_t _seq, const QString& _aimId, QPixmap& _avatar, int _size, bool _result);
        void onFriendlyChanged(const QString& _aimId);
        void cleanup();
        void onThemeChange();

    private:
        QPixmap basePicture(const QString& _aimId, const QString& _displayName, int _sizePx, bool _withoutLetter);
        QPixmap scaleAndStore(const QString& _key, int _sizePx, const QPixmap& _base);
        void dropCached(const QString& _aimId, bool _withRounded);
        void postShow(const QString& _aimId, int _sizePx);

        PictureTable byAimIdAndSize_;
        PictureTable byAimId_;
        PictureTable roundedByAimIdAndSize_;
        std::map<QString, QDateTime> accessTimes_;
        QSet<QString> requested_;
        QSet<QString> loaded_;
        QSet<QString> retried_;
        QTimer* cleanupTimer_;
        Clock clock_;
    };

    // Made on first use; deleted when the application object goes.
    AvatarStorage* GetAvatarStorage();
} // namespace Logic
