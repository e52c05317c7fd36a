#include "gui/controls/AppsBar.h"

#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "gui/fonts.h"
#include "gui/main_window/AppsNavigationBar.h"
#include "gui/main_window/contact_list/RecentsParams.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/unread_badges.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace apps_bar_detail
    {
        constexpr int kItemHeight = 52;
        constexpr int kIconSize = 28;
        constexpr int kTooltipDelayMs = 500;
        constexpr int kBadgeHeight = 16;
    } // namespace apps_bar_detail

    BaseBarItem::BaseBarItem(QWidget* _parent) : SimpleListItem(_parent) {}

    void BaseBarItem::setName(const QString& _name)
    {
        name_ = _name;
    }

    void BaseBarItem::setNormalPixmap(const Utils::StyledPixmap& _pixmap)
    {
        if (normal_ == _pixmap)
            return;
        normal_ = _pixmap;
        update();
    }

    void BaseBarItem::setHoverPixmap(const Utils::StyledPixmap& _pixmap)
    {
        if (hover_ == _pixmap)
            return;
        hover_ = _pixmap;
        update();
    }

    void BaseBarItem::setActivePixmap(const Utils::StyledPixmap& _pixmap)
    {
        if (active_ == _pixmap)
            return;
        active_ = _pixmap;
        update();
    }

    QPixmap BaseBarItem::currentPixmap()
    {
        if (isSelected())
            return active_.actualPixmap();
        if (isHovered())
            return hover_.actualPixmap();
        return normal_.actualPixmap();
    }

    AppBarItem::AppBarItem(const QString& _type, const QString& _icon, const QString& _iconActive, QWidget* _parent)
        : BaseBarItem(_parent), type_(_type)
    {
        using namespace apps_bar_detail;
        const QSize size(kIconSize, kIconSize);
        if (!_icon.isEmpty())
        {
            setNormalPixmap(Utils::StyledPixmap::scaled(_icon, size, Styling::ThemeColorKey{Styling::StyleVariable::BASE_SECONDARY}));
            setHoverPixmap(Utils::StyledPixmap::scaled(_icon, size, Styling::ThemeColorKey{Styling::StyleVariable::BASE_SECONDARY_HOVER}));
        }
        if (!_iconActive.isEmpty())
            setActivePixmap(Utils::StyledPixmap::scaled(_iconActive, size, Styling::ThemeColorKey{Styling::StyleVariable::PRIMARY}));
        tooltipTimer_.setSingleShot(true);
        tooltipTimer_.setInterval(kTooltipDelayMs);
        connect(&tooltipTimer_, &QTimer::timeout, this,
                [this]
                {
                    if (tooltipEnabled_ && isHovered() && !name_.isEmpty())
                        QToolTip::showText(mapToGlobal(rect().topRight()), name_, this);
                });
    }

    void AppBarItem::setName(const QString& _name)
    {
        BaseBarItem::setName(_name);
        if (isHovered())
            tooltipTimer_.start();
    }

    void AppBarItem::setTooltipEnabled(bool _enabled)
    {
        tooltipEnabled_ = _enabled;
        if (!_enabled)
            tooltipTimer_.stop();
    }

    void AppBarItem::setBadgeText(const QString& _text)
    {
        if (badgeText_ == _text)
            return;
        badgeText_ = _text;
        update();
    }

    void AppBarItem::updateUnreadBadge()
    {
        const auto counter = Ui::getUnreadsCounter();
        const auto count = counter.unreads > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(counter.unreads);
        setBadgeText(Utils::getUnreadsBadgeText(count));
    }

    QSize AppBarItem::sizeHint() const
    {
        const int margins = 2 * Utils::scaleValue(4);
        return QSize(AppsNavigationBar::barWidth() - margins, Utils::scaleValue(apps_bar_detail::kItemHeight));
    }

    void AppBarItem::paintEvent(QPaintEvent*)
    {
        using namespace apps_bar_detail;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isHovered() && !isSelected())
        {
            p.setPen(Qt::NoPen);
            p.setBrush(Styling::getColor(Styling::StyleVariable::BASE_BRIGHT_INVERSE));
            const auto r = rect().adjusted(Utils::scaleValue(4), Utils::scaleValue(2), -Utils::scaleValue(4), -Utils::scaleValue(2));
            p.drawRoundedRect(r, Utils::scaleValue(8), Utils::scaleValue(8));
        }
        const auto pixmap = currentPixmap();
        if (!pixmap.isNull())
        {
            const QSize logical = pixmap.size() / std::max(1.0, pixmap.devicePixelRatio());
            p.drawPixmap(QRect(QPoint((width() - logical.width()) / 2, (height() - logical.height()) / 2), logical), pixmap);
        }
        if (!badgeText_.isEmpty())
        {
            p.setFont(Fonts::appFontScaled(11));
            const int h = Utils::scaleValue(kBadgeHeight);
            const int w = std::max(h, p.fontMetrics().horizontalAdvance(badgeText_) + Utils::scaleValue(8));
            const QRect badge(width() / 2 + Utils::scaleValue(2), Utils::scaleValue(4), w, h);
            p.setPen(Qt::NoPen);
            p.setBrush(Styling::getColor(Styling::StyleVariable::PRIMARY));
            p.drawRoundedRect(badge, h / 2.0, h / 2.0);
            p.setPen(Styling::getColor(Styling::StyleVariable::BASE_GLOBALWHITE));
            p.drawText(badge, Qt::AlignCenter, badgeText_);
        }
    }

    void AppBarItem::enterEvent(QEvent* _e)
    {
        BaseBarItem::enterEvent(_e);
        if (tooltipEnabled_)
            tooltipTimer_.start();
    }

    void AppBarItem::leaveEvent(QEvent* _e)
    {
        tooltipTimer_.stop();
        BaseBarItem::leaveEvent(_e);
    }

    CalendarItem::CalendarItem(const QString&, const QString& _icon, const QString& _iconActive, QWidget* _parent)
        : AppBarItem(QStringLiteral("calendar"), _icon, _iconActive, _parent)
    {
    }

    AppsBar::AppsBar(QWidget* _parent) : SimpleListWidget(Qt::Vertical, _parent)
    {
        setFixedWidth(AppsNavigationBar::barWidth());
        setContentsMargins(Utils::scaleValue(4), Utils::scaleValue(4), Utils::scaleValue(4), Utils::scaleValue(4));
    }
} // namespace Ui
