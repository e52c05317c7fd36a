#include "gui/main_window/history_control/MessagesScrollAreaLayout.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QVariantAnimation>

#include "gui/main_window/MainWindow.h"
#include "gui/main_window/history_control/DateInserter.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/main_window/history_control/HistoryControlPageItem.h"
#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/main_window/history_control/MessagesScrollArea.h"
#include "gui/main_window/history_control/MessagesScrollbar.h"
#include "gui/main_window/history_control/ThreadRepliesItem.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/utils/GraphicsEffects.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace scroll_layout_detail
    {
        constexpr int activeBandPx = 1900;
        constexpr int bottomTailPx = 12;
        constexpr int defaultTopSpacingPx = 16;
        constexpr int smartreplyGapPx = 16;
        constexpr int unreadMarginPx = 50;
        constexpr int unreadNoPlateExtraPx = 32;
        constexpr int anchorMarginPx = 50;
        constexpr int flaggedExtraPx = 50;

        HistoryControlPageItem* pageItem(QWidget* _w)
        {
            return qobject_cast<HistoryControlPageItem*>(_w);
        }

        const Data::MessageBuddy& recordOf(QWidget* _w)
        {
            static const Data::MessageBuddy empty;
            if (auto item = pageItem(_w))
                return item->buddy();
            return empty;
        }

        qint64 itemId(QWidget* _w)
        {
            if (auto item = pageItem(_w))
                return item->getId();
            return -1;
        }

        bool isServiceLike(const MessagesScrollAreaLayout::ItemInfo& _item)
        {
            if (_item.key.getControlType() != 1 || _item.key.isChatEvent())
                return true;
            if (qobject_cast<ThreadRepliesItem*>(_item.widget))
                return true;
            if (auto item = pageItem(_item.widget))
                return item->isServiceItem() || item->buddy().isChatEvent();
            return false;
        }

        // The record's direction; a call counts by its own.
        bool isOutgoingRecord(const Data::MessageBuddy& _msg)
        {
            return _msg.isOutgoingPosition();
        }

        bool isHighlightable(QWidget* _w)
        {
            if (qobject_cast<ComplexMessage::ComplexMessageItem*>(_w))
                return true;
            auto item = pageItem(_w);
            return item && item->buddy().isVoipEvent();
        }

        void logHighlight(QWidget* _w, const QString& _aimId, const std::vector<QString>& _highlights)
        {
            auto item = pageItem(_w);
            if (!item)
                return;
            // the chat page keeps no transition timer yet
            const qint64 transitionMs = -1;
            qInfo().noquote() << QStringLiteral("message-transition highlight <%1> %2\nin total %3 ms per transition")
                                     .arg(_aimId)
                                     .arg(item->getId())
                                     .arg(transitionMs);
            item->setHighlights(_highlights);
            item->startQuoteAnimation();
        }

        // Separator rows come from the date inserter.
        MessagesScrollAreaLayout::DateItemMaker defaultDateItemMaker(hist::DateInserter* _inserter)
        {
            if (!_inserter)
                return {};
            return [_inserter](const Logic::MessageKey& _key, int _width, QWidget* _parent)
            { return _inserter->makeDateItem(_key, _width, _parent).release(); };
        }
    } // namespace scroll_layout_detail

    using namespace scroll_layout_detail;

    MessagesScrollAreaLayout::MessagesScrollAreaLayout(MessagesScrollArea* _area, MessagesScrollbar* _scrollbar, QWidget* _typingWidget,
                                                       hist::DateInserter* _dateInserter)
        : QLayout(_area), area_(_area), scrollbar_(_scrollbar), typingWidget_(_typingWidget), dateInserter_(_dateInserter),
          makeDateItem_(defaultDateItemMaker(_dateInserter)), smartreplyAnimation_(new QVariantAnimation(this))
    {
        smartreplyAnimation_->setStartValue(0.0);
        smartreplyAnimation_->setEndValue(1.0);
        smartreplyAnimation_->setDuration(150);
        smartreplyAnimation_->setEasingCurve(QEasingCurve::InOutSine);
        connect(smartreplyAnimation_, &QVariantAnimation::valueChanged, this, &MessagesScrollAreaLayout::onSmartreplyAnimationValue);
        connect(smartreplyAnimation_, &QVariantAnimation::finished, this, &MessagesScrollAreaLayout::onSmartreplyAnimationFinished);

        userActivityTimer_.setSingleShot(true);
        userActivityTimer_.setInterval(1000);
        connect(&userActivityTimer_, &QTimer::timeout, this, [this] { userActive_ = false; });

        area_->installEventFilter(this);
        if (auto mw = Utils::InterConnector::instance().getMainWindow())
        {
            filteredMainWindow_ = mw;
            mw->installEventFilter(this);
            connect(mw, &QObject::destroyed, this, [this] { filteredMainWindow_ = nullptr; });
        }
    }

    MessagesScrollAreaLayout::~MessagesScrollAreaLayout()
    {
        area_->removeEventFilter(this);
        if (filteredMainWindow_)
            filteredMainWindow_->removeEventFilter(this);
    }

    QWidget* MessagesScrollAreaLayout::mainWindow() const
    {
        return Utils::InterConnector::instance().getMainWindow();
    }

    bool MessagesScrollAreaLayout::isMainWindowActive() const
    {
        // Without a main window (a bare history view) the area's own window stands for it.
        if (auto mw = mainWindow())
            return mw->isActiveWindow();
        return area_->window()->isActiveWindow();
    }

    bool MessagesScrollAreaLayout::isUserPresent() const
    {
        if (auto mw = Utils::InterConnector::instance().getMainWindow())
            return mw->isUserActive();
        return false;
    }

    // ---- geometry helpers ----

    int MessagesScrollAreaLayout::widgetHeight(const QWidget* _widget)
    {
        if (auto l = _widget->layout())
        {
            const int h = l->sizeHint().height();
            if (h >= 0)
                return h;
        }
        const int h = _widget->sizeHint().height();
        if (h >= 0)
            return h;
        return _widget->height();
    }

    std::pair<int, int> MessagesScrollAreaLayout::contentColumn() const
    {
        const int vw = viewportSize_.width();
        const int w = std::min(vw, MessageStyle::getHistoryWidgetMaxWidth());
        return {std::max(0, (vw - w) / 2), w};
    }

    QRect MessagesScrollAreaLayout::absoluteGeometry(const QWidget* _widget) const
    {
        const auto it = findItem(_widget);
        return it == items_.end() ? QRect() : (*it)->geometry;
    }

    MessagesScrollAreaLayout::ItemIt MessagesScrollAreaLayout::findItem(const QWidget* _widget)
    {
        return std::find_if(items_.begin(), items_.end(), [_widget](const auto& i) { return i->widget == _widget; });
    }

    MessagesScrollAreaLayout::Items::const_iterator MessagesScrollAreaLayout::findItem(const QWidget* _widget) const
    {
        return std::find_if(items_.begin(), items_.end(), [_widget](const auto& i) { return i->widget == _widget; });
    }

    int MessagesScrollAreaLayout::typingHeight() const
    {
        return typingWidget_ ? typingWidget_->height() : 0;
    }

    int MessagesScrollAreaLayout::buttonHeight() const
    {
        return smartreplyButton_ ? smartreplyButton_->height() : 0;
    }

    int MessagesScrollAreaLayout::smartreplyArea() const
    {
        if (!smartreplyWidget_ || !smartreplyWidget_->isVisibleTo(parentWidget()))
            return 0;
        int h = smartreplyWidget_->height();
        if (smartreplyAnimation_->state() == QAbstractAnimation::Running)
            h = int(h * smartreplyAnimation_->currentValue().toDouble());
        return Utils::scaleValue(smartreplyGapPx) + h;
    }

    int MessagesScrollAreaLayout::bottomArea() const
    {
        return typingHeight() + buttonHeight() + smartreplyArea();
    }

    std::pair<int, int> MessagesScrollAreaLayout::getItemsBounds() const
    {
        if (items_.empty())
            return {0, 0};
        const auto& front = *items_.front();
        int topSpacing = 0;
        if (pageItem(front.widget))
            topSpacing = Utils::scaleValue(defaultTopSpacingPx);
        if (auto item = pageItem(front.widget); item && item->hasTopMargin())
            topSpacing = item->topMargin();
        const int bottom = front.geometry.bottom() + Utils::scaleValue(bottomTailPx) - topSpacing + 1;
        return {items_.back()->geometry.top(), bottom};
    }

    std::pair<int, int> MessagesScrollAreaLayout::getViewportScrollBounds() const
    {
        const int h = viewportSize_.height();
        if (items_.empty())
        {
            const int v = bottomArea() - h;
            return {v, v};
        }
        const auto [top, bottom] = getItemsBounds();
        const int overflow = bottomArea() + (bottom - top) - h;
        if (overflow > 0)
            return {top, top + overflow};
        const int v = bottom + bottomArea() - h;
        return {v, v};
    }

    bool MessagesScrollAreaLayout::isViewportAtBottom() const
    {
        if (items_.empty())
            return true;
        const auto [min, max] = getViewportScrollBounds();
        if (min == max)
            return true;
        return viewportAbsY_ >= max;
    }

    void MessagesScrollAreaLayout::moveViewportToBottom()
    {
        const auto max = getViewportScrollBounds().second;
        qDebug() << "old-viewport-y=<" << viewportAbsY_ << ">"
                 << "new-viewport-y=<" << max << ">"
                 << "viewport-height=<" << viewportSize_.height() << ">";
        viewportAbsY_ = max;
    }

    bool MessagesScrollAreaLayout::setViewportAbsY(int _y)
    {
        const auto [min, max] = getViewportScrollBounds();
        _y = std::max(std::min(_y, max), min);
        if (_y == viewportAbsY_)
            return false;
        viewportAbsY_ = _y;
        ++lockCount_;
        const QRect viewport(0, viewportAbsY_, viewportSize_.width(), viewportSize_.height());
        for (const auto& item : items_)
        {
            if (!item->isGeometryApplied)
                continue;
            if (auto w = pageItem(item->widget))
                w->onDistanceToViewportChanged(item->geometry, viewport);
        }
        applyItemsGeometry();
        placeBottomWidgets();
        --lockCount_;
        Q_EMIT updateHistoryPosition(_y, max);
        return true;
    }

    bool MessagesScrollAreaLayout::setViewportDistanceFromBottom(int _distance)
    {
        return setViewportAbsY(getViewportScrollBounds().second - _distance);
    }

    int MessagesScrollAreaLayout::shiftViewportAbsY(int _dy)
    {
        if (_dy == 0)
            return viewportAbsY_;
        if (bottomLock_)
        {
            setViewportAbsY(viewportAbsY_ + _dy);
        }
        else if (applyShiftingParams())
        {
            ++lockCount_;
            applyItemsGeometry();
            placeBottomWidgets();
            --lockCount_;
        }
        return viewportAbsY_;
    }

    void MessagesScrollAreaLayout::scrollTo(const Logic::MessageKey& _key, int _mode)
    {
        shiftMode_ = _mode;
        shiftCount_ = 0;
        shiftMessageId_ = _key.getId();
        highlights_.clear();
        bottomLock_ = false;
        if (applyShiftingParams())
        {
            ++lockCount_;
            applyItemsGeometry();
            area_->updateScrollbar();
            --lockCount_;
        }
        QLayout::update();
    }

    void MessagesScrollAreaLayout::resetShiftingParams()
    {
        shiftMode_ = 0;
        shiftCount_ = 0;
        shiftMessageId_.reset();
        highlights_.clear();
    }

    bool MessagesScrollAreaLayout::applyShiftingParams()
    {
        if (shiftMode_ == 0 || items_.empty())
            return false;

        const int h = viewportSize_.height();
        const int half = h / 2;
        const auto& front = *items_.front();
        auto page = Utils::InterConnector::instance().getHistoryPage(area_->getAimId());
        int newY = viewportAbsY_;

        const bool unreadPath = shiftMode_ == 2 || (shiftMode_ == 4 && page && !page->isPageOpen());
        if (unreadPath)
        {
            int margin = Utils::scaleValue(unreadMarginPx);
            const ItemInfo* anchor = nullptr;
            for (const auto& item : items_)
            {
                if (item->key.getControlType() == 3)
                {
                    anchor = item.get();
                    break;
                }
            }
            if (!anchor)
            {
                const qint64 target = shiftMessageId_.value_or(-1);
                auto it = std::find_if(items_.begin(), items_.end(),
                                       [target](const auto& i)
                                       {
                                           const auto id = i->key.getId();
                                           return id > 0 && id <= target;
                                       });
                if (it == items_.end() || it == items_.begin())
                    return false;
                anchor = std::prev(it)->get();
                margin += Utils::scaleValue(unreadNoPlateExtraPx);
            }
            if (front.geometry.bottom() - anchor->geometry.top() + margin > h - bottomArea())
                newY = anchor->geometry.top() - margin;
            else
                newY = getViewportScrollBounds().second;
        }
        else
        {
            const ItemInfo* anchor = nullptr;
            bool found = false;
            if (shiftMessageId_)
            {
                for (const auto& item : items_)
                {
                    if (item->key.getControlType() == 1 && item->key.getId() == *shiftMessageId_)
                    {
                        anchor = item.get();
                        found = true;
                        break;
                    }
                }
            }
            if (!anchor)
                anchor = &front;

            if (found && shiftMode_ == 1 && shiftCount_ == 0 && isHighlightable(anchor->widget))
                logHighlight(anchor->widget, area_->getAimId(), highlights_);

            const auto [top, bottom] = getItemsBounds();
            const auto max = getViewportScrollBounds().second;
            const QRect a = anchor->geometry;
            const int v = anchor->visibleRect.height();
            if (a.top() > bottom - half && a.height() < half)
            {
                newY = max;
            }
            else if (std::abs(top - a.top()) <= half)
            {
                newY = std::abs(a.top() + a.height()) < h ? viewportAbsY_ : top;
            }
            else
            {
                auto item = pageItem(anchor->widget);
                const bool flagged = item && item->hasExtraMargin();
                const bool full = a.height() == v;
                const int extra = (flagged && !full) ? Utils::scaleValue(flaggedExtraPx) : 0;
                bool decided = false;
                if (flagged)
                {
                    if (std::abs(a.top() + a.height()) < half && v != 0)
                    {
                        newY = viewportAbsY_ + extra;
                        decided = true;
                    }
                    else if (shiftMode_ == 4)
                    {
                        newY = a.top() + 2 * extra - half;
                        decided = true;
                    }
                }
                if (!decided)
                {
                    if (!found || full)
                        newY = viewportAbsY_ + extra;
                    else if (anchor == &front)
                        newY = bottom - h + extra;
                    else
                        newY = a.top() + a.height() - h + extra;
                }
            }
        }

        ++shiftCount_;
        if (newY == viewportAbsY_)
            return false;
        viewportAbsY_ = newY;
        return true;
    }

    void MessagesScrollAreaLayout::highlightItem(const Logic::MessageKey& _key)
    {
        auto w = getItemByKey(_key);
        if (!w || !isHighlightable(w))
            return;
        logHighlight(w, area_->getAimId(), highlights_);
    }

    // ---- Qt ----

    void MessagesScrollAreaLayout::invalidate()
    {
        isDirty_ = true;
        QLayout::invalidate();
    }

    void MessagesScrollAreaLayout::setGeometry(const QRect& _r)
    {
        QLayout::setGeometry(_r);
        if (lockCount_ > 0)
            return;

        if (absGeometry_.isEmpty())
            viewportAbsY_ = bottomArea() - _r.height();

        if (isDirty_)
        {
            updateItemsGeometry();
            isDirty_ = false;
        }

        if (!viewportSize_.isEmpty())
            Q_EMIT updateHistoryPosition(viewportAbsY_, getViewportScrollBounds().second);

        if (_r == absGeometry_)
            return;

        const bool widthChanged = _r.width() != absGeometry_.width();
        const int delta = absGeometry_.height() - _r.height();
        absGeometry_ = _r;

        const int barWidth = scrollbar_->sizeHint().width();
        scrollbar_->setGeometry(_r.right() - barWidth, _r.top(), barWidth, _r.height());

        const bool atBottom = isViewportAtBottom();
        if (reserveHeight_)
        {
            if (delta > 0)
                heightReserve_ += delta;
        }
        else
        {
            heightReserve_ = 0;
            reserveHeight_ = false;
        }

        viewportSize_ = QSize(_r.width(), _r.height() + heightReserve_);

        if (widthChanged)
        {
            ++lockCount_;
            widthPass();
            --lockCount_;
        }

        if (delta != 0)
        {
            if (atBottom && !reserveHeight_)
            {
                moveViewportToBottom();
                ++lockCount_;
                if (!bottomLock_)
                    applyShiftingParams();
                applyItemsGeometry();
                placeBottomWidgets();
                --lockCount_;
            }
            else if (!bottomLock_)
            {
                ++lockCount_;
                applyShiftingParams();
                --lockCount_;
            }
        }
        reserveHeight_ = false;
    }

    bool MessagesScrollAreaLayout::eventFilter(QObject* _watched, QEvent* _event)
    {
        switch (_event->type())
        {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            bottomLock_ = true;
            resetShiftingParams();
            userActive_ = true;
            userActivityTimer_.start();
            break;
        default:
            break;
        }
        return QLayout::eventFilter(_watched, _event);
    }

    // ---- sorted insertion and sliding ----

    void MessagesScrollAreaLayout::giveNeighbourFacts(ItemInfo& _upper, const ItemInfo& _lower) const
    {
        auto upper = pageItem(_upper.widget);
        if (!upper)
            return;
        auto lower = pageItem(_lower.widget);
        upper->setNextHasSenderName(lower && lower->hasSenderName());
        upper->setNextIsOutgoing(lower && lower->isOutgoing());
        upper->setNextIsServiceItem(isServiceLike(_lower));
    }

    MessagesScrollAreaLayout::ItemIt MessagesScrollAreaLayout::insertSorted(QWidget* _widget, const Logic::MessageKey& _key)
    {
        auto info = std::make_unique<ItemInfo>(_widget, _key);
        if (items_.empty())
        {
            items_.push_back(std::move(info));
            return items_.begin();
        }
        if (items_.front()->key < _key)
        {
            items_.push_front(std::move(info));
            giveNeighbourFacts(*items_[1], *items_[0]);
            return items_.begin();
        }
        auto pos = std::find_if(items_.begin(), items_.end(), [&_key](const auto& i) { return i->key < _key; });
        // a key equal to the oldest one has no older item to go before
        if (_key < items_.back()->key || pos == items_.end())
        {
            items_.push_back(std::move(info));
            const auto n = items_.size();
            giveNeighbourFacts(*items_[n - 1], *items_[n - 2]);
            return std::prev(items_.end());
        }
        const auto index = std::distance(items_.begin(), pos);
        items_.insert(pos, std::move(info));
        // the older row above takes the new one's facts, the new one those of the row below
        giveNeighbourFacts(*items_[index + 1], *items_[index]);
        if (index > 0)
            giveNeighbourFacts(*items_[index], *items_[index - 1]);
        return items_.begin() + index;
    }

    QRect MessagesScrollAreaLayout::calculateInsertionRect(ItemIt _it, SlideOp& _op)
    {
        _op = SlideOp::NoSlide;
        const auto [x, w] = contentColumn();
        const int h = widgetHeight((*_it)->widget);
        if (items_.size() == 1)
        {
            const QRect r(x, -h, w, h);
            qDebug() << "initial insertion" << r;
            return r;
        }
        if (std::next(_it) == items_.end())
        {
            const auto& below = *std::prev(_it);
            const QRect r(x, below->geometry.top() - h, w, h);
            qDebug() << "added to the top"
                     << "geometry=<" << r << ">";
            return r;
        }
        if (_it == items_.begin())
        {
            const auto& above = *std::next(_it);
            const QRect r(x, above->geometry.bottom() + 1, w, h);
            qDebug() << "added to the bottom" << r;
            return r;
        }
        const auto& above = *std::next(_it);
        const auto& below = *std::prev(_it);
        if (below->geometry.top() < viewportAbsY_ + viewportSize_.height() / 2)
        {
            if (h > 0)
                _op = SlideOp::SlideUp;
            const QRect r(x, above->geometry.bottom() + 1, w, h);
            qDebug() << "inserted before viewport middle"
                     << "geometry=<" << r << ">"
                     << "height=<" << h << ">"
                     << "widget-over=<" << above->widget << ">"
                     << "widget-over-geometry=<" << above->geometry << ">";
            return r;
        }
        if (h > 0)
            _op = SlideOp::SlideDown;
        const QRect r(x, below->geometry.top(), w, h);
        qDebug() << "inserted after viewport middle" << r;
        return r;
    }

    bool MessagesScrollAreaLayout::slideItemsApart(ItemIt _it, int _slideY, SlideOp _op)
    {
        qDebug() << "widget=<" << (*_it)->widget << ">"
                 << "slide-y=<" << _slideY << ">"
                 << "slide-op=<" << int(_op) << ">";
        if (_op == SlideOp::NoSlide || items_.size() == 1)
        {
            qDebug() << "nothing to slide";
            return false;
        }
        if (_op == SlideOp::SlideUp)
        {
            for (auto it = _it; it != items_.end(); ++it)
                (*it)->geometry.translate(0, -_slideY);
            if (std::next(_it) == items_.end())
            {
                qDebug() << "op=<" << int(_op) << ">"
                         << "nothing to slide except for the changed item";
                return false;
            }
            return true;
        }
        for (auto it = items_.begin(); it != _it; ++it)
            (*it)->geometry.translate(0, _slideY);
        return _it != items_.begin();
    }

    // ---- insertion ----

    int MessagesScrollAreaLayout::insertionPass(std::vector<WidgetsInsertion::Entry>& _entries, const WidgetsInsertion& _batch)
    {
        int heightAbove = 0;
        const int w = contentColumn().second;
        for (auto& entry : _entries)
        {
            QWidget* widget = entry.widget;
            if (!widget || widgets_.count(widget))
                continue;
            entry.widget = nullptr;
            if (auto complex = qobject_cast<ComplexMessage::ComplexMessageItem*>(widget))
                connect(complex, &HistoryControlPageItem::selectionChanged, area_, &MessagesScrollArea::notifySelectionChanges,
                        Qt::UniqueConnection);
            widgets_.insert(widget);
            widget->setFixedWidth(w);
            auto it = insertSorted(widget, entry.key);
            widget->show();

            auto op = SlideOp::NoSlide;
            (*it)->geometry = calculateInsertionRect(it, op);
            const int h = (*it)->geometry.height();
            slideItemsApart(it, h, op);
            if (_batch.anchorId && entry.key.getId() > *_batch.anchorId)
                heightAbove += h;
        }
        if (_batch.refreshNeighboursEachPass)
            updateItemsProps();
        return heightAbove;
    }

    void MessagesScrollAreaLayout::insertWidgets(WidgetsInsertion& _batch)
    {
        const bool wasAtBottom = isViewportAtBottom();

        QRect anchorRect;
        if (_batch.keepAnchorVisible && _batch.anchorId)
        {
            for (const auto& item : items_)
            {
                const auto id = item->key.getId();
                if (id > 0 && id <= *_batch.anchorId)
                {
                    anchorRect = item->geometry;
                    break;
                }
            }
        }

        const int oldBottom = items_.empty() ? 0 : items_.front()->geometry.bottom();

        // separators are rebuilt below for the whole history
        std::vector<QWidget*> dates;
        for (const auto& item : items_)
        {
            if (item->key.isDateItem())
                dates.push_back(item->widget);
        }
        if (!dates.empty())
        {
            removeWidgets(dates);
            for (auto d : dates)
                d->deleteLater();
        }

        if (_batch.withThreadPlate && _batch.widgets.empty())
        {
            auto it = std::find_if(items_.begin(), items_.end(), [](const auto& i) { return !i->key.isDateItem(); });
            if (it != items_.end() && (*it)->key.getControlType() == 2)
            {
                auto plate = (*it)->widget;
                removeWidget(plate, true);
                plate->deleteLater();
            }
        }

        int heightAboveAnchor = insertionPass(_batch.widgets, _batch);

        const int w = contentColumn().second;
        std::vector<WidgetsInsertion::Entry> extra;
        if (makeDateItem_)
        {
            Logic::MessageKeys oldestFirst;
            oldestFirst.reserve(int(items_.size()));
            for (auto it = items_.rbegin(); it != items_.rend(); ++it)
                oldestFirst.push_back((*it)->key);
            for (const auto& key : hist::DateInserter::keysNeedingDate(oldestFirst))
            {
                if (auto widget = makeDateItem_(key, w, area_))
                    extra.push_back({hist::DateInserter::makeDateKey(key), widget});
            }
        }

        if (_batch.withThreadPlate)
        {
            auto first = std::find_if(items_.rbegin(), items_.rend(),
                                      [](const auto& i) { return i->key.getControlType() == 1 && i->key.getPrev() == -1; });
            if (first != items_.rend())
            {
                const auto firstIndex = std::distance(first, items_.rend()) - 1;
                bool plateBelow = false;
                bool messageBelow = false;
                for (auto i = 0; i < firstIndex; ++i)
                {
                    const auto type = items_[i]->key.getControlType();
                    plateBelow = plateBelow || type == 2;
                    messageBelow = messageBelow || type == 1;
                }
                if (!plateBelow && messageBelow)
                {
                    auto key = (*first)->key;
                    key.setType(1);
                    key.setControlType(2);
                    auto plate = new ThreadRepliesItem(area_->getAimId(), area_);
                    plate->setMessageKey(key);
                    extra.push_back({key, plate});
                }
            }
        }

        heightAboveAnchor += insertionPass(extra, _batch);
        for (auto& entry : extra)
            delete entry.widget; // a separator the layout did not take

        const int anchorBottom = anchorRect.bottom();
        const int freeHeight = viewportSize_.height() - buttonHeight() - smartreplyArea() - typingHeight();
        const int belowAnchor = oldBottom + heightAboveAnchor - anchorBottom;

        const bool toBottom = _batch.bottomScrollEnabled && ((wasAtBottom && _batch.bottomScrollMode == 1) || _batch.bottomScrollMode == 2);

        updateItemsProps();
        for (const auto& item : items_)
            item->widget->update();

        if (toBottom && !_batch.keepAnchorVisible)
            moveViewportToBottom();

        if (_batch.shiftTarget)
        {
            shiftMessageId_ = _batch.shiftTarget;
            shiftMode_ = _batch.shiftMode;
            shiftCount_ = 0;
            highlights_ = _batch.highlights;
            bottomLock_ = false;
            applyShiftingParams();
        }
        else if (toBottom && _batch.keepAnchorVisible && _batch.anchorId)
        {
            if (belowAnchor < freeHeight)
            {
                shiftMessageId_ = _batch.anchorId;
                shiftMode_ = 4;
                shiftCount_ = 0;
                highlights_.clear();
                bottomLock_ = false;
                applyShiftingParams();
            }
            else
            {
                viewportAbsY_ = anchorBottom - Utils::scaleValue(anchorMarginPx);
            }
        }
        else if (!bottomLock_)
        {
            applyShiftingParams();
        }

        applyItemsGeometry();
        placeBottomWidgets();
    }

    // ---- removal ----

    void MessagesScrollAreaLayout::resetVisibility(ItemInfo& _item)
    {
        auto item = pageItem(_item.widget);
        _item.visibleRect = QRect();
        if (item)
            item->onVisibleRectChanged(QRect());
        if (_item.isVisibleEnough)
        {
            _item.isVisibleEnough = false;
            Q_EMIT itemRead(itemId(_item.widget), false);
        }
        _item.isActive = false;
        if (item)
            item->onVisibilityChanged(false);
    }

    void MessagesScrollAreaLayout::eraseItem(ItemIt _it, bool _exchangeFacts)
    {
        const auto index = std::distance(items_.begin(), _it);
        items_.erase(_it);
        if (_exchangeFacts && index > 0 && index < int(items_.size()))
            giveNeighbourFacts(*items_[index], *items_[index - 1]);
    }

    void MessagesScrollAreaLayout::removeWidget(QWidget* _widget, bool _hide)
    {
        if (!widgets_.erase(_widget))
            return;
        auto it = findItem(_widget);
        if (it == items_.end())
            return;

        ++lockCount_;
        const bool wasAtBottom = isViewportAtBottom();
        if (_hide)
            resetVisibility(**it);

        const auto& g = (*it)->geometry;
        const bool aboveMiddle = g.top() < viewportAbsY_ + viewportSize_.height() / 2;
        const auto op = g.isEmpty() ? SlideOp::NoSlide : (aboveMiddle ? SlideOp::SlideUp : SlideOp::SlideDown);
        const bool slid = slideItemsApart(it, -g.height(), op);

        if (_hide)
            _widget->hide();
        eraseItem(it, true);

        if (wasAtBottom)
        {
            moveViewportToBottom();
            applyItemsGeometry();
        }
        else if (slid)
        {
            applyItemsGeometry();
        }
        placeBottomWidgets();
        --lockCount_;
    }

    QWidget* MessagesScrollAreaLayout::removeWidget(const Logic::MessageKey& _key)
    {
        auto w = getItemByKey(_key);
        if (w)
            removeWidget(w, false);
        return w;
    }

    void MessagesScrollAreaLayout::removeWidgets(const std::vector<QWidget*>& _widgets)
    {
        ++lockCount_;
        bool anyAtBottom = false;
        bool anySlid = false;
        for (auto widget : _widgets)
        {
            if (!widgets_.erase(widget))
                continue;
            auto it = findItem(widget);
            if (it == items_.end())
                continue;
            resetVisibility(**it);
            anyAtBottom = isViewportAtBottom() || anyAtBottom;
            const auto& g = (*it)->geometry;
            const bool aboveMiddle = g.top() < viewportAbsY_ + viewportSize_.height() / 2;
            const auto op = g.isEmpty() ? SlideOp::NoSlide : (aboveMiddle ? SlideOp::SlideUp : SlideOp::SlideDown);
            anySlid = slideItemsApart(it, -g.height(), op) || anySlid;
            widget->hide();
            eraseItem(it, false);
        }
        if (anyAtBottom)
            moveViewportToBottom();
        if (anySlid || anyAtBottom)
            applyItemsGeometry();
        placeBottomWidgets();
        --lockCount_;
    }

    void MessagesScrollAreaLayout::removeItemsNotInBatch(const WidgetsInsertion& _batch)
    {
        std::vector<QWidget*> doomed;
        for (const auto& item : items_)
        {
            if (item->key.isControlType3())
                continue;
            const bool inBatch = std::any_of(_batch.widgets.begin(), _batch.widgets.end(),
                                             [&item](const auto& e) { return e.key.hasId() == item->key.hasId() && e.key == item->key; });
            if (!inBatch)
                doomed.push_back(item->widget);
        }
        removeWidgets(doomed);
        for (auto w : doomed)
            w->deleteLater();
    }

    void MessagesScrollAreaLayout::removeItemsByType(int _controlType)
    {
        std::vector<QWidget*> doomed;
        for (const auto& item : items_)
        {
            if (item->key.getControlType() == _controlType)
                doomed.push_back(item->widget);
        }
        removeWidgets(doomed);
        for (auto w : doomed)
            w->deleteLater();
    }

    bool MessagesScrollAreaLayout::removeBottomItemOfType(int _controlType)
    {
        auto it = std::find_if(items_.begin(), items_.end(), [](const auto& i) { return !i->key.isDateItem(); });
        if (it == items_.end() || (*it)->key.getControlType() != _controlType)
            return false;
        auto w = (*it)->widget;
        removeWidget(w, true);
        w->deleteLater();
        return true;
    }

    // ---- lookups ----

    QWidget* MessagesScrollAreaLayout::getItemByKey(const Logic::MessageKey& _key) const
    {
        for (const auto& item : items_)
        {
            if (item->key == _key)
                return item->widget;
        }
        return nullptr;
    }

    bool MessagesScrollAreaLayout::updateItemKey(const Logic::MessageKey& _key)
    {
        for (auto& item : items_)
        {
            if (item->key == _key)
            {
                item->key = _key;
                return true;
            }
        }
        return false;
    }

    bool MessagesScrollAreaLayout::isItemFullyVisible(const Logic::MessageKey& _key) const
    {
        const QRect viewport(0, viewportAbsY_, viewportSize_.width(), viewportSize_.height());
        for (const auto& item : items_)
        {
            if (item->key == _key)
                return viewport.contains(item->geometry);
        }
        return false;
    }

    bool MessagesScrollAreaLayout::hasItemOfType(int _controlType) const
    {
        return std::any_of(items_.begin(), items_.end(), [_controlType](const auto& i) { return i->key.getControlType() == _controlType; });
    }

    QVector<Logic::MessageKey> MessagesScrollAreaLayout::getKeys() const
    {
        QVector<Logic::MessageKey> keys;
        keys.reserve(int(items_.size()));
        for (const auto& item : items_)
            keys.push_back(item->key);
        return keys;
    }

    QVector<Logic::MessageKey> MessagesScrollAreaLayout::getKeysNearTop(int _distance) const
    {
        QVector<Logic::MessageKey> keys;
        const auto [top, bottom] = getItemsBounds();
        if (top == 0 && bottom == 0)
            return keys;
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        {
            const auto& item = **it;
            if (!item.key.isDateItem() && item.geometry.bottom() > top + _distance)
                break;
            keys.push_back(item.key);
        }
        return keys;
    }

    QVector<Logic::MessageKey> MessagesScrollAreaLayout::getKeysNearBottom(int _distance) const
    {
        QVector<Logic::MessageKey> keys;
        const auto [top, bottom] = getItemsBounds();
        if (top == 0 && bottom == 0)
            return keys;
        for (const auto& item : items_)
        {
            if (!item->key.isDateItem() && item->geometry.top() < bottom - _distance)
                break;
            keys.push_back(item->key);
        }
        return keys;
    }

    void MessagesScrollAreaLayout::enumerateWidgets(const WidgetVisitor& _visitor, bool _reversed) const
    {
        Q_ASSERT(_visitor);
        if (!_visitor)
            return;
        const int top = viewportAbsY_;
        const int bottom = viewportAbsY_ + viewportSize_.height();
        auto visit = [&](const ItemInfo& _item)
        {
            if (!_item.widget)
                return true;
            const bool visible = _item.geometry.bottom() >= top && _item.geometry.top() <= bottom;
            if (!_visitor(_item.widget, visible))
                return false;
            if (auto l = _item.widget->layout())
            {
                const int n = l->count();
                for (int i = 0; i < n; ++i)
                {
                    auto li = l->itemAt(_reversed ? n - 1 - i : i);
                    if (li && li->widget() && !_visitor(li->widget(), visible))
                        return false;
                }
            }
            return true;
        };
        if (_reversed)
        {
            for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            {
                if (!visit(**it))
                    return;
            }
        }
        else
        {
            for (const auto& item : items_)
            {
                if (!visit(*item))
                    return;
            }
        }
    }

    Logic::MessageKey MessagesScrollAreaLayout::getFirstReadableKey() const
    {
        for (const auto& item : items_)
        {
            if (item->isVisibleEnough && !item->key.isDateItem() && !item->key.isChatEvent())
                return item->key;
        }
        return {};
    }

    Logic::MessageKey MessagesScrollAreaLayout::getKeyAbove(qint64 _id) const
    {
        auto it = std::find_if(items_.begin(), items_.end(), [_id](const auto& i) { return i->key.getId() == _id; });
        if (it == items_.end())
            return {};
        for (++it; it != items_.end(); ++it)
        {
            const auto& key = (*it)->key;
            if (!key.isDateItem() && !key.isChatEvent() && !key.isControlType3())
                return key;
        }
        return {};
    }

    Logic::MessageKey MessagesScrollAreaLayout::getKeyBelow(qint64 _id) const
    {
        auto it = std::find_if(items_.rbegin(), items_.rend(), [_id](const auto& i) { return i->key.getId() == _id; });
        if (it == items_.rend())
            return {};
        for (++it; it != items_.rend(); ++it)
        {
            const auto& key = (*it)->key;
            if (!key.isDateItem() && !key.isChatEvent() && !key.isControlType3())
                return key;
        }
        return {};
    }

    // ---- neighbour pass ----

    void MessagesScrollAreaLayout::neighbourPassJoins()
    {
        const bool isChat = dateInserter_ && dateInserter_->isChat();
        auto isCandidate = [isChat](const ItemInfo& _item)
        {
            const auto& rec = recordOf(_item.widget);
            return isChat && pageItem(_item.widget) && !isOutgoingRecord(rec) && !_item.key.isChatEvent() && !_item.key.isDateItem() &&
                   !rec.isDeleted();
        };

        for (auto i = int(items_.size()) - 1; i > 0; --i)
        {
            auto& upper = *items_[i];
            auto& lower = *items_[i - 1];
            auto upperItem = pageItem(upper.widget);
            auto lowerItem = pageItem(lower.widget);
            if (upperItem && lowerItem)
                area_->linkNeighbours(upperItem, lowerItem);

            if (upperItem && isCandidate(upper))
            {
                const auto& up = upperItem->buddy();
                const auto& low = recordOf(lower.widget);
                const bool lowerBreaks =
                    lower.key.isChatEvent() || low.isChatEvent() || lower.key.isDateItem() || low.isDeleted() || !lowerItem;
                const bool endsGroup = lowerBreaks || up.getChatSender() != low.getChatSender() || up.isTimeGapWith(low);
                if (up.hasAvatar() != endsGroup)
                {
                    upperItem->buddy().setHasAvatar(endsGroup);
                    upperItem->setHasAvatar(endsGroup);
                }
            }
        }

        auto& front = *items_.front();
        if (auto item = pageItem(front.widget))
        {
            if (isCandidate(front) && !item->buddy().hasAvatar())
            {
                item->buddy().setHasAvatar(true);
                item->setHasAvatar(true);
            }
            if (item->buddy().isChainedToNext())
            {
                item->buddy().setChainedToNext(false);
                item->setChainedToNext(false);
            }
        }
    }

    void MessagesScrollAreaLayout::neighbourPassStarts()
    {
        if (!dateInserter_ || !dateInserter_->isChat())
            return;
        const auto n = int(items_.size());
        for (int i = 0; i < n - 1; ++i)
        {
            auto item = pageItem(items_[i]->widget);
            if (!item || isOutgoingRecord(item->buddy()))
                continue;
            const bool starts = item->buddy().needsAvatarWith(recordOf(items_[i + 1]->widget), true);
            item->buddy().setHasSenderName(starts);
            item->setHasSenderName(starts);
        }
        const auto& oldest = *items_.back();
        auto item = pageItem(oldest.widget);
        if (item && !isOutgoingRecord(item->buddy()) && !oldest.key.isDateItem() && !oldest.key.isChatEvent())
        {
            if (!(item->buddy().hasSenderName() && item->hasSenderName()))
            {
                item->buddy().setHasSenderName(true);
                item->setHasSenderName(true);
            }
        }
    }

    void MessagesScrollAreaLayout::widthPass()
    {
        const bool wasAtBottom = area_->isViewportAtBottom();
        const auto [x, w] = contentColumn();
        const int middle = viewportAbsY_ + viewportSize_.height() / 2;
        for (auto it = items_.begin(); it != items_.end(); ++it)
        {
            auto& item = **it;
            item.widget->setFixedWidth(w);
            const int h = widgetHeight(item.widget);
            const QRect old = item.geometry;
            item.geometry = QRect(x, old.top(), w, h);
            if (h != old.height())
                slideItemsApart(it, h - old.height(), old.bottom() >= middle ? SlideOp::SlideDown : SlideOp::SlideUp);
        }
        if (wasAtBottom)
            area_->scrollToBottom();
        applyItemsGeometry();
        placeBottomWidgets();
        area_->updateScrollbar();
    }

    void MessagesScrollAreaLayout::updateItemsProps()
    {
        if (items_.empty())
            return;
        neighbourPassJoins();
        neighbourPassStarts();
        widthPass();
    }

    // ---- geometry ----

    void MessagesScrollAreaLayout::updateItemsGeometry()
    {
        if (items_.empty())
            return;
        const bool wasAtBottom = isViewportAtBottom();
        ++lockCount_;
        bool changed = false;
        const int half = viewportSize_.height() / 2;
        for (auto it = items_.begin(); it != items_.end(); ++it)
        {
            auto& item = **it;
            const int h = widgetHeight(item.widget);
            const int old = item.geometry.height();
            if (h == old)
                continue;
            changed = true;
            const int itemsBottom = getItemsBounds().second;
            qDebug() << "widget=<" << item.widget << ">"
                     << "stored-height=<" << old << ">"
                     << "new-height=<" << h << ">"
                     << "old-geometry=<" << item.geometry << ">"
                     << "rel-y-inclusive=<" << (itemsBottom - item.geometry.top()) << "," << (itemsBottom - item.geometry.bottom() - 1)
                     << ">";
            const auto op = item.geometry.bottom() >= viewportAbsY_ + half ? SlideOp::SlideDown : SlideOp::SlideUp;
            item.geometry.setHeight(h);
            slideItemsApart(it, h - old, op);
            qDebug() << "widget=<" << item.widget << ">"
                     << "fixed-geometry=<" << item.geometry << ">";
        }
        if (bottomLock_)
        {
            if (wasAtBottom)
                moveViewportToBottom();
        }
        else
        {
            applyShiftingParams();
        }
        if (changed || wasAtBottom)
        {
            applyItemsGeometry();
            area_->updateScrollbar();
        }
        placeBottomWidgets();
        --lockCount_;
    }

    bool MessagesScrollAreaLayout::isVisibleEnough(const ItemInfo& _item, const QRect& _viewport) const
    {
        const QRect& i = _item.geometry;
        if (i.height() <= 0)
            return false;
        double threshold = 0.01;
        auto item = pageItem(_item.widget);
        if (item && item->isSingleMediaMessage())
            threshold = _viewport.height() > i.height() ? 0.7 : double(_viewport.height()) / i.height() * 0.9;
        const QRect common = _viewport.intersected(i);
        return double(common.height()) / i.height() > threshold;
    }

    void MessagesScrollAreaLayout::applyItemsGeometry()
    {
        const bool windowActive = isMainWindowActive();
        const bool userPresent = isUserPresent();
        const QPoint cursor = area_->mapFromGlobal(QCursor::pos());
        const bool wasAtBottom = isViewportAtBottom();
        const QRect viewport(0, viewportAbsY_, viewportSize_.width(), viewportSize_.height());
        const int band = Utils::scaleValue(activeBandPx);
        const QRect activeBand = viewport.adjusted(0, -band, 0, band);
        const auto [x, w] = contentColumn();
        const bool areaVisible = area_->isVisible();

        for (auto it = items_.begin(); it != items_.end(); ++it)
        {
            auto& item = **it;
            auto pitem = pageItem(item.widget);
            const bool active = item.geometry.intersects(activeBand);
            if (active != item.isActive)
            {
                item.isActive = active;
                if (pitem)
                    pitem->onVisibilityChanged(active);
            }
            if (areaVisible)
            {
                QRect visible;
                if (windowActive)
                    visible = viewport.translated(0, -item.geometry.top())
                                  .intersected(QRect(viewport.left(), 0, viewport.width(), item.geometry.height()));
                if (visible != item.visibleRect)
                {
                    item.visibleRect = visible;
                    if (pitem)
                        pitem->onVisibleRectChanged(visible);
                }
                const bool readable =
                    ((it == items_.begin() && wasAtBottom) || isVisibleEnough(item, viewport)) && (userPresent || userActive_);
                if (readable != item.isVisibleEnough)
                {
                    item.isVisibleEnough = readable;
                    Q_EMIT itemRead(itemId(item.widget), readable);
                }
            }
            if (!item.geometry.isEmpty())
            {
                const QRect widgetRect(x, item.geometry.top() - viewportAbsY_, w, item.geometry.height());
                if (item.widget->geometry() != widgetRect)
                {
                    item.widget->setGeometry(widgetRect);
                    refreshHover(item, widgetRect, cursor);
                }
            }
            item.isGeometryApplied = true;
        }
    }

    void MessagesScrollAreaLayout::notifyReadable(bool _visible)
    {
        for (const auto& item : items_)
        {
            if (item->isVisibleEnough)
                Q_EMIT itemRead(itemId(item->widget), _visible);
        }
    }

    void MessagesScrollAreaLayout::refreshHover(ItemInfo& _item, const QRect& _widgetRect, const QPoint& _cursor)
    {
        if (!area_->isVisible() || !area_->isScrolling())
            return;
        const bool inside = _widgetRect.contains(_cursor);
        const bool wasInside = std::exchange(_item.isUnderCursor, inside);
        if (!wasInside || inside)
        {
            const QPoint local = _item.widget->mapFrom(area_, _cursor);
            if (auto child = _item.widget->childAt(local))
            {
                QMouseEvent move(QEvent::MouseMove, child->mapFrom(_item.widget, local), Qt::NoButton, QApplication::mouseButtons(),
                                 QApplication::keyboardModifiers());
                QApplication::sendEvent(child, &move);
            }
        }
        else
        {
            if (auto child = _item.widget->childAt(_item.widget->childrenRect().center()))
            {
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(child, &leave);
            }
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(_item.widget, &leave);
        }
    }

    void MessagesScrollAreaLayout::placeBottomWidgets()
    {
        const auto [x, w] = contentColumn();
        const int itemsBottom = getItemsBounds().second;
        if (typingWidget_)
            typingWidget_->setGeometry(x, itemsBottom - viewportAbsY_, w, typingWidget_->height());
        if (smartreplyWidget_)
            smartreplyWidget_->setGeometry(x, itemsBottom + typingHeight() + Utils::scaleValue(smartreplyGapPx) - viewportAbsY_, w,
                                           smartreplyWidget_->height());
        if (smartreplyButton_)
        {
            const int bx = x + (w - smartreplyButton_->width()) / 2;
            const bool animating = smartreplyAnimation_->state() == QAbstractAnimation::Running;
            const int by = (isViewportAtBottom() || animating) ? viewportSize_.height() - smartreplyButton_->height()
                                                               : typingHeight() + itemsBottom + smartreplyArea() - viewportAbsY_;
            smartreplyButton_->move(bx, by);
        }
    }

    // ---- smart replies ----

    void MessagesScrollAreaLayout::setSmartreplyWidget(QWidget* _widget)
    {
        smartreplyWidget_ = _widget;
    }

    void MessagesScrollAreaLayout::setSmartreplyButton(QWidget* _widget)
    {
        smartreplyButton_ = _widget;
        if (_widget)
            _widget->raise();
    }

    void MessagesScrollAreaLayout::animateSmartreplies(int _direction)
    {
        if (!smartreplyWidget_)
            return;
        const auto direction = _direction == 2 ? QAbstractAnimation::Backward : QAbstractAnimation::Forward;
        if (smartreplyAnimation_->state() == QAbstractAnimation::Running && smartreplyAnimation_->direction() == direction)
            return;
        if (!smartreplyOpacity_)
        {
            smartreplyOpacity_ = new Utils::GraphicsOpacityEffect(parentWidget());
            smartreplyWidget_->setGraphicsEffect(smartreplyOpacity_);
        }
        smartreplyAnimation_->stop();
        smartreplyOpacity_->setOpacity(direction == QAbstractAnimation::Backward ? 1.0 : 0.0);
        smartreplyWidget_->setEnabled(false);
        smartreplyAnimation_->setDirection(direction);
        smartreplyAnimation_->start();
    }

    void MessagesScrollAreaLayout::onSmartreplyAnimationValue(const QVariant& _value)
    {
        if (smartreplyOpacity_)
            smartreplyOpacity_->setOpacity(_value.toDouble());
        invalidate();
        updateItemsGeometry();
        moveViewportToBottom();
    }

    void MessagesScrollAreaLayout::onSmartreplyAnimationFinished()
    {
        if (!smartreplyWidget_)
            return;
        smartreplyWidget_->setEnabled(true);
        if (smartreplyAnimation_->direction() == QAbstractAnimation::Backward)
            smartreplyWidget_->hide();
    }

    void MessagesScrollAreaLayout::hideSmartrepliesNow()
    {
        if (smartreplyWidget_ && smartreplyWidget_->isVisibleTo(parentWidget()))
        {
            if (isViewportAtBottom())
                animateSmartreplies(2);
            else
                smartreplyWidget_->hide();
        }
        heightReserve_ = 0;
    }

    void MessagesScrollAreaLayout::setSmartrepliesSemitransparent(bool _on)
    {
        if (!smartreplyWidget_ || !smartreplyWidget_->isVisibleTo(parentWidget()))
            return;
        if (!smartreplyOpacity_)
        {
            smartreplyOpacity_ = new Utils::GraphicsOpacityEffect(parentWidget());
            smartreplyWidget_->setGraphicsEffect(smartreplyOpacity_);
        }
        const double opacity = _on ? 0.5 : 1.0;
        const bool running = smartreplyAnimation_->state() == QAbstractAnimation::Running;
        if (running && smartreplyAnimation_->direction() == QAbstractAnimation::Backward)
            return;
        if (running)
            smartreplyAnimation_->stop();
        smartreplyOpacity_->setOpacity(opacity);
        smartreplyWidget_->setEnabled(!_on);
        if (running)
        {
            invalidate();
            updateItemsGeometry();
            moveViewportToBottom();
        }
        if (smartreplyButton_)
        {
            if (!smartreplyButtonOpacity_)
            {
                smartreplyButtonOpacity_ = new Utils::GraphicsOpacityEffect(parentWidget());
                smartreplyButton_->setGraphicsEffect(smartreplyButtonOpacity_);
            }
            smartreplyButtonOpacity_->setOpacity(opacity);
            smartreplyButton_->setEnabled(!_on);
        }
    }

    void MessagesScrollAreaLayout::rememberSmartreplyVisibility()
    {
        reserveHeight_ = smartreplyWidget_ && smartreplyWidget_->isVisibleTo(parentWidget());
    }
} // namespace Ui
