#include "gui/utils/avatar_badges.h"

#include <QPainter>

#include "gui/cache/FriendlyContainer.h"
#include "gui/cache/LastseenContainer.h"
#include "gui/cache/StatusContainer.h"
#include "gui/cache/emoji/Emoji.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/statuses/Status.h"
#include "gui/styles/ThemeColorKey.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/image_utils.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"

namespace avatar_badges_detail
{
    struct BadgeRow
    {
        int base;
        int size;
        int x;
        int y;
        int border;
        const char* official;
        const char* muted;
        const char* smallDot;
        const char* dot;
        const char* selectedDot;
    };

    // Design pixels of a 96-DPI screen; an empty path means no such sign at that size.
    constexpr BadgeRow badgeRows[] = {
        {24, 16, 15, 15, 2, ":/avatar_badges/official_32", ":/avatar_badges/mute_32", ":/online_small_100", ":/online_100",
         ":/online_selected"},
        {32, 12, 22, 20, 2, ":/avatar_badges/official_32", ":/avatar_badges/mute_32", ":/online_small_100", ":/online_100",
         ":/online_selected"},
        {40, 14, 29, 29, 2, ":/avatar_badges/official_44", ":/avatar_badges/mute_32", "", ":/online_100", ":/online_selected"},
        {44, 14, 30, 30, 2, ":/avatar_badges/official_44", "", "", "", ""},
        {48, 16, 35, 35, 2, ":/avatar_badges/official_44", ":/avatar_badges/mute_32", "", ":/online_100", ""},
        {52, 16, 35, 35, 2, ":/avatar_badges/official_52", ":/avatar_badges/mute_52", ":/online_small_100", ":/online_100",
         ":/online_selected"},
        {56, 16, 35, 35, 2, ":/avatar_badges/official_52", ":/avatar_badges/mute_52", ":/online_small_100", ":/online_100",
         ":/online_selected"},
        {60, 20, 42, 40, 4, ":/avatar_badges/official_60", ":/avatar_badges/mute_52", ":/online_small_100", ":/online_big_100",
         ":/online_selected"},
        {80, 20, 57, 57, 2, ":/avatar_badges/official_60", "", "", "", ""},
        {138, 24, 106, 106, 2, ":/avatar_badges/official_138", "", "", "", ""},
    };

    // base, offset, size
    constexpr int statusRows[][3] = {
        {24, 14, 18}, {32, 20, 19}, {40, 24, 18}, {48, 28, 19}, {52, 32, 19}, {56, 32, 26}, {60, 36, 24}, {80, 54, 28}, {104, 54, 28},
    };

    // fixed, whatever the theme
    QColor officialDiscColor()
    {
        return QColor(0x25, 0x94, 0xff);
    }

    QPixmap loadDot(const QString& _path, const std::initializer_list<int>& _keptWidths, int _width)
    {
        auto dot = QPixmap(Utils::parse_image_name(_path));
        for (const int kept : _keptWidths)
        {
            if (dot.width() == Utils::scaleValue(kept))
                return dot;
        }
        return dot.scaledToWidth(Utils::scaleValue(_width), Qt::FastTransformation);
    }

    Utils::AvatarBadge makeBadge(const BadgeRow& _row)
    {
        Utils::AvatarBadge badge;
        badge.size = Utils::scaleSize(QSize(_row.size, _row.size));
        badge.offset = QPoint(Utils::scaleValue(_row.x), Utils::scaleValue(_row.y));
        badge.borderWidth = Utils::scaleValue(_row.border);
        if (*_row.official)
            badge.officialIcon = Utils::renderSvg(QString::fromLatin1(_row.official), badge.size);
        if (*_row.muted)
            badge.mutedIcon = Utils::renderSvg(QString::fromLatin1(_row.muted), badge.size);
        const auto selected = QString::fromLatin1(_row.selectedDot);
        if (*_row.dot)
        {
            badge.onlineDot = loadDot(QString::fromLatin1(_row.dot), {16, 20}, 16);
            if (!selected.isEmpty())
                badge.onlineDotSelected = Utils::renderSvg(selected, badge.onlineDot.size());
        }
        if (*_row.smallDot)
        {
            badge.smallOnlineDot = loadDot(QString::fromLatin1(_row.smallDot), {12}, 12);
            if (!selected.isEmpty())
                badge.smallOnlineDotSelected = Utils::renderSvg(selected, badge.smallOnlineDot.size());
        }
        return badge;
    }

    // The tables follow the scale they were built at; the program fixes it at start-up, tests
    // switch it between cases.
    template <typename Table, typename Build> const Table& tableForScale(Table& _table, double& _builtAt, Build _build)
    {
        if (_builtAt != Utils::getScaleCoefficient())
        {
            _builtAt = Utils::getScaleCoefficient();
            _table = _build();
        }
        return _table;
    }

    const std::map<int, Utils::StatusBadgeParams>& statusBadges()
    {
        static std::map<int, Utils::StatusBadgeParams> table;
        static double builtAt = 0;
        return tableForScale(table, builtAt,
                             []
                             {
                                 std::map<int, Utils::StatusBadgeParams> rows;
                                 for (const auto& r : statusRows)
                                     rows[Utils::scaleValue(r[0])] = {QPoint(Utils::scaleValue(r[1]), Utils::scaleValue(r[1])),
                                                                      Utils::scaleSize(QSize(r[2], r[2]))};
                                 return rows;
                             });
    }

    Utils::StatusBadgeParams compactStatusBadge()
    {
        return {QPoint(Utils::scaleValue(20), Utils::scaleValue(20)), Utils::scaleSize(QSize(13, 13))};
    }

    QColor mutedDiscColor(bool _selected)
    {
        static Styling::ColorContainer normal{Styling::ThemeColorKey(Styling::StyleVariable::BASE_TERTIARY)};
        static Styling::ColorContainer selected{Styling::ThemeColorKey(Styling::StyleVariable::PRIMARY_SELECTED)};
        return _selected ? selected.actualColor() : normal.actualColor();
    }

    void drawDimmingDisc(QPainter& _p, const QPoint& _topLeft, const QSize& _size, const QRect& _hole)
    {
        QPixmap disc(_size);
        disc.setDevicePixelRatio(1);
        disc.fill(Qt::transparent);
        {
            QPainter dp(&disc);
            dp.setPen(Qt::NoPen);
            dp.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            dp.setBrush(Styling::getColor(Styling::StyleVariable::GHOST_PRIMARY));
            dp.drawEllipse(disc.rect());
            if (_hole.isValid())
            {
                dp.setCompositionMode(QPainter::CompositionMode_Source);
                dp.setBrush(Qt::transparent);
                dp.drawEllipse(_hole);
            }
        }
        _p.drawPixmap(_topLeft, disc);
    }
} // namespace avatar_badges_detail

namespace Utils
{
    using namespace avatar_badges_detail;

    const std::map<int, AvatarBadge>& avatarBadges()
    {
        static std::map<int, AvatarBadge> table;
        static double builtAt = 0;
        return tableForScale(table, builtAt,
                             []
                             {
                                 std::map<int, AvatarBadge> rows;
                                 for (const auto& r : badgeRows)
                                     rows[scaleValue(r.base)] = makeBadge(r);
                                 return rows;
                             });
    }

    QSize avatarWithBadgeSize(int _avatarSize)
    {
        const auto& badges = avatarBadges();
        const auto it = badges.find(_avatarSize);
        if (it == badges.end())
            return QSize(_avatarSize, _avatarSize);
        const auto& b = it->second;
        return QSize(std::max(_avatarSize, b.offset.x() + b.size.width()), std::max(_avatarSize, b.offset.y() + b.size.height()));
    }

    StatusBadgeParams getStatusBadgeParams(int _avatarWidth, bool _compact)
    {
        if (_compact && _avatarWidth == scaleValue(32))
            return compactStatusBadge();
        const auto& table = statusBadges();
        const auto it = table.find(_avatarWidth);
        return it == table.end() ? StatusBadgeParams() : it->second;
    }

    void drawAvatarWithBadge(QPainter& _p, const QPoint& _topLeft, const QPixmap& _avatar, const QPixmap& _status, AvatarBadgeFlags _flags)
    {
        if (_avatar.isNull())
            return;
        const bool hasStatus = !_status.isNull();
        const auto& badges = avatarBadges();
        const auto it = badges.find(_avatar.width());
        AvatarBadge badge = it == badges.end() ? AvatarBadge() : it->second;

        const bool anySign = _flags & (Official | Muted | Online);
        if ((!hasStatus && !anySign) || !badge.size.isValid())
        {
            _p.drawPixmap(_topLeft, _avatar);
            if (_flags & Dimmed)
                drawDimmingDisc(_p, _topLeft, _avatar.size(), QRect());
            return;
        }

        if (!(_flags & Muted) && hasStatus)
        {
            const auto params = getStatusBadgeParams(_avatar.width(), _flags & CompactStatus);
            if (!params.size.isNull())
            {
                badge.offset = params.offset;
                badge.size = params.size;
            }
        }

        const QRect disc(badge.offset, badge.size);
        const QRect hole = disc.adjusted(-badge.borderWidth, -badge.borderWidth, badge.borderWidth, badge.borderWidth);

        auto cut = _avatar.copy();
        {
            QPainter cp(&cut);
            cp.setPen(Qt::NoPen);
            cp.setRenderHint(QPainter::Antialiasing);
            cp.setBrush(Qt::transparent);
            cp.setCompositionMode(QPainter::CompositionMode_Source);
            cp.drawEllipse(hole);
        }
        _p.drawPixmap(_topLeft, cut);
        if (_flags & Dimmed)
            drawDimmingDisc(_p, _topLeft, _avatar.size(), hole);

        _p.save();
        _p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        _p.setPen(Qt::NoPen);

        QColor discColor = Qt::transparent;
        if (_flags & Muted)
            discColor = mutedDiscColor(_flags & Selected);
        else if ((_flags & Official) && !hasStatus)
            discColor = officialDiscColor();
        _p.setBrush(discColor);
        _p.drawEllipse(disc.translated(_topLeft));

        QPixmap icon;
        if (_flags & Muted)
            icon = badge.mutedIcon;
        else if (hasStatus)
            icon = _status;
        else if (_flags & Official)
            icon = badge.officialIcon;
        else if (_flags & SmallOnlineDot)
            icon = (_flags & Selected) ? badge.smallOnlineDotSelected : badge.smallOnlineDot;
        else
            icon = (_flags & Selected) ? badge.onlineDotSelected : badge.onlineDot;

        if (!icon.isNull())
        {
            const int x = _topLeft.x() + badge.offset.x() + (disc.width() - icon.width()) / 2;
            const int y = _topLeft.y() + badge.offset.y() + (disc.height() - icon.height()) / 2 - badge.verticalShift;
            _p.drawPixmap(x, y, icon);
        }
        _p.restore();
    }

    void drawAvatarWithBadge(QPainter& _p, const QPoint& _topLeft, const QPixmap& _avatar, const QPixmap& _status)
    {
        drawAvatarWithBadge(_p, _topLeft, _avatar, _status, CompactStatus);
    }

    void drawAvatarWithBadge(QPainter& _p, const QPoint& _topLeft, const QPixmap& _avatar, const QString& _aimId, StatusBadgeState _state,
                             AvatarBadgeFlags _flags)
    {
        if (_avatar.isNull())
            return;

        bool muted = false;
        bool official = false;
        bool online = false;
        if (!_aimId.isEmpty() && _state != StatusBadgeState::StatusOnly)
        {
            if (_flags & Official)
            {
                official = Logic::GetFriendlyContainer()->getOfficial(_aimId);
            }
            else
            {
                muted = Logic::GetContactListModel()->isMuted(_aimId);
                official = !muted && Logic::GetFriendlyContainer()->getOfficial(_aimId);
                online = Logic::getLastSeenContainer()->isOnline(_aimId);
            }
        }

        bool compact = _flags & CompactStatus;
        QPixmap status;
        if (_state != StatusBadgeState::NoStatus)
        {
            if (!_aimId.isEmpty())
                status = getStatusBadge(_aimId, _avatar.width(), compact);
            if (status.isNull() && _state != StatusBadgeState::Normal && _state != StatusBadgeState::StatusOnly)
            {
                status = getEmptyStatusBadge(_state, _avatar.width());
                compact = false;
            }
        }

        auto flags = _flags & ~AvatarBadgeFlags(Official | Muted | Online | CompactStatus);
        flags.setFlag(Official, official);
        flags.setFlag(Muted, muted);
        flags.setFlag(Online, online);
        flags.setFlag(CompactStatus, compact);
        drawAvatarWithBadge(_p, _topLeft, _avatar, status, flags);
    }

    QPixmap getStatusBadge(const QString& _aimId, int _avatarWidth, bool _compact)
    {
        if (!Statuses::isStatusEnabled())
            return QPixmap();
        const int w = getStatusBadgeParams(_avatarWidth, _compact).size.width();
        if (w <= 0)
            return QPixmap();
        const auto status = Logic::GetStatusContainer()->getStatus(_aimId);
        if (status.isEmpty())
        {
            if (Logic::GetContactListModel()->isBot(_aimId))
                return QPixmap::fromImage(Emoji::GetEmoji(Emoji::EmojiCode(0x1F916), w));
            return QPixmap();
        }
        return QPixmap::fromImage(status.getImage(w));
    }

    QPixmap getEmptyStatusBadge(StatusBadgeState _state, int _avatarWidth)
    {
        const int w = getStatusBadgeParams(_avatarWidth, false).size.width();
        if (w <= 0)
            return QPixmap();
        auto role = Styling::StyleVariable::PRIMARY;
        if (_state == StatusBadgeState::AddStatusHovered)
            role = Styling::StyleVariable::PRIMARY_HOVER;
        else if (_state == StatusBadgeState::AddStatusPressed)
            role = Styling::StyleVariable::PRIMARY_ACTIVE;
        return renderSvg(QStringLiteral(":/avatar_badges/add_status"), QSize(w, w), Styling::getColor(role));
    }
} // namespace Utils
