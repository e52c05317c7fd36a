#include "gui/main_window/history_control/LastStatusAnimation.h"

#include <memory>
#include <unordered_map>

#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "gui/styles/ThemeParameters.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace last_status_detail
    {
        constexpr int pendingDelayMs = 500;

        struct ColorHash
        {
            size_t operator()(const QColor& _color) const { return std::hash<QRgb>()(_color.rgba()); }
        };

        struct IconCache
        {
            std::unordered_map<QColor, StatusPixmaps, ColorHash> sets;
            Styling::ThemeChecker checker{QString()};
        };

        StatusPixmaps renderSet(const QColor& _color)
        {
            const auto size = Utils::scaleSize(QSize(16, 16));
            StatusPixmaps set;
            set[SendingIcon] = Utils::renderSvg(QStringLiteral(":/delivery/sending"), size, _color);
            set[SentIcon] = Utils::renderSvg(QStringLiteral(":/delivery/sent"), size, _color);
            set[DeliveredIcon] = Utils::renderSvg(QStringLiteral(":/delivery/delivered"), size, _color);
            set[PendingIcon] = set[SendingIcon];
            set[FailedIcon] = Utils::renderSvg(QStringLiteral(":/delivery/failed"), size,
                                               Styling::getParameters().getColor(Styling::StyleVariable::SECONDARY_ATTENTION));
            return set;
        }
    } // namespace last_status_detail

    const StatusPixmaps& getStatusPixmaps(const QColor& _color)
    {
        static last_status_detail::IconCache cache;
        if (cache.checker.checkAndUpdateHash())
            cache.sets.clear();
        auto it = cache.sets.find(_color);
        if (it == cache.sets.end())
            it = cache.sets.emplace(_color, last_status_detail::renderSet(_color)).first;
        return it->second;
    }

    QPixmap getDeliveredToServerPixmap(const QColor& _color)
    {
        return getStatusPixmaps(_color)[SentIcon];
    }

    QPixmap getDeliveredToPeerPixmap(const QColor& _color)
    {
        return getStatusPixmaps(_color)[DeliveredIcon];
    }

    QPixmap getPendingPixmap(const QColor& _color)
    {
        return getStatusPixmaps(_color)[PendingIcon];
    }

    LastStatusAnimation::LastStatusAnimation(QWidget* _item) : QObject(_item), widget_(_item), pendingTimer_(new QTimer(this))
    {
        pendingTimer_->setObjectName(QStringLiteral("pendingTimer"));
        pendingTimer_->setSingleShot(true);
        pendingTimer_->setInterval(last_status_detail::pendingDelayMs);
        connect(pendingTimer_, &QTimer::timeout, this, &LastStatusAnimation::onPendingTimeout);
    }

    void LastStatusAnimation::setLastStatus(LastStatus _status)
    {
        if (_status == status_)
            return;
        status_ = _status;
        if (_status != LastStatus::Pending)
            pendingTimer_->stop();

        switch (_status)
        {
        case LastStatus::None:
        case LastStatus::DeliveredToServer:
        case LastStatus::DeliveredToPeer:
            visible_ = false;
            break;
        case LastStatus::Pending:
            if (!pendingTimer_->isActive())
                pendingTimer_->start();
            visible_ = true;
            break;
        case LastStatus::Failed:
            visible_ = true;
            break;
        default:
            break;
        }
        repaintItem();
    }

    void LastStatusAnimation::showLastStatus()
    {
        if (!visible_)
        {
            visible_ = true;
            repaintItem();
        }
    }

    void LastStatusAnimation::hideLastStatus()
    {
        if (visible_)
        {
            visible_ = false;
            repaintItem();
        }
    }

    void LastStatusAnimation::drawLastStatus(QPainter& _p, int _x, int _y, int _w, int _h) const
    {
        if (!visible_)
            return;
        if (status_ == LastStatus::Pending && pendingTimer_->isActive())
            return;

        int index = -1;
        switch (status_)
        {
        case LastStatus::Pending:
            index = SendingIcon;
            break;
        case LastStatus::DeliveredToServer:
            index = SentIcon;
            break;
        case LastStatus::DeliveredToPeer:
            index = DeliveredIcon;
            break;
        case LastStatus::Failed:
            index = FailedIcon;
            break;
        default:
            return;
        }
        const auto color = Styling::getParameters(aimId_).getColor(Styling::StyleVariable::BASE_PRIMARY);
        _p.drawPixmap(QRect(_x, _y, _w, _h), getStatusPixmaps(color)[index]);
    }

    QRect LastStatusAnimation::iconRect(const QRect& _itemRect, int _bottomOffset, int _rightPadding)
    {
        const int side = Utils::scaleValue(16);
        // s(32) is the right margin of outgoing bubbles
        const int x = _itemRect.right() + Utils::scaleValue(4) - _rightPadding - Utils::scaleValue(32);
        const int y = _itemRect.bottom() - side - _bottomOffset;
        return QRect(x, y, side, side);
    }

    void LastStatusAnimation::drawInRow(QPainter& _p, const QRect& _itemRect, int _bottomOffset, int _rightPadding, bool _hasHeads,
                                        bool _multiselect) const
    {
        if (_hasHeads || _multiselect)
            return;
        switch (status_)
        {
        case LastStatus::Pending:
        case LastStatus::DeliveredToServer:
        case LastStatus::DeliveredToPeer:
        case LastStatus::Failed:
            break;
        default:
            return;
        }
        const auto r = iconRect(_itemRect, _bottomOffset, _rightPadding);
        drawLastStatus(_p, r.x(), r.y(), r.width(), r.height());
    }

    void LastStatusAnimation::onPendingTimeout()
    {
        repaintItem();
    }

    void LastStatusAnimation::repaintItem() const
    {
        if (widget_)
            widget_->update();
    }
} // namespace Ui
