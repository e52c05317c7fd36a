// How the chat page moves messages from its message window into its messages area: the first
// batch, loading more near an end, the batches the window pushes, the new-messages plate and the
// unloading of rows far from the view.
#include "gui/main_window/history_control/HistoryControlPage.h"

#include <algorithm>

#include <QLoggingCategory>

#include "gui/core_dispatcher.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/history_control/ChatEventItem.h"
#include "gui/main_window/history_control/HeadContainer.h"
#include "gui/main_window/history_control/HistoryControlPageItem.h"
#include "gui/main_window/history_control/HistoryPageWidgets.h"
#include "gui/main_window/history_control/MessageReader.h"
#include "gui/main_window/history_control/MessagesScrollArea.h"
#include "gui/main_window/history_control/MessagesScrollAreaLayout.h"
#include "gui/main_window/history_control/ServiceMessageItem.h"
#include "gui/main_window/history_control/VoipEventItem.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/history/ItemFactories.h"
#include "gui/main_window/input_widget/InputWidget.h"
#include "gui/utils/AutomationQuery.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/text_utils.h"

namespace history_page_flow_detail
{
    Q_LOGGING_CATEGORY(historyPageLog, "historyPage")

    // the control types of the rows the page places itself
    constexpr int messageControlType = 1;
    constexpr int newPlateControlType = 3;
    // a message the user sent counts as sent once it has a server id
    bool sentByKey(const Logic::MessageKey& _key)
    {
        return _key.hasId() || _key.getInternalId().isEmpty();
    }

    std::vector<Ui::WidgetsInsertion::Entry> asEntries(Ui::HistoryControlPage::Widgets _widgets)
    {
        std::vector<Ui::WidgetsInsertion::Entry> entries;
        entries.reserve(_widgets.size());
        for (auto& [key, widget] : _widgets)
            entries.push_back({key, widget});
        return entries;
    }

    // Holds the layout's lock for one change of several rows.
    class LayoutLockGuard
    {
    public:
        explicit LayoutLockGuard(Ui::MessagesScrollAreaLayout* _layout) : layout_(_layout) { layout_->lock(); }
        ~LayoutLockGuard() { layout_->unlock(); }
        LayoutLockGuard(const LayoutLockGuard&) = delete;
        LayoutLockGuard& operator=(const LayoutLockGuard&) = delete;

    private:
        Ui::MessagesScrollAreaLayout* layout_;
    };
} // namespace history_page_flow_detail

namespace Ui
{

    void HistoryControlPage::connectMessageFlow()
    {
        connect(history_, &hist::History::readyInit, this,
                [this](qlonglong _id, hist::scroll_mode_type _mode) { sourceReadyHist(_id, _mode); });
        connect(history_, &hist::History::updatedBuddies, this, &HistoryControlPage::updatedBuddies);
        connect(history_, &hist::History::insertedBuddies, this, &HistoryControlPage::insertedBuddies, Qt::QueuedConnection);
        connect(history_, &hist::History::dlgStateBuddies, this, &HistoryControlPage::insertedBuddies);
        connect(history_, &hist::History::canFetch, this, &HistoryControlPage::canFetchMore);
        connect(history_, &hist::History::deletedBuddies, this, &HistoryControlPage::deleted);
        connect(history_, &hist::History::pendingResolves, this, &HistoryControlPage::pendingResolves);
        connect(history_, &hist::History::newMessagesReceived, this, &HistoryControlPage::onNewMessagesReceived);
        connect(history_, &hist::History::clearAll, this, &HistoryControlPage::clearAll);
        connect(history_, &hist::History::emptyHistory, this, &HistoryControlPage::emptyHistory);
        connect(messagesArea_, &MessagesScrollArea::fetchRequestedEvent, this, &HistoryControlPage::onReachedFetchingDistance);
        // a fetch that has to wait tries again on a later turn of the event loop
        connect(this, &HistoryControlPage::postponeFetch, this, &HistoryControlPage::fetch, Qt::QueuedConnection);
        connect(&Utils::InterConnector::instance(), &Utils::InterConnector::addReactionPlateActivityChanged, this,
                [this](const QString& _contact, bool _active)
                {
                    if (_contact == aimId())
                        addReactionPlateActive_ = _active;
                });
    }

    void HistoryControlPage::sourceReadyHist(int64_t _messId, hist::scroll_mode_type _scrollMode)
    {
        if (_scrollMode == hist::scroll_mode_type::unread)
            newPlateId_ = _messId;
        else
            newPlateId_.reset();

        std::optional<int64_t> target;
        if (_messId > 0)
            target = _messId;
        if (target && _scrollMode == hist::scroll_mode_type::toMessage)
            qInfo().noquote() << QStringLiteral("message-transition history is ready <%1> %2 \ncompleted in %3 ms")
                                     .arg(aimId())
                                     .arg(_messId)
                                     .arg(transitionTimer_.isValid() ? transitionTimer_.elapsed() : 0);

        const auto batch = history_->getInitBuddies(target);
        setState(State::INSERTING, "Ui::HistoryControlPage::sourceReadyHist(#1407)");

        WidgetsInsertion insertion;
        insertion.widgets = history_page_flow_detail::asEntries(makeWidgets(batch, width()));
        insertion.removeOthers = getContactKey().isScheduled_ ? 0 : 1;
        if (target)
        {
            insertion.shiftTarget = *target;
            insertion.shiftMode = int(_scrollMode);
        }
        else
        {
            insertion.bottomScrollMode = 2;
            insertion.bottomScrollEnabled = true;
        }
        insertion.pageScrollToId = newPlateId_;
        insertion.highlights = std::move(highlights_);
        highlights_.clear();
        insertWidgets(insertion);

        setState(State::IDLE, "Ui::HistoryControlPage::sourceReadyHist(#1423)");
        updateChatPlaceholder();

        if (!batch.isEmpty() && !messagesArea_->isScrollable())
            fetch(hist::FetchDirection::toOlder);

        Q_EMIT Utils::InterConnector::instance().historyReady(getContactKey());
    }

    void HistoryControlPage::fetch(hist::FetchDirection _direction)
    {
        if (!history_->isViewUnlocked() || !isStateIdle())
        {
            Q_EMIT postponeFetch(_direction);
            return;
        }

        setState(State::INSERTING, "Ui::HistoryControlPage::fetch(#2073)");
        const auto batch = history_->fetchBuddies(_direction);
        if (!batch.isEmpty())
        {
            history_page_flow_detail::LayoutLockGuard guard(messagesArea_->messagesLayout());
            WidgetsInsertion insertion;
            insertion.widgets = history_page_flow_detail::asEntries(makeWidgets(batch, width()));
            insertion.pageScrollToId = newPlateId_;
            if (_direction == hist::FetchDirection::toOlder)
            {
                insertion.bottomScrollMode = 1;
                insertion.bottomScrollEnabled = true;
            }
            else if (newPlateId_)
            {
                insertion.anchorId = newPlateId_;
                insertion.shiftMode = int(hist::scroll_mode_type::unread);
            }
            insertWidgets(insertion);

            if (_direction == hist::FetchDirection::toOlder)
            {
                if (history_->canUnload(hist::FetchDirection::toOlder, hist::History::CheckViewLock::Yes))
                    unload(FromInserting::No, UnloadDirection::Bottom);
            }
            else if (history_->canUnload(hist::FetchDirection::toNew, hist::History::CheckViewLock::Yes))
            {
                unload(FromInserting::No, UnloadDirection::Top);
            }
            changeDlgState(dlgState_);
        }
        setState(State::IDLE, "Ui::HistoryControlPage::fetch(#2110)");

        if (!batch.isEmpty() && !messagesArea_->isScrollable())
            Q_EMIT postponeFetch(_direction);
    }

    void HistoryControlPage::canFetchMore(hist::FetchDirection _direction)
    {
        const bool near = _direction == hist::FetchDirection::toNew ? messagesArea_->isNearNewestEnd() : messagesArea_->isNearOldestEnd();
        if (near)
            fetch(_direction);
    }

    void HistoryControlPage::onReachedFetchingDistance(bool _isMoveToBottomIfNeed)
    {
        qDebug() << "initiating messages preloading...";
        fetch(_isMoveToBottomIfNeed ? hist::FetchDirection::toOlder : hist::FetchDirection::toNew);
    }

    bool HistoryControlPage::isUnseen(bool _withConnectionState) const
    {
        const auto window = Utils::InterConnector::instance().getMainWindow();
        const bool viewerShown = window && window->isGalleryVisible();
        // without a main window (a page on its own) the user counts as present
        const bool userActive = !window || window->isUserActive();
        if (!viewerShown && (!open_ || !userActive))
            return true;
        if (!_withConnectionState)
            return false;
        const auto dispatcher = getDispatcher();
        return dispatcher && dispatcher->getConnectionState() == ConnectionState::stateUpdating;
    }

    int HistoryControlPage::bottomScrollModeForPushed() const
    {
        return addReactionPlateActive_ ? 0 : 1;
    }

    void HistoryControlPage::insertedBuddies(const Data::MessageBuddies& _buddies)
    {
        setState(State::INSERTING, "Ui::HistoryControlPage::insertedBuddies(#1457)");
        const bool unseen = isUnseen(true);

        WidgetsInsertion insertion;
        insertion.widgets = history_page_flow_detail::asEntries(makeWidgets(_buddies, width()));
        insertion.bottomScrollMode = bottomScrollModeForPushed();
        insertion.bottomScrollEnabled = true;
        insertion.keepAnchorVisible = unseen;
        insertion.refreshNeighboursEachPass = true;
        insertion.pageScrollToId = newPlateId_;
        if (unseen)
        {
            insertion.anchorId = hist::getDlgState(aimId()).yoursLastRead;
        }
        else if (newPlateId_)
        {
            insertion.shiftMode = int(hist::scroll_mode_type::unread);
            const auto first = !_buddies.isEmpty() && _buddies.front() ? _buddies.front()->id : -1;
            const auto last = !_buddies.isEmpty() && _buddies.back() ? _buddies.back()->id : -1;
            if (history_->getLastMessageId() > last && *newPlateId_ < first)
                insertion.shiftTarget = newPlateId_;
        }
        insertWidgets(insertion);

        const bool olderRequest = history_->hasRequest(hist::FetchDirection::toOlder);
        const bool newerRequest = history_->hasRequest(hist::FetchDirection::toNew);
        if (!getContactKey().isScheduled_ && !(olderRequest && newerRequest))
        {
            history_page_flow_detail::LayoutLockGuard guard(messagesArea_->messagesLayout());
            if (!olderRequest)
                unload(FromInserting::Yes, UnloadDirection::Top);
            if (!messagesArea_->isViewportAtBottom() && !newerRequest)
                unload(FromInserting::Yes, UnloadDirection::Bottom);
        }
        setState(State::IDLE, "Ui::HistoryControlPage::insertedBuddies(#1484)");
    }

    void HistoryControlPage::updatedBuddies(const Data::MessageBuddies& _buddies)
    {
        setState(State::INSERTING, "Ui::HistoryControlPage::updatedBuddies(#1438)");
        const bool unseen = isUnseen(false);

        WidgetsInsertion insertion;
        insertion.widgets = history_page_flow_detail::asEntries(makeWidgets(_buddies, width()));
        insertion.bottomScrollMode = bottomScrollModeForPushed();
        insertion.bottomScrollEnabled = true;
        insertion.keepAnchorVisible = unseen;
        insertion.updateExistingOnly =
            std::none_of(_buddies.begin(), _buddies.end(), [](const auto& _record) { return _record && _record->isRestoredPatch(); });
        insertion.pageScrollToId = newPlateId_;
        insertWidgets(insertion);

        setState(State::IDLE, "Ui::HistoryControlPage::updatedBuddies(#1447)");
        if (!_buddies.isEmpty() && !messagesArea_->isScrollable())
            fetch(hist::FetchDirection::toOlder);
    }

    void HistoryControlPage::pendingResolves(const Data::MessageBuddies& _inView, const Data::MessageBuddies& _all)
    {
        Q_EMIT messageIdsFetched(aimId(), _all);
        setState(State::INSERTING, "Ui::HistoryControlPage::pendingResolves(#2035)");
        const bool unseen = isUnseen(false);

        WidgetsInsertion insertion;
        insertion.widgets = history_page_flow_detail::asEntries(makeWidgets(_inView, width()));
        insertion.bottomScrollMode = 1;
        insertion.bottomScrollEnabled = true;
        insertion.keepAnchorVisible = unseen;
        insertion.pageScrollToId = newPlateId_;
        insertWidgets(insertion);
        setState(State::IDLE, "Ui::HistoryControlPage::pendingResolves(#2045)");
    }

    void HistoryControlPage::deleted(const Data::MessageBuddies& _buddies)
    {
        auto layout = messagesArea_->messagesLayout();
        {
            history_page_flow_detail::LayoutLockGuard guard(layout);
            for (const auto& record : _buddies)
            {
                if (record)
                    removeItemOfKey(record->toKey());
            }
            // a plate with nothing new under it goes too
            if (layout->removeBottomItemOfType(history_page_flow_detail::newPlateControlType) ||
                !layout->hasItemOfType(history_page_flow_detail::newPlateControlType))
                newPlateId_.reset();
            reader_->removeDeletedMentions(_buddies);
            updatedBuddies({});
        }
        if (!messagesArea_->isScrollable())
            fetch(hist::FetchDirection::toOlder);
        if (!messagesArea_->hasItems())
        {
            Q_EMIT Utils::InterConnector::instance().historyCleared(getContactKey());
            updateChatPlaceholder();
        }
    }

    void HistoryControlPage::clearAll()
    {
        setState(State::INSERTING, "Ui::HistoryControlPage::clearAll(#2050)");
        newPlateId_.reset();
        {
            history_page_flow_detail::LayoutLockGuard guard(messagesArea_->messagesLayout());
            messagesArea_->removeAllWidgets();
            highlights_.clear();
        }
        setState(State::IDLE, "Ui::HistoryControlPage::clearAll(#2058)");
    }

    void HistoryControlPage::emptyHistory()
    {
        // the own chat gets its greeting here once there is one; until then it is like any chat
        updateChatPlaceholder();
    }

    void HistoryControlPage::onNewMessagesReceived(const QVector<qint64>& _ids)
    {
        if (_ids.isEmpty())
            return;
        if (open_ && messagesArea_->messagesLayout()->hasItemOfType(history_page_flow_detail::newPlateControlType))
            return;
        const auto window = Utils::InterConnector::instance().getMainWindow();
        const bool viewerShown = window && window->isGalleryVisible();
        const bool userActive = !window || window->isUserActive();
        if (viewerShown || (open_ && userActive))
        {
            // while the connection catches up, what arrives was not seen as it came
            const auto dispatcher = getDispatcher();
            if (!dispatcher || dispatcher->getConnectionState() != ConnectionState::stateUpdating)
                return;
        }
        const auto state = hist::getDlgState(aimId());
        const auto newest = *std::max_element(_ids.begin(), _ids.end());
        if (state.lastMsgId == state.yoursLastRead && newest <= state.lastMsgId)
            return;
        newPlateId_ = state.yoursLastRead;
    }

    void HistoryControlPage::onNewMessageAdded(const QString& _aimId)
    {
        if (_aimId == aimId())
            messagesArea_->setScrollAnchor(true);
    }

    void HistoryControlPage::scrollToMessage(qint64 _id)
    {
        const auto key = history_->getMessageKey(_id);
        auto layout = messagesArea_->messagesLayout();
        if (key && layout->isItemFullyVisible(*key))
        {
            layout->highlightItem(*key);
            return;
        }
        initFor(_id, hist::scroll_mode_type::toMessage, FirstInit::No);
        QMetaObject::invokeMethod(
            this,
            [this]
            {
                if (input_->isVisible() && input_->isEnabled())
                    input_->focusInput();
                else
                    messagesArea_->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
    }

    bool HistoryControlPage::removeItemOfKey(const Logic::MessageKey& _key)
    {
        auto widget = messagesArea_->getItemByKey(_key);
        if (!widget)
            return true;
        messagesArea_->removeWidget(widget);
        // the message's smart replies go with it once they exist
        return false;
    }

    void HistoryControlPage::removeItemsOfKeys(const QVector<Logic::MessageKey>& _keys)
    {
        messagesArea_->removeWidgets(_keys);
    }

    void HistoryControlPage::scrollToKey(const Logic::MessageKey& _key, int _mode)
    {
        messagesArea_->scrollTo(_key, _mode);
    }

    bool HistoryControlPage::isViewportAwayFromBottom() const
    {
        return !messagesArea_->isViewportAtBottom();
    }

    void HistoryControlPage::removeWidget(const Logic::MessageKey& _key)
    {
        qDebug().noquote() << QStringLiteral("requested to remove the widget key=<%1;%2>").arg(_key.getId()).arg(_key.getInternalId());
        removeItemOfKey(_key);
    }

    HistoryControlPage::Widgets HistoryControlPage::makeWidgets(const Data::MessageBuddies& _buddies, int _width)
    {
        Widgets widgets;
        widgets.reserve(size_t(_buddies.size()) + (newPlateId_ ? 1 : 0));
        const auto& heads = heads_->getHeads();
        for (const auto& record : _buddies)
        {
            if (!record)
                continue;
            auto item = hist::makePageItem(*record, _width, messagesArea_);
            if (!item)
                continue;
            const auto found = heads.find(item->getId());
            if (found != heads.end())
                item->setHeads(found.value());
            if (record->scheduled && record->isFailed())
                item->setLastStatus(LastStatus::Failed);
            widgets.emplace_back(record->toKey(), item.release());
        }

        if (newPlateId_ && *newPlateId_ > 0)
        {
            auto layout = messagesArea_->messagesLayout();
            {
                history_page_flow_detail::LayoutLockGuard guard(layout);
                layout->removeItemsByType(history_page_flow_detail::newPlateControlType);
                layout->updateItemsProps();
                eventFilter_->resetNewPlateShowed();
            }
            widgets.emplace_back(Logic::MessageKey(*newPlateId_, history_page_flow_detail::newPlateControlType),
                                 hist::makeNewMessagesPlate(aimId(), _width, messagesArea_).release());
        }
        return widgets;
    }

    void HistoryControlPage::wireItem(QWidget* _widget)
    {
        // the page's own message actions come later; quoting already reaches the composer
        if (auto item = qobject_cast<HistoryControlPageItem*>(_widget))
            connect(item, &HistoryControlPageItem::quote, this, &HistoryControlPage::quote, Qt::UniqueConnection);
    }

    void HistoryControlPage::insertWidgets(WidgetsInsertion& _insertion)
    {
        auto layout = messagesArea_->messagesLayout();
        QVector<Logic::MessageKey> toReplace;
        bool inserted = false;
        {
            history_page_flow_detail::LayoutLockGuard guard(layout);
            if (_insertion.removeOthers == 1)
                layout->removeItemsNotInBatch(_insertion);

            const bool stranger = Logic::GetRecentsModel()->isStranger(aimId());
            std::vector<WidgetsInsertion::Entry> toInsert;
            std::vector<QWidget*> dropped;
            const auto insertNew = [&](const Logic::MessageKey& _key, QWidget* _w)
            {
                if (_insertion.updateExistingOnly && !_key.isControlType3())
                {
                    dropped.push_back(_w);
                    return;
                }
                wireItem(_w);
                toInsert.push_back({_key, _w});
            };

            for (auto it = _insertion.widgets.rbegin(); it != _insertion.widgets.rend(); ++it)
            {
                const auto key = it->key;
                QWidget* fresh = it->widget;
                if (!fresh)
                    continue;
                auto freshItem = qobject_cast<HistoryControlPageItem*>(fresh);
                if (stranger && freshItem && freshItem->isOutgoing())
                {
                    if (auto dispatcher = getDispatcher())
                        dispatcher->sendStatsEvent(61001, {{"type", "send"}, {"chat_type", Utils::chatTypeByAimId(aimId())}});
                    strangerActed_ = true;
                }

                QWidget* shown = messagesArea_->getItemByKey(key);
                if (!shown)
                {
                    insertNew(key, fresh);
                    continue;
                }
                if (key.isControlType3())
                {
                    dropped.push_back(fresh);
                    continue;
                }

                auto shownItem = qobject_cast<HistoryControlPageItem*>(shown);
                if (shownItem && freshItem)
                {
                    freshItem->setHasAvatar(shownItem->hasAvatar());
                    freshItem->setHasSenderName(shownItem->hasSenderName());
                }
                const bool updateAllowed = !key.isScheduled() && (!shownItem || shownItem->isUpdateable());
                auto shownComplex = qobject_cast<ComplexMessage::ComplexMessageItem*>(shown);
                auto freshComplex = qobject_cast<ComplexMessage::ComplexMessageItem*>(fresh);
                if (shownComplex && freshComplex && updateAllowed)
                {
                    if (shownComplex->isOutgoing())
                        shownComplex->setDeliveredToServer(history_page_flow_detail::sentByKey(key));
                    if (ComplexMessage::ComplexMessageItem::isSameContent(shownComplex->getBlocks(), freshComplex->getBlocks()))
                    {
                        shownComplex->updateWith(freshComplex);
                        messagesArea_->updateItemKey(key);
                        // the shown row keeps the thread's subscription
                        freshComplex->setThreadId(QString());
                        dropped.push_back(fresh);
                    }
                    else
                    {
                        wireItem(fresh);
                        toReplace.push_back(key);
                        toInsert.push_back({key, fresh});
                    }
                }
                else if (updateAllowed || qobject_cast<ChatEventItem*>(fresh))
                {
                    const bool bothEvents = qobject_cast<ChatEventItem*>(shown) && qobject_cast<ChatEventItem*>(fresh);
                    // a call row is rebuilt whole: its data lives in the row
                    const bool bothCalls = qobject_cast<VoipEventItem*>(shown) && qobject_cast<VoipEventItem*>(fresh);
                    if (bothEvents || bothCalls)
                    {
                        wireItem(fresh);
                        toReplace.push_back(key);
                        toInsert.push_back({key, fresh});
                    }
                    else
                    {
                        // the key was shown, so the new row takes its place even in an update
                        messagesArea_->removeWidget(shown);
                        wireItem(fresh);
                        toInsert.push_back({key, fresh});
                    }
                }
                else if (freshComplex)
                {
                    if (freshComplex->isOutgoing())
                        freshComplex->setDeliveredToServer(history_page_flow_detail::sentByKey(key));
                    wireItem(fresh);
                    toReplace.push_back(key);
                    toInsert.push_back({key, fresh});
                }
                else
                {
                    dropped.push_back(fresh);
                }
            }
            for (auto w : dropped)
                delete w;

            _insertion.widgets = std::move(toInsert);
            inserted = !_insertion.widgets.empty();
            messagesArea_->removeWidgets(toReplace);
            if (insertionObserver_)
                insertionObserver_(_insertion);
            messagesArea_->insertWidgets(_insertion);
            // what the area did not take has no owner any more
            for (auto& entry : _insertion.widgets)
            {
                delete entry.widget;
                entry.widget = nullptr;
            }
        }
        if (inserted)
        {
            Q_EMIT Utils::InterConnector::instance().historyInsertedMessages(getContactKey());
            updateChatPlaceholder();
        }
        if (open_)
            messagesArea_->updateItemsVisibility();
    }

    void HistoryControlPage::unload(FromInserting _fromInserting, UnloadDirection _direction)
    {
        const bool top = _direction == UnloadDirection::Top;
        auto keys = top ? messagesArea_->itemsFarAbove() : messagesArea_->itemsFarBelow();
        const auto firstOther = std::stable_partition(keys.begin(), keys.end(),
                                                      [](const Logic::MessageKey& _key)
                                                      { return _key.getControlType() == history_page_flow_detail::messageControlType; });
        const auto messages = int(firstOther - keys.begin());
        if (messages <= 1)
            return;

        // the last one is the message nearest to what stays
        if (top)
            std::sort(keys.begin(), firstOther);
        else
            std::sort(keys.begin(), firstOther, [](const auto& _a, const auto& _b) { return _b < _a; });
        const auto bound = keys[messages - 1];
        const auto check = _fromInserting == FromInserting::Yes ? hist::History::CheckViewLock::No : hist::History::CheckViewLock::Yes;
        if (top)
            history_->setTopBound(bound, check);
        else
            history_->setBottomBound(bound, check);

        qCDebug(history_page_flow_detail::historyPageLog) << (top ? "unloadTop:" : "unloadBottom:");
        for (int i = 0; i < messages; ++i)
            qCDebug(history_page_flow_detail::historyPageLog).noquote()
                << QStringLiteral("id=%1 internal=%2").arg(keys[i].getId()).arg(keys[i].getInternalId());

        QVector<Logic::MessageKey> doomed;
        doomed.reserve(keys.size());
        for (int i = 0; i < keys.size(); ++i)
        {
            if (i == messages - 1 || keys[i].isControlType3())
                continue;
            doomed.push_back(keys[i]);
        }
        messagesArea_->prepareRemoval(doomed);
        messagesArea_->removeWidgets(doomed);
        // the oldest row left gets its date plate back
        WidgetsInsertion dates;
        messagesArea_->insertWidgets(dates);
    }

    std::optional<HistoryControlPage::TopRow> HistoryControlPage::topVisibleRow() const
    {
        const auto layout = messagesArea_->messagesLayout();
        const int viewTop = layout->getViewportAbsY();
        std::optional<TopRow> best;
        layout->enumerateWidgets(
            [&](QWidget* _w, bool)
            {
                auto item = qobject_cast<HistoryControlPageItem*>(_w);
                if (!item || item->getId() <= 0)
                    return true;
                const auto rect = layout->absoluteGeometry(_w);
                if (rect.bottom() < viewTop || rect.top() >= viewTop + layout->getViewportHeight())
                    return true;
                if (!best || rect.top() - viewTop < best->y)
                    best = TopRow{item->getId(), rect.top() - viewTop};
                return true;
            },
            false);
        return best;
    }

    int HistoryControlPage::rowCount() const
    {
        return messagesArea_->messagesLayout()->getItemsCount();
    }

    void HistoryControlPage::answerAutomationTop()
    {
        Utils::AutomationQuery::setHistoryTopProvider(this,
                                                      [this]() -> std::optional<Utils::AutomationQuery::HistoryTop>
                                                      {
                                                          const auto top = topVisibleRow();
                                                          if (!top)
                                                              return std::nullopt;
                                                          return Utils::AutomationQuery::HistoryTop{top->id, top->y};
                                                      });
    }
} // namespace Ui
