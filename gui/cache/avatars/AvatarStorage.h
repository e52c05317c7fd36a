#pragma once

#include <QObject>

namespace Logic
{
    // The avatar cache; so far it only tells views that an avatar changed.
    class AvatarStorage : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void avatarChanged(const QString& _aimId);

    public:
        void updateAvatar(const QString& _aimId, bool _force = true);
    };

    AvatarStorage* GetAvatarStorage();
} // namespace Logic
