#include "gui/main_window/history_control/MessagesScrollArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QApplication>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTouchEvent>
#include <QWheelEvent>

#include "gui/controls/TransparentScrollBar.h"
#include "gui/gui_settings.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/HistoryControlPageItem.h"
#include "gui/main_window/history_control/MessagesScrollAreaLayout.h"
#include "gui/main_window/history_control/MessagesScrollbar.h"
#include "gui/main_window/history_control/VoipEventInfo.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/SelectionManager.h"
#include "gui/utils/features.h"
#include "gui/utils/utils.h"
#include "gui/utils/wheel_utils.h"

namespace Ui
{
    namespace scroll_area_detail
    {
        constexpr qint64 noAnimationTime = std::numeric_limits<qint64>::min();
        constexpr int speedLimitPx = 10000;
        constexpr int minVelocityPx = 100;
        constexpr int unloadScreenMinPx = 600;
        constexpr int groupGapSeconds = 600;

        int signOf(double _v)
        {
            return _v > 0 ? 1 : (_v < 0 ? -1 : 0);
        }

        bool isGroupableContent(const Data::MessageBuddy& _msg)
        {
            using T = Data::MessageContentType;
            const auto t = _msg.getType();
            return t == T::base || t == T::fileSharing || t == T::sticker || _msg.isVoipEvent();
        }

        // Two neighbouring records share one bubble group.
        bool areJoinable(const Data::MessageBuddy& _prev, const Data::MessageBuddy& _next)
        {
            return _prev.isOutgoingPosition() == _next.isOutgoingPosition() && !_prev.isChatEvent() && !_next.isChatEvent() &&
                   !_prev.isDeleted() && !_next.isDeleted() && isGroupableContent(_prev) && isGroupableContent(_next) &&
                   std::abs(qint64(_prev.time) - qint64(_next.time)) < groupGapSeconds && _prev.getChatSender() == _next.getChatSender();
        }

        // The id whose avatar a row shows: the sender of a message, the peer of a call.
        QString senderOf(QWidget* _w)
        {
            if (auto complex = qobject_cast<ComplexMessage::ComplexMessageItem*>(_w))
                return complex->getSenderAimId();
            if (auto item = qobject_cast<HistoryControlPageItem*>(_w); item && item->buddy().isVoipEvent())
                return item->buddy().voipEvent->getContact();
            return {};
        }
    } // namespace scroll_area_detail

    using namespace scroll_area_detail;

    MessagesScrollArea::MessagesScrollArea(QWidget* _parent, QWidget* _typingWidget, hist::DateInserter* _dateInserter,
                                           const Utils::ContactKey& _contactKey)
        : QWidget(_parent), lastAnimationTime_(noAnimationTime), contactKey_(_contactKey)
    {
        scrollBar_ = new MessagesScrollbar(this);
        layout_ = new MessagesScrollAreaLayout(this, scrollBar_, _typingWidget, _dateInserter);
        setContentsMargins(0, 0, 0, 0);
        if (layout() != layout_)
            setLayout(layout_);
        scrollBar_->hide();
        scrollBar_->raise();

        scrollAnimationTimer_.setInterval(10);
        connect(&scrollAnimationTimer_, &QTimer::timeout, this, &MessagesScrollArea::onAnimationTimer);
        hideScrollbarTimer_.setInterval(2000);
        hideScrollbarTimer_.setSingleShot(true);
        connect(&hideScrollbarTimer_, &QTimer::timeout, this, &MessagesScrollArea::onHideScrollbarTimer);
        wheelEventResetTimer_.setInterval(300);
        connect(&wheelEventResetTimer_, &QTimer::timeout, this, &MessagesScrollArea::onWheelEventResetTimer);

        connect(this, &MessagesScrollArea::buttonDownClicked, this, [this] { layout_->setBottomLock(true); });
        connect(scrollBar_, &QScrollBar::sliderPressed, this, &MessagesScrollArea::onSliderPressed);
        connect(scrollBar_, &QScrollBar::valueChanged, this, &MessagesScrollArea::onSliderValue);
        connect(scrollBar_, &QScrollBar::sliderMoved, this, &MessagesScrollArea::onSliderMoved);
        connect(scrollBar_, &MessagesScrollbar::hoverChanged, this, &MessagesScrollArea::onScrollHoverChanged);
        connect(layout_, &MessagesScrollAreaLayout::updateHistoryPosition, this, &MessagesScrollArea::onUpdateHistoryPosition);
        connect(layout_, &MessagesScrollAreaLayout::itemRead, this, &MessagesScrollArea::itemRead);
        connect(&Utils::InterConnector::instance(), &Utils::InterConnector::pttProgressChanged, this,
                &MessagesScrollArea::updatePttProgress);
        connect(Utils::getSelectionManager(), &Utils::SelectionManager::selectionCleared, this, [this] { clearSelection(false); });

        Utils::grabTouchWidget(this, false);
        setMouseTracking(true);
    }

    MessagesScrollArea::~MessagesScrollArea() = default;

    qint64 MessagesScrollArea::now() const
    {
        return clock_ ? clock_() : QDateTime::currentMSecsSinceEpoch();
    }

    // ---- rows ----

    void MessagesScrollArea::insertWidget(const Logic::MessageKey& _key, std::unique_ptr<QWidget> _widget)
    {
        WidgetsInsertion batch;
        batch.widgets.push_back({_key, _widget.release()});
        insertWidgets(batch);
        for (auto& entry : batch.widgets)
            delete entry.widget;
    }

    void MessagesScrollArea::insertWidgets(WidgetsInsertion& _batch)
    {
        // One row per key: a later widget replaces an earlier one, which is not needed any more.
        std::map<Logic::MessageKey, QWidget*> byKey;
        for (auto& entry : _batch.widgets)
        {
            if (!entry.widget)
                continue;
            auto [it, inserted] = byKey.emplace(entry.key, entry.widget);
            if (!inserted && it->second != entry.widget)
            {
                it->second->deleteLater();
                it->second = entry.widget;
            }
        }
        _batch.widgets.clear();
        _batch.widgets.reserve(byKey.size());
        for (const auto& [key, widget] : byKey)
            _batch.widgets.push_back({key, widget});

        auto model = Logic::GetContactListModel();
        _batch.withThreadPlate = model && model->isThread(contactKey_.aimId_);

        std::vector<QWidget*> offered;
        offered.reserve(_batch.widgets.size());
        for (const auto& entry : _batch.widgets)
            offered.push_back(entry.widget);

        layout_->lock();
        layout_->insertWidgets(_batch);
        layout_->unlock();
        updateScrollbar();

        // rows on screen keep their senders' avatars in use
        for (size_t i = 0; i < offered.size(); ++i)
        {
            if (_batch.widgets[i].widget)
                continue; // not taken
            const auto sender = senderOf(offered[i]);
            if (!sender.isEmpty())
                avatarSenders_.insert(sender);
        }
    }

    void MessagesScrollArea::replaceWidget(const Logic::MessageKey& _key, std::unique_ptr<QWidget> _widget)
    {
        if (auto old = layout_->getItemByKey(_key))
        {
            removeWidget(old);
            insertWidget(_key, std::move(_widget));
        }
    }

    void MessagesScrollArea::dropAvatarSender(QWidget* _widget)
    {
        const auto sender = senderOf(_widget);
        if (!sender.isEmpty())
            avatarSenders_.erase(sender);
    }

    void MessagesScrollArea::removeWidget(QWidget* _widget)
    {
        dropAvatarSender(_widget);
        layout_->removeWidget(_widget, true);
        _widget->deleteLater();
        updateScrollbar();
        Q_EMIT widgetRemoved();
    }

    void MessagesScrollArea::removeWidgets(const QVector<Logic::MessageKey>& _keys)
    {
        std::vector<QWidget*> widgets;
        for (const auto& key : _keys)
        {
            if (auto w = layout_->getItemByKey(key))
            {
                dropAvatarSender(w);
                widgets.push_back(w);
            }
        }
        layout_->removeWidgets(widgets);
        for (auto w : widgets)
            w->deleteLater();
        Q_EMIT widgetRemoved();
    }

    void MessagesScrollArea::removeAllWidgets()
    {
        layout_->enumerateWidgets(
            [](QWidget* _w, bool)
            {
                if (auto item = qobject_cast<HistoryControlPageItem*>(_w))
                    item->prepareForRemoval();
                return true;
            },
            false);
        removeWidgets(layout_->getKeys());
    }

    void MessagesScrollArea::prepareRemoval(const QVector<Logic::MessageKey>& _keys)
    {
        for (const auto& key : _keys)
        {
            if (auto item = qobject_cast<HistoryControlPageItem*>(layout_->getItemByKey(key)))
                item->prepareForRemoval();
        }
    }

    QWidget* MessagesScrollArea::getItemByKey(const Logic::MessageKey& _key) const
    {
        return layout_->getItemByKey(_key);
    }

    void MessagesScrollArea::updateItemKey(const Logic::MessageKey& _key)
    {
        layout_->updateItemKey(_key);
    }

    void MessagesScrollArea::setScrollAnchor(bool _anchored)
    {
        layout_->setBottomLock(_anchored);
    }

    QWidget* MessagesScrollArea::takeItemByKey(const Logic::MessageKey& _key)
    {
        return layout_->removeWidget(_key);
    }

    void MessagesScrollArea::enumerateWidgets(const std::function<bool(QWidget*, bool)>& _visitor, bool _reversed) const
    {
        layout_->enumerateWidgets(_visitor, _reversed);
    }

    void MessagesScrollArea::scrollTo(const Logic::MessageKey& _key, int _mode)
    {
        layout_->scrollTo(_key, _mode);
    }

    void MessagesScrollArea::scrollToBottom()
    {
        stopScrollAnimation();
        layout_->setBottomLock(true);
        layout_->resetShiftingParams();
        if (!layout_->isViewportAtBottom())
            layout_->setViewportAbsY(layout_->getViewportScrollBounds().second);
        const QSignalBlocker blocker(scrollBar_);
        updateScrollbar();
    }

    bool MessagesScrollArea::editLastOwnMessage()
    {
        bool edited = false;
        layout_->enumerateWidgets(
            [&edited](QWidget* _w, bool)
            {
                auto item = qobject_cast<HistoryControlPageItem*>(_w);
                if (!item || !item->isOutgoing())
                    return true;
                if (item->isEditable())
                {
                    Q_EMIT item->edit(std::make_shared<Data::MessageBuddy>(item->buddy()), item->getMediaType());
                    edited = true;
                }
                return false;
            },
            false);
        return edited;
    }

    bool MessagesScrollArea::isViewportAtBottom() const
    {
        return layout_->isViewportAtBottom();
    }

    bool MessagesScrollArea::hasItems() const
    {
        return layout_->getItemsCount() > 0;
    }

    bool MessagesScrollArea::isScrollable() const
    {
        const auto [min, max] = layout_->getViewportScrollBounds();
        return max - min > 0;
    }

    bool MessagesScrollArea::isNearNewestEnd() const
    {
        const auto [min, max] = layout_->getViewportScrollBounds();
        const int range = max - min;
        if (range <= 0)
            return true;
        const int pos = layout_->getViewportAbsY() - min;
        return pos >= 0 && range - pos < int(range * 0.1);
    }

    bool MessagesScrollArea::isNearOldestEnd() const
    {
        const auto [min, max] = layout_->getViewportScrollBounds();
        const int range = max - min;
        if (range <= 0)
            return true;
        const int pos = layout_->getViewportAbsY();
        return !(min < pos && pos - min >= int(range * 0.1));
    }

    QVector<Logic::MessageKey> MessagesScrollArea::itemsFarBelow() const
    {
        const int h = std::max(Utils::scaleValue(unloadScreenMinPx), layout_->getViewportHeight());
        const auto [top, bottom] = layout_->getItemsBounds();
        if (top == 0 && bottom == 0)
            return {};
        const int tail = bottom - layout_->getViewportAbsY() - layout_->bottomArea() - h;
        if (tail < int(h * 2.8))
            return {};
        return layout_->getKeysNearBottom(tail - int(h * 2.5));
    }

    QVector<Logic::MessageKey> MessagesScrollArea::itemsFarAbove() const
    {
        const int h = std::max(Utils::scaleValue(unloadScreenMinPx), layout_->getViewportHeight());
        const auto [top, bottom] = layout_->getItemsBounds();
        if (top == 0 && bottom == 0)
            return {};
        const int head = layout_->getViewportAbsY() + layout_->bottomArea() - top;
        if (head < int(h * 2.8))
            return {};
        return layout_->getKeysNearTop(head - int(h * 2.5));
    }

    void MessagesScrollArea::updateItemsVisibility()
    {
        layout_->applyItemsGeometry();
    }

    void MessagesScrollArea::notifyReadItems()
    {
        notifyItemsRead(true);
    }

    void MessagesScrollArea::notifyItemsRead(bool _visible)
    {
        layout_->applyItemsGeometry();
        layout_->notifyReadable(_visible);
    }

    void MessagesScrollArea::relayout()
    {
        layout_->invalidate();
        layout_->updateItemsGeometry();
    }

    // ---- smart replies ----

    void MessagesScrollArea::setSmartreplyWidget(QWidget* _widget)
    {
        layout_->setSmartreplyWidget(_widget);
    }

    void MessagesScrollArea::setSmartreplyButton(QWidget* _widget)
    {
        layout_->setSmartreplyButton(_widget);
        if (_widget)
            _widget->raise();
    }

    void MessagesScrollArea::showSmartreplies()
    {
        auto strip = layout_->smartreplyWidget();
        if (!strip || strip->isVisible() || !Utils::isSmartreplySuggestsEnabled() ||
            !getGuiSettings()->getBoolValue("show_smartreply", true))
            return;
        if (layout_->isViewportAtBottom())
        {
            strip->show();
            layout_->animateSmartreplies(1);
        }
        else
        {
            if (auto effect = qobject_cast<QGraphicsOpacityEffect*>(strip->graphicsEffect()))
                effect->setOpacity(1.0);
            strip->show();
        }
    }

    void MessagesScrollArea::hideSmartreplies()
    {
        auto strip = layout_->smartreplyWidget();
        if (strip && strip->isVisible())
        {
            if (layout_->isViewportAtBottom())
                layout_->animateSmartreplies(2);
            else
                strip->hide();
        }
        layout_->clearHeightReserve();
    }

    void MessagesScrollArea::setSmartrepliesSemitransparent(bool _on)
    {
        layout_->setSmartrepliesSemitransparent(_on);
    }

    // ---- voice progress ----

    void MessagesScrollArea::updatePttProgress(qlonglong _id, const Utils::FileSharingId& _fileSharingId, int _progress)
    {
        if (!Utils::InterConnector::instance().getHistoryPage(contactKey_.aimId_))
            return;
        auto it = std::find_if(pttProgress_.begin(), pttProgress_.end(),
                               [&](const PttProgress& _p) { return _p.id == _id && _p.fileSharingId == _fileSharingId; });
        if (_progress != 0)
        {
            if (it != pttProgress_.end())
                it->progress = _progress;
            else
                pttProgress_.push_back({_id, _fileSharingId, _progress});
        }
        else if (it != pttProgress_.end())
        {
            pttProgress_.erase(it);
        }
    }

    // ---- neighbours ----

    void MessagesScrollArea::linkNeighbours(HistoryControlPageItem* _prev, HistoryControlPageItem* _next)
    {
        auto& prev = _prev->buddy();
        auto& next = _next->buddy();
        const bool joined = areJoinable(prev, next);
        if (prev.isChainedToNext() != joined || _prev->isChainedToNext() != joined)
        {
            prev.setChainedToNext(joined);
            _prev->setChainedToNext(joined);
        }
        if (next.isChainedToPrev() != joined || _next->isChainedToPrev() != joined)
        {
            next.setChainedToPrev(joined);
            _next->setChainedToPrev(joined);
        }
        _next->setPrevMessageKey(prev.toKey());
        _prev->setNextMessageKey(next.toKey());
    }

    void MessagesScrollArea::notifySelectionChanges()
    {
        // message selection comes later
    }

    // ---- kinetic scrolling ----

    double MessagesScrollArea::velocityFor(double _speed)
    {
        const double maxV = Utils::scaleValue(speedLimitPx);
        const double minV = Utils::scaleValue(minVelocityPx);
        const double v = minV + (maxV - minV) * (1.0 - std::pow(2.0, -10.0 * std::abs(_speed) / maxV));
        return signOf(_speed) * v;
    }

    void MessagesScrollArea::startScrollAnimation(int _mode)
    {
        scrollMode_ = _mode;
        if (!scrollAnimationTimer_.isActive())
        {
            scrollAnimationTimer_.start();
            lastAnimationTime_ = now();
        }
    }

    void MessagesScrollArea::stopScrollAnimation()
    {
        const double speed = scrollSpeed_;
        lastAnimationTime_ = noAnimationTime;
        scrollSpeed_ = 0.0;
        wheelEventResetTimer_.start();
        if (scrollAnimationTimer_.isActive())
        {
            scrollAnimationTimer_.stop();
            if (speed != 0.0 && scrollBar_->isShown() && !scrollBar_->isHovered())
                hideScrollbarTimer_.start();
        }
    }

    void MessagesScrollArea::addSpeed(double _step)
    {
        const double limit = Utils::scaleValue(speedLimitPx);
        scrollSpeed_ = std::clamp(scrollSpeed_ + _step, -limit, limit);
    }

    void MessagesScrollArea::onAnimationTimer()
    {
        if (!scrollAnimationTimer_.isActive())
            return;
        if (scrollSpeed_ == 0.0)
        {
            stopScrollAnimation();
            return;
        }
        const double velocity = velocityFor(scrollSpeed_);
        const qint64 t = now();
        double step = double(t - lastAnimationTime_) * velocity / 1000.0;
        if (step == 0.0)
            step = signOf(velocity);

        if (const int pixels = int(step); pixels != 0)
        {
            // A step the viewport cannot take means it has reached a scroll bound.
            const int before = layout_->getViewportAbsY();
            if (layout_->shiftViewportAbsY(pixels) == before)
            {
                stopScrollAnimation();
                return;
            }
        }

        updateScrollbar();
        if (scrollMode_ == 1)
        {
            const double speed = scrollSpeed_ - step;
            if (signOf(speed) != signOf(scrollSpeed_))
            {
                stopScrollAnimation();
                return;
            }
            scrollSpeed_ = speed;
        }
        lastAnimationTime_ = now();
    }

    void MessagesScrollArea::wheelEvent(QWheelEvent* _e)
    {
        _e->accept();
        wheelEventResetTimer_.stop();
        startScrollAnimation(1);

        const QPoint axis = _e->angleDelta().isNull() ? _e->pixelDelta() : _e->angleDelta();
        if (std::abs(axis.x()) > std::abs(axis.y()))
            return;

        const int step = -Utils::wheelDeltaInPixels(_e->angleDelta()).y();
        if (step == 0)
            return;

        auto sum = [this]
        {
            int s = 0;
            for (auto d : wheelDirections_)
                s += d;
            return signOf(s);
        };
        const int before = sum();
        wheelDirections_.push_back(step);
        if (wheelDirections_.size() > 3)
            wheelDirections_.pop_front();
        const int after = sum();
        if (wheelDirections_.size() == 3 && after != 0 && before != 0 && after != before)
        {
            scrollSpeed_ = 0.0;
            wheelDirections_.clear();
        }
        addSpeed(step);
    }

    void MessagesScrollArea::onWheelEvent(QWheelEvent* _e)
    {
        QApplication::sendEvent(this, _e);
    }

    void MessagesScrollArea::scroll(bool _down, int _step)
    {
        if (_step == 0)
            return;
        wheelEventResetTimer_.stop();
        startScrollAnimation(1);
        addSpeed(_down ? _step : -_step);
    }

    void MessagesScrollArea::onWheelEventResetTimer()
    {
        wheelDirections_.clear();
        wheelEventResetTimer_.stop();
    }

    bool MessagesScrollArea::event(QEvent* _e)
    {
        switch (_e->type())
        {
        case QEvent::TouchBegin:
        {
            const auto points = static_cast<QTouchEvent*>(_e)->touchPoints();
            if (!points.isEmpty())
                lastTouchPos_ = points.first().pos();
            _e->accept();
            return true;
        }
        case QEvent::TouchUpdate:
        {
            auto touch = static_cast<QTouchEvent*>(_e);
            if (touch->touchPointStates() & Qt::TouchPointMoved)
            {
                const auto points = touch->touchPoints();
                const QPointF pos = points.isEmpty() ? QPointF() : points.first().pos();
                if (!pos.isNull())
                {
                    const QPointF old = std::exchange(lastTouchPos_, pos);
                    startScrollAnimation(1);
                    const int d = -int(pos.y() - old.y());
                    scrollSpeed_ = signOf(d) == signOf(scrollSpeed_) ? d + scrollSpeed_ : d;
                }
            }
            _e->accept();
            return true;
        }
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            _e->accept();
            return true;
        case QEvent::Resize:
        {
            auto resize = static_cast<QResizeEvent*>(_e);
            if (resize->size().height() != resize->oldSize().height())
                updateScrollbar();
            break;
        }
        default:
            break;
        }
        return QWidget::event(_e);
    }

    void MessagesScrollArea::mousePressEvent(QMouseEvent* _e)
    {
        lastGlobalMousePos_ = _e->globalPos();
        QWidget::mousePressEvent(_e);
    }

    void MessagesScrollArea::mouseReleaseEvent(QMouseEvent* _e)
    {
        if (_e->source() == Qt::MouseEventNotSynthesized)
            stopScrollAnimation();
        QWidget::mouseReleaseEvent(_e);
    }

    void MessagesScrollArea::mouseMoveEvent(QMouseEvent* _e)
    {
        if ((_e->buttons() & Qt::LeftButton) && _e->source() == Qt::MouseEventNotSynthesized)
        {
            lastGlobalMousePos_ = _e->globalPos();
            const int y = _e->pos().y();
            if (y > 0 && y < height())
            {
                stopScrollAnimation();
            }
            else
            {
                // beyond an edge the history keeps moving at a speed set by the distance
                scrollSpeed_ = y <= 0 ? y : y - height();
                startScrollAnimation(2);
            }
        }
        QWidget::mouseMoveEvent(_e);
    }

    // ---- scroll bar ----

    void MessagesScrollArea::updateScrollbar()
    {
        const auto [min, max] = layout_->getViewportScrollBounds();
        const int range = max - min;
        const bool empty = range <= 0;
        if (empty)
        {
            if (!hideScrollbarTimer_.isActive())
            {
                if (scrollBar_->isShown() && !scrollBar_->isHovered())
                    hideScrollbarTimer_.start();
            }
            else
            {
                scrollBar_->hide();
                scrollBar_->raise();
            }
        }
        else
        {
            scrollBar_->setVisible(true);
            scrollBar_->raise();
            if (scrollBar_->isShown() && !scrollBar_->isHovered())
                hideScrollbarTimer_.start();
        }

        if (scrollBar_->maximum() != range && scrollBar_->value() > range)
            lastSliderValue_ = -1;
        scrollBar_->setMaximum(std::max(range, 0));
        scrollBar_->raise();
        if (empty)
            lastSliderValue_ = -1;
        else
            scrollBar_->setValue(layout_->getViewportAbsY() - min);
    }

    void MessagesScrollArea::onSliderPressed()
    {
        stopScrollAnimation();
    }

    void MessagesScrollArea::onSliderMoved(int _value)
    {
        stopScrollAnimation();
        layout_->setViewportDistanceFromBottom(scrollBar_->maximum() - _value);
    }

    void MessagesScrollArea::onSliderValue(int _value)
    {
        const bool wasAtBottom = layout_->isViewportAtBottom();
        if ((lastSliderValue_ == -1 || _value > lastSliderValue_) && scrollBar_->isInNewestEndZone(_value))
            Q_EMIT fetchRequestedEvent(false);
        else if ((lastSliderValue_ == -1 || _value < lastSliderValue_) && scrollBar_->isInOldestEndZone(_value))
            Q_EMIT fetchRequestedEvent(true);

        if (wasAtBottom)
            Q_EMIT scrollMovedToBottom();

        if (scrollBar_->isHovered() && !isScrolling())
        {
            stopScrollAnimation();
            layout_->setViewportDistanceFromBottom(scrollBar_->maximum() - _value);
        }
        lastSliderValue_ = _value;
    }

    void MessagesScrollArea::onScrollHoverChanged(bool _nowHovered)
    {
        if (!_nowHovered && scrollBar_->isShown() && !scrollBar_->isHovered())
            hideScrollbarTimer_.start();
    }

    void MessagesScrollArea::onUpdateHistoryPosition(int32_t _position, int32_t _offset)
    {
        Q_EMIT updateHistoryPosition(_position, _offset);
    }

    void MessagesScrollArea::onHideScrollbarTimer()
    {
        if (!isScrolling() && !scrollBar_->isHovered())
            scrollBar_->animation()->fadeOut();
    }

    void MessagesScrollArea::enterEvent(QEvent* _e)
    {
        scrollBar_->setVisible(true);
        scrollBar_->raise();
        if (scrollBar_->isShown() && !scrollBar_->isHovered())
            hideScrollbarTimer_.start();
        QWidget::enterEvent(_e);
    }

    void MessagesScrollArea::leaveEvent(QEvent* _e)
    {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        QWidget::leaveEvent(_e);
    }
} // namespace Ui
