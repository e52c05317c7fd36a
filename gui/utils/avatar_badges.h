#pragma once

#include <map>

#include <QFlags>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;

namespace Utils
{
    // The badge at the lower right of a round avatar, for one avatar size. Sizes are in screen
    // pixels; a default entry (invalid size) means the avatar size has no badge.
    struct AvatarBadge
    {
        QSize size = QSize(-1, -1);
        QPoint offset;
        QPixmap officialIcon;
        QPixmap mutedIcon;
        QPixmap smallOnlineDot;
        QPixmap smallOnlineDotSelected;
        QPixmap onlineDot;
        QPixmap onlineDotSelected;
        int borderWidth = 0;
        int verticalShift = 0;
    };

    // The badge table, keyed by the scaled avatar size.
    const std::map<int, AvatarBadge>& avatarBadges();

    // Where the status emoji sits on an avatar; a null size for avatars without one.
    struct StatusBadgeParams
    {
        QPoint offset;
        QSize size = QSize(0, 0);
    };

    enum AvatarBadgeFlag
    {
        Official = 0x02,
        Muted = 0x04,
        Selected = 0x08,
        Online = 0x10,
        SmallOnlineDot = 0x20,
        Dimmed = 0x40,
        CompactStatus = 0x80,
    };
    Q_DECLARE_FLAGS(AvatarBadgeFlags, AvatarBadgeFlag)

    enum class StatusBadgeState
    {
        Normal = 0,
        // the user's own avatar: an add-status button while no status is set
        AddStatus = 1,
        // the status emoji only, no other sign
        StatusOnly = 2,
        // the signs only, no status emoji
        NoStatus = 3,
        AddStatusHovered = 4,
        AddStatusPressed = 5,
    };

    // Paints the avatar with its top-left at _topLeft and the badge the flags and the status pick.
    void drawAvatarWithBadge(QPainter& _p, const QPoint& _topLeft, const QPixmap& _avatar, const QPixmap& _status, AvatarBadgeFlags _flags);
    void drawAvatarWithBadge(QPainter& _p, const QPoint& _topLeft, const QPixmap& _avatar, const QPixmap& _status);
    // The same with the contact's own state: muted, official, online and its status.
    void drawAvatarWithBadge(QPainter& _p, const QPoint& _topLeft, const QPixmap& _avatar, const QString& _aimId, StatusBadgeState _state,
                             AvatarBadgeFlags _flags);

    // The room an avatar takes with its badge, which may reach beyond the avatar.
    QSize avatarWithBadgeSize(int _avatarSize);
    StatusBadgeParams getStatusBadgeParams(int _avatarWidth, bool _compact);
    // The contact's status emoji (a robot for bots without a status) at the badge size; null
    // while statuses are off or without one.
    QPixmap getStatusBadge(const QString& _aimId, int _avatarWidth, bool _compact);
    // The add-status button in the colour of the state.
    QPixmap getEmptyStatusBadge(StatusBadgeState _state, int _avatarWidth);
} // namespace Utils

Q_DECLARE_OPERATORS_FOR_FLAGS(Utils::AvatarBadgeFlags)
