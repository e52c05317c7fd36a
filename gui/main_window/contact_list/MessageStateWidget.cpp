#include "gui/main_window/contact_list/MessageStateWidget.h"

#include <algorithm>
#include <climits>
#include <map>
#include <tuple>

#include <QPainter>
#include <QTimer>

#include "gui/cache/avatars/AvatarStorage.h"
#include "gui/fonts.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/FavoritesUtils.h"
#include "gui/main_window/contact_list/RecentsViewMode.h"
#include "gui/main_window/history_control/LastStatusAnimation.h"
#include "gui/styles/StyleVariable.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/features.h"
#include "gui/utils/unread_badges.h"
#include "gui/utils/utils.h"

namespace message_state_detail
{
    using Styling::StyleVariable;

    constexpr int markSize = 20;
    constexpr int pencilSize = 16;
    constexpr int statusSize = 16;
    constexpr int gap = 4;
    constexpr int headAvatarSize = 14;
    constexpr int headRingSize = 16;
    constexpr int headStep = 12;
    constexpr int oneToOneHeadWidth = 14;
    constexpr int logRearmMs = 1000;

    QColor color(StyleVariable _var)
    {
        return Styling::getParameters().getColor(_var);
    }

    Styling::ColorParameter key(StyleVariable _var)
    {
        return Styling::ThemeColorKey(_var);
    }
} // namespace message_state_detail

namespace Ui
{
    using message_state_detail::color;
    using message_state_detail::key;
    using Styling::StyleVariable;

    Utils::LayeredPixmap makeMarkPixmap(const QString& _path, const QString& _markLayer, bool _selected, const QSize& _size, bool _archive)
    {
        StyleVariable bg = StyleVariable::PRIMARY;
        StyleVariable mark = StyleVariable::BASE_GLOBALWHITE;
        if (_archive)
        {
            bg = StyleVariable::PRIMARY_BRIGHT;
            mark = StyleVariable::TEXT_PRIMARY;
        }
        else if (_selected)
        {
            bg = StyleVariable::TEXT_SOLID_PERMANENT;
            mark = StyleVariable::PRIMARY;
        }
        return Utils::LayeredPixmap(_path, {{QStringLiteral("bg"), key(bg)}, {_markLayer, key(mark)}}, Utils::scaleSize(_size));
    }

    namespace message_marks_detail
    {
        // The marks are drawn for every row many times a second; keep one per look.
        Utils::LayeredPixmap& cachedMark(const QString& _path, const QString& _layer, bool _selected, const QSize& _size, bool _archive)
        {
            using Key = std::tuple<QString, bool, int, int, bool>;
            static std::map<Key, Utils::LayeredPixmap> marks;
            const bool selected = _selected && !_archive;
            const Key k{_path, selected, _size.width(), _size.height(), _archive};
            auto it = marks.find(k);
            if (it == marks.end())
                it = marks.emplace(k, makeMarkPixmap(_path, _layer, selected, _size, _archive)).first;
            return it->second;
        }
    } // namespace message_marks_detail

    Utils::LayeredPixmap& getUnreadMarkPixmap(bool _selected, const QSize& _size, bool _archive)
    {
        return message_marks_detail::cachedMark(QStringLiteral(":/unread_mark_icon"), QStringLiteral("star"), _selected, _size, _archive);
    }

    Utils::LayeredPixmap& getMentionMarkPixmap(bool _selected, const QSize& _size, bool _archive)
    {
        return message_marks_detail::cachedMark(QStringLiteral(":/mention_icon_with_bg"), QStringLiteral("dog"), _selected, _size,
                                                _archive);
    }

    Utils::StyledPixmap& getDraftPencilPixmap(bool _selected)
    {
        const QSize size(message_state_detail::pencilSize, message_state_detail::pencilSize);
        static Utils::StyledPixmap normal =
            Utils::StyledPixmap::scaled(QStringLiteral(":/pencil_icon"), size, key(StyleVariable::BASE_TERTIARY));
        static Utils::StyledPixmap selected =
            Utils::StyledPixmap::scaled(QStringLiteral(":/pencil_icon"), size, key(StyleVariable::TEXT_SOLID_PERMANENT));
        return _selected ? selected : normal;
    }

    Utils::StyledPixmap& getIgnoreMarkPixmap(bool _selected)
    {
        const QSize size(message_state_detail::markSize, message_state_detail::markSize);
        static Utils::StyledPixmap normal =
            Utils::StyledPixmap::scaled(QStringLiteral(":/ignore_icon"), size, key(StyleVariable::SECONDARY_ATTENTION));
        static Utils::StyledPixmap selected =
            Utils::StyledPixmap::scaled(QStringLiteral(":/ignore_icon"), size, key(StyleVariable::TEXT_SOLID_PERMANENT));
        return _selected ? selected : normal;
    }

    QString getMediaTypeIconPath(int _type)
    {
        switch (_type)
        {
        case 1:
            return QStringLiteral(":/message_type_sticker_icon");
        case 2:
        case 11:
        case 4:
        case 13:
            return QStringLiteral(":/message_type_video_icon");
        case 3:
        case 12:
            return QStringLiteral(":/message_type_photo_icon");
        case 5:
            return QStringLiteral(":/message_type_audio_icon");
        case 6:
            return QStringLiteral(":/message_type_phone_icon");
        case 7:
            return QStringLiteral(":/message_type_file_icon");
        case 8:
            return QStringLiteral(":/message_type_contact_icon");
        case 9:
            return QStringLiteral(":/message_type_geo_icon");
        case 10:
            return QStringLiteral(":/message_type_poll_icon");
        case 14:
            return QStringLiteral(":/message_type_task_icon");
        default:
            return QString();
        }
    }

    Utils::StyledPixmap getMediaTypePixmap(int _type, bool _selected)
    {
        const auto path = getMediaTypeIconPath(_type);
        if (path.isEmpty())
            return Utils::StyledPixmap();
        const Styling::ColorParameter c = _selected ? Styling::ColorParameter(QColor(Qt::white)) : key(StyleVariable::BASE_TERTIARY);
        return Utils::StyledPixmap::scaled(path, QSize(16, 16), c);
    }

    bool isCounterHighlighted(const Data::DlgState& _state)
    {
        auto model = Logic::GetContactListModel();
        if (Utils::isMuteCounterSplitEnabled())
            return model->isCounterEnabled(_state.aimId);
        return !model->isMuted(_state.aimId);
    }

    MessageStateWidget::MessageStateWidget(QWidget* _parent, bool _archive)
        : QWidget(_parent), archive_(_archive), logTimer_(new QTimer(this))
    {
        setFixedHeight(Utils::scaleValue(message_state_detail::markSize));
        logTimer_->setSingleShot(true);
        logTimer_->setInterval(message_state_detail::logRearmMs);
        connect(logTimer_, &QTimer::timeout, this, [this] { logArmed_ = true; });
    }

    MessageStateWidget::~MessageStateWidget() = default;

    void MessageStateWidget::setDlgState(const Data::DlgState& _state)
    {
        state_ = _state;
        if (Logic::GetContactListModel()->isChat(state_.aimId))
            options_ |= 0x10;
        else
            options_ &= ~0x10;
        updateLastStatus();
        setFixedWidth(contentWidth());
    }

    void MessageStateWidget::setRowState(int _state)
    {
        if (rowState_ != _state)
            rowState_ = _state;
    }

    void MessageStateWidget::setShowHeads(bool _show)
    {
        if (_show)
            options_ |= 0x08;
        else
            options_ &= ~0x08;
    }

    void MessageStateWidget::setShowIgnoreMark(bool _show)
    {
        if (((options_ & 0x04) != 0) == _show)
            return;
        if (_show)
            options_ |= 0x04;
        else
            options_ &= ~0x04;
    }

    void MessageStateWidget::adjustWidth()
    {
        setFixedWidth(contentWidth());
        repaint();
    }

    bool MessageStateWidget::isDraftMarkShown() const
    {
        return state_.hasDraft() && isCompactRecentsView();
    }

    QRect MessageStateWidget::draftMarkRect() const
    {
        if (!isDraftMarkShown())
            return QRect();
        const int size = Utils::scaleValue(message_state_detail::markSize);
        return QRect(0, 0, size, size);
    }

    void MessageStateWidget::updateLastStatus()
    {
        lastStatus_ = 0;
        heads_.clear();
        if (state_.unreadCount != 0)
            return;

        const bool readByPeer =
            !state_.attention && state_.lastMsgId >= 0 && state_.theirsLastRead > 0 && state_.theirsLastRead >= state_.lastMsgId;
        const bool hasRecord = state_.lastMessage && state_.lastMessage->id != -1;

        if (isGroupChat())
        {
            if (!state_.attention && (options_ & 0x08) != 0 && !state_.heads.empty() && hasRecord)
            {
                for (const auto& head : state_.heads)
                {
                    if (heads_.size() == 3)
                        break;
                    heads_.push_back(head);
                }
                return;
            }
        }
        else if (readByPeer && !Favorites::isFavorites(state_.aimId) && state_.outgoing && hasRecord)
        {
            heads_.emplace_back(state_.aimId, QString());
            return;
        }

        if (!state_.outgoing)
            return;

        if (state_.unreadCount != 0 || state_.attention)
            lastStatus_ = 0;
        else if (!state_.hasLastMsgId)
            lastStatus_ = 1;
        else if (state_.theirsLastDelivered < state_.lastMsgId)
            lastStatus_ = 2;
        else
            lastStatus_ = 3;
    }

    bool MessageStateWidget::hasContent() const
    {
        if (isDraftMarkShown() || state_.unreadCount != 0 || state_.unreadMentionsCount != 0 || (options_ & 0x04) != 0 || state_.attention)
            return true;
        if (state_.hasDraft())
            return false;
        return !heads_.empty() || lastStatus_ != 0;
    }

    bool MessageStateWidget::isAttentionDrawn() const
    {
        return archive_ ? state_.attention : (state_.unreadCount == 0 && state_.attention);
    }

    bool MessageStateWidget::isMentionDrawn() const
    {
        return state_.unreadMentionsCount != 0 && (options_ & 0x04) == 0;
    }

    bool MessageStateWidget::isCounterDrawn() const
    {
        return state_.unreadCount != 0 && !(archive_ && state_.attention);
    }

    int MessageStateWidget::contentWidth() const
    {
        using namespace message_state_detail;
        const bool pencil = isDraftMarkShown();
        if (state_.unreadCount == 0 && state_.unreadMentionsCount == 0 && (options_ & 0x04) == 0 && !state_.attention && !pencil)
        {
            if (lastStatus_ != 0)
                return Utils::scaleValue(statusSize);
            if (isGroupChat())
            {
                const int n = int(heads_.size());
                return n == 0 ? 0 : Utils::scaleValue(headRingSize * n - gap * (n - 1));
            }
            return Utils::scaleValue(oneToOneHeadWidth);
        }

        std::vector<int> widths;
        if (pencil)
            widths.push_back(Utils::scaleValue(pencilSize));
        if (isAttentionDrawn())
            widths.push_back(Utils::scaleValue(markSize));
        if (isMentionDrawn())
            widths.push_back(Utils::scaleValue(markSize));
        if (isCounterDrawn())
        {
            const auto badge = Utils::getUnreadsSize(int(std::min<int64_t>(state_.unreadCount, INT32_MAX)), Utils::scaleValue(markSize));
            if (badge.width() > 0)
                widths.push_back(badge.width());
        }
        if ((options_ & 0x04) != 0)
            widths.push_back(Utils::scaleValue(markSize));

        int total = 0;
        for (auto w : widths)
            total += w;
        if (widths.size() > 1)
            total += Utils::scaleValue(gap) * int(widths.size() - 1);
        return total;
    }

    void MessageStateWidget::paintEvent(QPaintEvent*)
    {
        paintedMarks_.clear();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(1.0);

        const bool pencil = isDraftMarkShown();
        if (pencil)
        {
            const int size = Utils::scaleValue(message_state_detail::pencilSize);
            p.drawPixmap(0, (height() - size) / 2, getDraftPencilPixmap(isSelected()).actualPixmap());
            paintedMarks_.push_back(QStringLiteral(":/pencil_icon"));
        }

        if (state_.unreadCount != 0 || state_.unreadMentionsCount != 0 || state_.attention || (options_ & 0x04) != 0)
            drawUnreadsState(p);
        else if (state_.outgoing && !pencil)
            drawLastStatus(p);
    }

    void MessageStateWidget::drawUnreadsState(QPainter& _p)
    {
        using namespace message_state_detail;
        const int size = Utils::scaleValue(markSize);
        const int step = Utils::scaleValue(gap);
        const int y = (height() - size) / 2;
        int x = isDraftMarkShown() ? Utils::scaleValue(pencilSize) + step : 0;
        const bool selected = isSelected() && !archive_;
        const QSize markSz(markSize, markSize);

        const auto drawAttention = [&]
        {
            _p.drawPixmap(x, y, getUnreadMarkPixmap(selected, markSz, archive_).actualPixmap());
            paintedMarks_.push_back(QStringLiteral(":/unread_mark_icon"));
            x += size + step;
        };
        const auto drawMention = [&]
        {
            _p.drawPixmap(x, y, getMentionMarkPixmap(selected, markSz, archive_).actualPixmap());
            paintedMarks_.push_back(QStringLiteral(":/mention_icon_with_bg"));
            x += size + step;
        };
        const auto drawCounter = [&]
        {
            const int w = drawUnreadCounter(_p, QPoint(x, y));
            if (w > 0)
                x += w + step;
        };

        if (!archive_)
        {
            if (isAttentionDrawn())
                drawAttention();
            if (isMentionDrawn())
                drawMention();
            if (isCounterDrawn())
                drawCounter();
        }
        else
        {
            if (isMentionDrawn())
                drawMention();
            if (isAttentionDrawn())
                drawAttention();
            if (isCounterDrawn())
                drawCounter();
        }

        if ((options_ & 0x04) != 0)
        {
            _p.drawPixmap(x, y, getIgnoreMarkPixmap(selected).actualPixmap());
            ignoreMarkRect_ = QRect(x, y, size, size);
            paintedMarks_.push_back(QStringLiteral(":/ignore_icon"));
        }
    }

    int MessageStateWidget::drawUnreadCounter(QPainter& _p, const QPoint& _at)
    {
        if (logArmed_)
        {
            qInfo("Draw Unread Counter for chat %s unread count %lld", state_.aimId.toLocal8Bit().constData(),
                  static_cast<long long>(state_.unreadCount));
            logArmed_ = false;
            logTimer_->start();
        }

        const bool selected = isSelected() && !archive_;
        QColor badge;
        if (selected)
            badge = color(StyleVariable::TEXT_SOLID_PERMANENT);
        else if (isCounterHighlighted(state_) && !archive_)
            badge = color(StyleVariable::PRIMARY);
        else
            badge = color(StyleVariable::BASE_TERTIARY);
        const QColor digits = color(selected ? StyleVariable::PRIMARY_SELECTED : StyleVariable::BASE_GLOBALWHITE);
        const QFont font = Fonts::appFontScaledWithWeight(13, Fonts::FontWeight::SemiBold);

        const int count = int(std::min<int64_t>(state_.unreadCount, INT32_MAX));
        const int width =
            Utils::drawUnreads(_p, font, badge, digits, count, Utils::scaleValue(message_state_detail::markSize), _at.x(), _at.y());
        if (width > 0)
            paintedMarks_.push_back(Utils::getUnreadsBadgeText(count));
        return width;
    }

    void MessageStateWidget::drawLastStatus(QPainter& _p)
    {
        using namespace message_state_detail;
        const bool selected = isSelected();
        if (lastStatus_ != 0)
        {
            const QColor c = color(selected ? StyleVariable::TEXT_SOLID_PERMANENT : StyleVariable::BASE_TERTIARY);
            QPixmap icon;
            QString name;
            if (lastStatus_ == 1)
            {
                icon = getPendingPixmap(c);
                name = QStringLiteral(":/delivery/sending");
            }
            else if ((lastStatus_ == 2) == isGroupChat())
            {
                icon = getDeliveredToPeerPixmap(c);
                name = QStringLiteral(":/delivery/delivered");
            }
            else
            {
                icon = getDeliveredToServerPixmap(c);
                name = QStringLiteral(":/delivery/sent");
            }
            if (!icon.isNull())
            {
                _p.drawPixmap(0, 0, icon);
                paintedMarks_.push_back(name);
            }
            return;
        }

        if (heads_.empty())
            return;

        const int avatar = Utils::scaleValue(headAvatarSize);
        const int y = (height() - avatar) / 2;
        const auto drawAvatar = [&](const QString& _aimId, const QString& _name, int _x)
        {
            bool isDefault = false;
            const auto pixmap = Logic::GetAvatarStorage()->GetRounded(_aimId, _name.isEmpty() ? _aimId : _name, avatar, isDefault, false);
            paintedMarks_.push_back(QStringLiteral("avatar:") + _aimId);
            if (pixmap.isNull())
                return;
            if (!selected)
                _p.setOpacity(0.7);
            _p.drawPixmap(_x, y, pixmap);
            _p.setOpacity(1.0);
        };

        if (isGroupChat())
        {
            const int ring = Utils::scaleValue(headRingSize);
            int x = width() - ring;
            QColor ringColor = color(StyleVariable::BASE_GLOBALWHITE);
            if (selected)
                ringColor = color(StyleVariable::PRIMARY_SELECTED);
            else if ((rowState_ & 0x04) != 0)
                ringColor = color(StyleVariable::BASE_BRIGHT_INVERSE);
            QStringList drawn;
            for (auto it = heads_.rbegin(); it != heads_.rend(); ++it)
            {
                _p.setPen(Qt::NoPen);
                _p.setBrush(ringColor);
                _p.drawEllipse(QRect(x, y - 1, ring, ring));
                drawAvatar(it->first, it->second, x + Utils::scaleValue(1));
                x -= Utils::scaleValue(headStep);
            }
            // listed left to right, as they appear
            std::reverse(paintedMarks_.end() - int(heads_.size()), paintedMarks_.end());
        }
        else
        {
            drawAvatar(state_.aimId, heads_.front().second, 0);
        }
    }

    MediaTypeWidget::MediaTypeWidget(QWidget* _parent) : QWidget(_parent)
    {
        setFixedSize(Utils::scaleSize(QSize(20, 20)));
    }

    MediaTypeWidget::~MediaTypeWidget() = default;

    void MediaTypeWidget::setMediaType(int _type)
    {
        if (mediaType_ == _type)
            return;
        mediaType_ = _type;
        // a type of 0 keeps the old icons: the row hides the widget then
        if (_type != 0)
        {
            normalIcon_ = getMediaTypePixmap(_type, false);
            selectedIcon_ = getMediaTypePixmap(_type, true);
        }
    }

    void MediaTypeWidget::setSelected(bool _selected)
    {
        if (selected_ == _selected)
            return;
        selected_ = _selected;
        update();
    }

    QPixmap MediaTypeWidget::currentPixmap()
    {
        return selected_ ? selectedIcon_.actualPixmap() : normalIcon_.actualPixmap();
    }

    void MediaTypeWidget::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const auto pixmap = currentPixmap();
        if (!pixmap.isNull())
            p.drawPixmap(0, (height() - Utils::scaleValue(16)) / 2, pixmap);
    }
} // namespace Ui
