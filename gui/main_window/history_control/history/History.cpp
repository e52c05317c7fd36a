#include "gui/main_window/history_control/history/History.h"

#include <algorithm>

#include <QLoggingCategory>

#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/contact_list/UnknownsModel.h"
#include "gui/main_window/history_control/ChatEventInfo.h"
#include "gui/main_window/history_control/VoipEventInfo.h"
#include "gui/statistics/GuiMetrics.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/gui_coll_helper.h"

namespace hist
{
    Q_LOGGING_CATEGORY(lcHistory, "history")
    Q_LOGGING_CATEGORY(lcHistoryVerbose, "historyVerbose")
    Q_LOGGING_CATEGORY(lcScheduled, "scheduled", QtWarningMsg)

    namespace history_detail
    {
        constexpr int batchSize = 30;

        bool isDlgStateOption(Ui::MessagesBuddiesOpt _option)
        {
            return _option == Ui::MessagesBuddiesOpt::DlgState || _option == Ui::MessagesBuddiesOpt::Intro ||
                   _option == Ui::MessagesBuddiesOpt::Init || _option == Ui::MessagesBuddiesOpt::MessageStatus;
        }

        bool isChatEventOption(Ui::MessagesBuddiesOpt _option)
        {
            return isDlgStateOption(_option) || _option == Ui::MessagesBuddiesOpt::RequestedByIds;
        }

        bool isEditedRecord(const Data::MessageBuddy& _msg)
        {
            return !_msg.getUpdatePatchVersion().empty() || _msg.offlineVersion > 0;
        }

        // Shorter is lower; at equal length the first differing character decides.
        bool isLowerPatchVersion(const std::string& _a, const std::string& _b)
        {
            if (_a.size() != _b.size())
                return _a.size() < _b.size();
            return _a < _b;
        }

        bool hasOptionalTextGained(const Data::MessageBuddy& _stored, const Data::MessageBuddy& _record)
        {
            const bool contact = _record.sharedContact && !_record.sharedContact->sn.isEmpty() &&
                                 !(_stored.sharedContact && !_stored.sharedContact->sn.isEmpty());
            const bool poll = _record.poll && !_record.poll->id.isEmpty() && !(_stored.poll && !_stored.poll->id.isEmpty());
            const bool task = _record.task && !_record.task->id.isEmpty() && !(_stored.task && !_stored.task->id.isEmpty());
            return contact || poll || task;
        }

        // Whether _key lies between both pending bounds, both included.
        bool withinPendingBounds(const Logic::MessageKey& _key, const Logic::MessageKey& _top, const Logic::MessageKey& _bottom)
        {
            return !(_key < _top) && !(_bottom < _key);
        }

        void sortByKey(Data::MessageBuddies& _list)
        {
            std::stable_sort(_list.begin(), _list.end(), [](const auto& _a, const auto& _b) { return _a->toKey() < _b->toKey(); });
        }

        QByteArray chatIdForLog(const QString& _contact)
        {
            return _contact.toLocal8Bit();
        }
    } // namespace history_detail

    using namespace history_detail;

    scroll_mode_type evaluateScrollMode(int64_t _messageId, int64_t _lastReadId, bool _a, bool _b)
    {
        if (_a || !_b)
        {
            if (_messageId != -1)
                return scroll_mode_type::toMessage;
            if (_lastReadId != -1)
                return scroll_mode_type::unread;
        }
        return scroll_mode_type::none;
    }

    Data::DlgState getDlgState(const QString& _contact)
    {
        auto state = Logic::GetRecentsModel()->getDlgState(_contact);
        if (state.aimId != _contact)
            return Data::DlgState();
        return state;
    }

    bool isVisibleMessage(const Data::MessageBuddySptr& _msg)
    {
        if (!_msg || _msg->isDeleted())
            return false;
        const auto& voip = _msg->getVoipEvent();
        return !voip || voip->isVisible();
    }

    History::History(const Utils::ContactKey& _key, QObject* _parent)
        : QObject(_parent), contact_(_key.aimId_), scheduled_(_key.isScheduled_)
    {
        static const bool registered = []
        {
            qRegisterMetaType<hist::scroll_mode_type>("hist::scroll_mode_type");
            qRegisterMetaType<hist::FetchDirection>("hist::FetchDirection");
            return true;
        }();
        (void)registered;
        const bool isThread = Logic::GetContactListModel() && Logic::GetContactListModel()->isThread(contact_);
        qCDebug(lcHistory, "%s ctor, thread %s", chatIdForLog(contact_).constData(), isThread ? "yes" : "no");
        connectToDispatcher();
    }

    History::~History()
    {
        qCDebug(lcHistory) << contact_ << "dtor";
    }

    void History::connectToDispatcher()
    {
        auto dispatcher = Ui::getDispatcher();
        if (!dispatcher)
            return;
        if (scheduled_)
        {
            connect(dispatcher, &Ui::core_dispatcher::scheduledMessagesBuddies, this, &History::scheduledMessagesBuddies,
                    Qt::QueuedConnection);
            return;
        }
        connect(dispatcher, &Ui::core_dispatcher::messageBuddies, this, &History::messageBuddies, Qt::QueuedConnection);
        connect(dispatcher, &Ui::core_dispatcher::messageIdsFromServer, this, &History::messageIdsFromServer);
        connect(dispatcher, &Ui::core_dispatcher::messageIdsUpdated, this, &History::messageIdsUpdated);
        connect(dispatcher, &Ui::core_dispatcher::messagesDeleted, this, &History::messagesDeleted);
        connect(dispatcher, &Ui::core_dispatcher::messagesDeletedUpTo, this, &History::messagesDeletedUpTo);
        connect(dispatcher, &Ui::core_dispatcher::messagesModified, this, &History::messagesModified, Qt::QueuedConnection);
        connect(dispatcher, &Ui::core_dispatcher::messagesClear, this, &History::messagesClear);
        connect(dispatcher, &Ui::core_dispatcher::messagesEmpty, this, &History::messagesEmpty);
        connect(dispatcher, &Ui::core_dispatcher::messageContextError, this, &History::messageContextError);
        connect(dispatcher, &Ui::core_dispatcher::messageLoadAfterSearchError, this, &History::messageLoadAfterSearchError);
        connect(dispatcher, &Ui::core_dispatcher::removePending, this, &History::removePending);
        connect(&Utils::InterConnector::instance(), &Utils::InterConnector::logHistory, this,
                [this](const QString& _contact)
                {
                    if (_contact == contact_)
                        dumpModel(QStringLiteral("dump"), true);
                });
    }

    // ---- requests

    std::optional<int64_t> History::requestMessages(RequestParams _params)
    {
        if (!Ui::getDispatcher())
            return std::nullopt;
        auto it =
            std::find_if(messageRequests_.begin(), messageRequests_.end(),
                         [&_params](const MessageRequest& _r) { return _r.from == _params.from && _r.direction == _params.direction; });
        int countEarly = 0;
        int countLater = 0;
        switch (_params.direction)
        {
        case 0:
            if (it != messageRequests_.end() && _params.isFirstRequest != 1)
                return it->seq;
            countLater = batchSize;
            break;
        case 1:
            if (it != messageRequests_.end() && _params.isFirstRequest != 1)
                return it->seq;
            countEarly = batchSize;
            break;
        case 2:
            countEarly = batchSize;
            countLater = batchSize;
            if (it != messageRequests_.end())
            {
                qCDebug(lcHistory) << contact_ << "erase req " << it->seq;
                messageRequests_.erase(it);
            }
            break;
        default:
            break;
        }

        Ui::GetMessagesParams params;
        params.countEarly = countEarly;
        params.countLater = countLater;
        params.from = _params.from;
        params.needPrefetch = true;
        params.isFirstRequest = _params.isFirstRequest == 1;
        params.afterSearch = _params.afterSearch == 1;
        const auto seq = Ui::getDispatcher()->getMessages(contact_, params);
        messageRequests_.push_back({seq, _params.from, _params.direction, false});
        return seq;
    }

    int64_t History::requestMessageContext(int64_t _id)
    {
        messageRequests_.erase(std::remove_if(messageRequests_.begin(), messageRequests_.end(),
                                              [_id](const MessageRequest& _r)
                                              { return _r.from == _id && _r.direction == 2 && _r.isContext; }),
                               messageRequests_.end());
        auto dispatcher = Ui::getDispatcher();
        Ui::gui_coll_helper c(dispatcher->createCollection(), true);
        c.set_value_as_qstring("contact", contact_);
        c.set_value_as_int64("msgid", _id);
        const auto seq = dispatcher->postMessageToCore("messages/context/get", c.get());
        messageRequests_.push_back({seq, _id, 2, true});
        return seq;
    }

    int64_t History::requestMessagesByIds(bool _fromServer, const std::vector<int64_t>& _ids)
    {
        auto dispatcher = Ui::getDispatcher();
        Ui::gui_coll_helper c(dispatcher->createCollection(), true);
        c.set_value_as_qstring("contact", contact_);
        Ui::ifptr<core::iarray> array(c.get()->create_array());
        array->reserve(int32_t(_ids.size()));
        for (auto id : _ids)
        {
            Ui::ifptr<core::ivalue> value(c.get()->create_value());
            value->set_as_int64(id);
            array->push_back(value.get());
        }
        c.set_value_as_array("ids", array.get());
        if (!_fromServer)
            c.set_value_as_bool("updated", true);
        return dispatcher->postMessageToCore("archive/buddies/get", c.get());
    }

    History::RequestParams History::scrollRequestParams(int64_t _from, int _direction)
    {
        RequestParams p;
        p.from = _from;
        p.direction = _direction;
        const bool afterSearch = serverResultsOnly_ == ServerResultsOnly::Yes && (_direction != 1 || initId_ > 0);
        if (afterSearch)
        {
            p.isFirstRequest = 0;
            p.afterSearch = 1;
        }
        else
        {
            p.isFirstRequest = firstRequestFlag_;
            firstRequestFlag_ = 0;
            p.afterSearch = 0;
        }
        return p;
    }

    void History::eraseRequest(int64_t _seq)
    {
        auto it =
            std::find_if(messageRequests_.begin(), messageRequests_.end(), [_seq](const MessageRequest& _r) { return _r.seq == _seq; });
        if (it != messageRequests_.end())
        {
            messageRequests_.erase(it);
            return;
        }
        auto ids = std::find_if(idsRequests_.begin(), idsRequests_.end(), [_seq](const IdsRequest& _r) { return _r.seq == _seq; });
        if (ids != idsRequests_.end())
            idsRequests_.erase(ids);
    }

    void History::clearRequests()
    {
        messageRequests_.clear();
        idsRequests_.clear();
    }

    const History::MessageRequest* History::findMessageRequest(int64_t _seq) const
    {
        auto it =
            std::find_if(messageRequests_.begin(), messageRequests_.end(), [_seq](const MessageRequest& _r) { return _r.seq == _seq; });
        return it == messageRequests_.end() ? nullptr : &*it;
    }

    // ---- inits

    void History::initFor(int64_t _id, scroll_mode_type _mode)
    {
        initForImpl(_id, _mode, _mode == scroll_mode_type::toMessage ? ServerResultsOnly::Yes : ServerResultsOnly::No);
    }

    void History::initForLast()
    {
        initForImpl(-1, scroll_mode_type::none, ServerResultsOnly::No);
    }

    bool History::hasChainGap() const
    {
        std::vector<int64_t> ids;
        for (auto it = messages_.rbegin(); it != messages_.rend() && ids.size() < size_t(batchSize); ++it)
        {
            if (isVisibleMessage(it->second))
                ids.push_back(it->first);
        }
        std::reverse(ids.begin(), ids.end());
        if (ids.size() < 2)
            return false;
        for (size_t i = 0; i + 1 < ids.size(); ++i)
        {
            const auto older = messages_.find(ids[i]);
            const auto newer = messages_.find(ids[i + 1]);
            if (older == messages_.end() || newer == messages_.end())
                return true;
            // everything between the two must be invisible
            for (auto it = std::prev(newer); it != older; --it)
            {
                if (isVisibleMessage(it->second))
                    return true;
            }
            const auto after = std::next(older);
            if (after == messages_.end() || after->second->prev != older->first)
                return true;
        }
        return false;
    }

    bool History::hasAllMessagesForInit() const
    {
        if (lastMessageId_ <= 0)
            return messages_.empty() && !pendings_.empty();
        return messages_.count(lastMessageId_) != 0 && !hasChainGap();
    }

    void History::initForImpl(int64_t _id, scroll_mode_type _mode, ServerResultsOnly _serverResultsOnly)
    {
        // without a core there is nobody to ask, and nothing would ever answer
        if (scheduled_ || !Ui::getDispatcher())
            return;
        LockGuard lock(viewLock_);
        QString prefix = QStringLiteral("open thread for %1").arg(contact_);
        const auto prevId = initId_;
        const auto prevMode = initMode_;
        const auto prevServerOnly = serverResultsOnly_;
        if (_id != prevId || _mode != prevMode)
            contextRetries_ = 0;
        initId_ = _id;
        initMode_ = _mode;
        serverResultsOnly_ = _serverResultsOnly;

        if (_mode == scroll_mode_type::none && _id == -1 && hasAllMessagesForInit())
        {
            prefix += QStringLiteral(" problem: hasAllMessagesForInit");
            initRequest_.reset();
            const bool hasViewBound = view_.top || view_.bottom;
            const bool shownHasLast =
                hasViewBound && view_.top && view_.bottom && *view_.top <= lastMessageId_ && lastMessageId_ <= *view_.bottom;
            const bool shownHasLastPending = messages_.empty() && !pendings_.empty() && view_.topPending && view_.bottomPending &&
                                             !(pendings_.back().key < *view_.topPending) && !(pendings_.back().key < *view_.bottomPending);
            if (shownHasLast || shownHasLastPending)
            {
                prefix += QStringLiteral(" problem: no need to request and Q_EMIT init");
            }
            else
            {
                clearRequests();
                Q_EMIT readyInit(initId_, initMode_);
            }
            qCWarning(lcHistory) << prefix;
            return;
        }

        const bool isContext = _id > 0 && _serverResultsOnly == ServerResultsOnly::Yes;
        if (!isContext && initRequest_ && _id == prevId && _mode == prevMode && _serverResultsOnly == prevServerOnly)
        {
            qCWarning(lcHistory, "%s problem: initfor message id: %lld already requested %lld", prefix.toLocal8Bit().constData(),
                      static_cast<long long>(_id), static_cast<long long>(*initRequest_));
            return;
        }

        clearRequests();
        resetView();
        messages_.clear();
        if (isContext)
        {
            initRequest_ = requestMessageContext(_id);
            qCWarning(lcHistory, "%s problem: isRequestContext == true, request: %lld, initfor requestMessageContext: %lld",
                      prefix.toLocal8Bit().constData(), static_cast<long long>(*initRequest_), static_cast<long long>(_id));
        }
        else
        {
            const int isFirst = firstRequestFlag_;
            firstRequestFlag_ = 0;
            RequestParams p;
            p.from = _id;
            p.direction = _id > 0 ? 2 : 1;
            p.isFirstRequest = isFirst;
            p.afterSearch = 0;
            initRequest_ = requestMessages(p);
            qCInfo(lcHistory, "%s good. request: %lld, init for message id: %lld first: %s", prefix.toLocal8Bit().constData(),
                   static_cast<long long>(initRequest_.value_or(-1)), static_cast<long long>(_id), isFirst == 1 ? "yes" : "no");
        }
    }

    // ---- batches for the page

    Data::MessageBuddies History::fetchBuddies(FetchDirection _direction)
    {
        Data::MessageBuddies result;
        if (scheduled_)
            return result;
        LockGuard lock(viewLock_);
        auto view = view_;
        int count = 0;
        const auto take = [&result, &count](const Data::MessageBuddySptr& _msg)
        {
            result.push_back(_msg);
            if (isVisibleMessage(_msg))
                ++count;
        };

        if (_direction == FetchDirection::toOlder)
        {
            if (!view.top && !pendings_.empty())
            {
                auto start = pendings_.end();
                if (view.topPending)
                {
                    start = std::find_if(pendings_.begin(), pendings_.end(),
                                         [&view](const Pending& _p) { return !(_p.key < *view.topPending); });
                }
                bool any = false;
                auto it = start;
                while (it != pendings_.begin() && count < batchSize)
                {
                    --it;
                    take(it->message);
                    any = true;
                }
                if (any)
                {
                    view.topPending = result.back()->toKey();
                    if (!view.bottomPending)
                        view.bottomPending = result.front()->toKey();
                }
                if (count >= batchSize)
                {
                    view_ = view;
                    return result;
                }
            }
            const auto firstOfStep2 = result.size();
            auto start = view.top ? messages_.lower_bound(*view.top) : messages_.end();
            const auto olderCount = int(std::distance(messages_.begin(), start));
            int taken = 0;
            auto it = start;
            while (it != messages_.begin() && count < batchSize)
            {
                --it;
                take(it->second);
                ++taken;
            }
            if (olderCount - taken < batchSize)
            {
                if (messages_.empty())
                    requestMessages(scrollRequestParams(-1, 1));
                else if (messages_.begin()->second->prev > 0)
                    requestMessages(scrollRequestParams(messages_.begin()->first, 1));
            }
            if (taken > 0)
            {
                view.top = result.back()->id;
                if (!view.bottom)
                    view.bottom = result[int(firstOfStep2)]->id;
            }
        }
        else
        {
            if (!view.bottom)
            {
                qCDebug(lcHistory) << contact_ << "no bottom view bound";
                return result;
            }
            auto it = messages_.upper_bound(*view.bottom);
            const auto newerCount = int(std::distance(it, messages_.end()));
            int taken = 0;
            for (; it != messages_.end() && count < batchSize; ++it)
            {
                take(it->second);
                ++taken;
            }
            if (taken > 0)
                view.bottom = result.back()->id;
            if (newerCount - taken < batchSize && !messages_.empty())
                requestMessages(scrollRequestParams(messages_.rbegin()->first, 0));
            if (count < batchSize)
            {
                auto p = pendings_.begin();
                if (view.bottomPending)
                    p = std::find_if(pendings_.begin(), pendings_.end(),
                                     [&view](const Pending& _p) { return *view.bottomPending < _p.key; });
                const auto firstPending = result.size();
                for (; p != pendings_.end() && count < batchSize; ++p)
                    take(p->message);
                if (result.size() > firstPending)
                {
                    view.bottomPending = result.back()->toKey();
                    if (!view.topPending)
                        view.topPending = result[int(firstPending)]->toKey();
                }
            }
        }
        view_ = view;
        qCDebug(lcHistory) << "bounds" << view_.top.value_or(0) << view_.bottom.value_or(0);
        return result;
    }

    Data::MessageBuddies History::getInitBuddies(std::optional<int64_t> _id)
    {
        LockGuard lock(viewLock_);
        Data::MessageBuddies result;
        ViewBounds view;
        int count = 0;
        const bool fromEnd = !_id || messages_.lower_bound(*_id) == messages_.end();
        if (fromEnd)
        {
            for (auto it = pendings_.rbegin(); it != pendings_.rend() && count < batchSize; ++it)
            {
                result.push_back(it->message);
                if (isVisibleMessage(it->message))
                    ++count;
            }
            if (!result.isEmpty())
            {
                view.topPending = result.back()->toKey();
                view.bottomPending = result.front()->toKey();
            }
            if (count < batchSize)
            {
                const auto first = result.size();
                bool anyVisible = false;
                for (auto it = messages_.rbegin(); it != messages_.rend() && count < batchSize; ++it)
                {
                    result.push_back(it->second);
                    if (isVisibleMessage(it->second))
                    {
                        ++count;
                        anyVisible = true;
                    }
                }
                if (anyVisible)
                {
                    view.bottom = result[int(first)]->id;
                    view.top = result.back()->id;
                }
            }
        }
        else
        {
            const auto start = messages_.lower_bound(*_id);
            for (auto it = start; it != messages_.begin() && count < batchSize;)
            {
                --it;
                result.push_back(it->second);
                if (isVisibleMessage(it->second))
                    ++count;
            }
            std::reverse(result.begin(), result.end());
            int newer = 0;
            for (auto it = start; it != messages_.end() && newer < batchSize; ++it)
            {
                result.push_back(it->second);
                if (isVisibleMessage(it->second))
                    ++newer;
            }
            if (!result.isEmpty())
            {
                view.top = result.front()->id;
                view.bottom = result.back()->id;
            }
            if (newer < batchSize)
            {
                const auto first = result.size();
                for (auto it = pendings_.begin(); it != pendings_.end() && newer < batchSize; ++it)
                {
                    result.push_back(it->message);
                    if (isVisibleMessage(it->message))
                        ++newer;
                }
                if (result.size() > first)
                {
                    view.topPending = result[int(first)]->toKey();
                    view.bottomPending = result.back()->toKey();
                }
            }
        }
        view_ = view;
        sortByKey(result);
        return result;
    }

    void History::setTopBound(const Logic::MessageKey& _key, CheckViewLock)
    {
        qCDebug(lcHistory) << contact_ << "setTopBound" << _key.getId() << _key.getInternalId();
        dumpModel(QStringLiteral("setTopBoundBefore"));
        if (_key.hasId())
        {
            if (view_.top)
                view_.top = _key.getId();
        }
        else if (view_.topPending)
        {
            view_.topPending = _key;
            view_.top.reset();
            view_.bottom.reset();
        }
        dumpModel(QStringLiteral("setTopBoundAfter"));
    }

    void History::setBottomBound(const Logic::MessageKey& _key, CheckViewLock)
    {
        qCDebug(lcHistory) << contact_ << "setBottomBound" << _key.getId() << _key.getInternalId();
        dumpModel(QStringLiteral("setBottomBoundBefore"));
        if (_key.hasId())
        {
            if (view_.bottom)
            {
                view_.bottom = _key.getId();
                view_.topPending.reset();
                view_.bottomPending.reset();
            }
        }
        else if (view_.bottomPending)
        {
            view_.bottomPending = _key;
        }
        dumpModel(QStringLiteral("setBottomBoundAfter"));
    }

    bool History::isViewUnlocked() const
    {
        return viewLock_ == 0 && !initRequest_;
    }

    bool History::canUnload(FetchDirection _fetched, CheckViewLock _check) const
    {
        if (_check == CheckViewLock::Yes && (viewLock_ > 0 || initRequest_))
            return false;
        const int opposite = _fetched == FetchDirection::toOlder ? 0 : 1;
        return std::none_of(messageRequests_.begin(), messageRequests_.end(),
                            [opposite](const MessageRequest& _r) { return _r.direction == opposite; });
    }

    bool History::hasRequest(FetchDirection _direction) const
    {
        const int d = static_cast<int>(_direction);
        return std::any_of(messageRequests_.begin(), messageRequests_.end(), [d](const MessageRequest& _r) { return _r.direction == d; });
    }

    std::optional<Logic::MessageKey> History::getMessageKey(int64_t _id) const
    {
        const auto it = messages_.find(_id);
        if (it == messages_.end())
            return std::nullopt;
        return it->second->toKey();
    }

    bool History::hasMessagesBetween(int64_t _from, int64_t _to) const
    {
        if (_from == _to)
            return false;
        const auto from = messages_.find(_from);
        const auto to = messages_.find(_to);
        if (_to < _from || from == messages_.end() || to == messages_.end())
            return true;
        for (auto it = std::prev(to); it != from; --it)
        {
            if (isVisibleMessage(it->second))
                return true;
        }
        const auto after = std::next(from);
        return !(after != messages_.end() && after->second->prev == _from);
    }

    std::vector<History::Pending>::iterator History::findPending(const Logic::MessageKey& _key)
    {
        return std::find_if(pendings_.begin(), pendings_.end(), [&_key](const Pending& _p) { return _p.key == _key; });
    }

    bool History::hasPending(const Logic::MessageKey& _key) const
    {
        return std::any_of(pendings_.begin(), pendings_.end(), [&_key](const Pending& _p) { return _p.key == _key; });
    }

    void History::dumpModel(const QString& _hint, bool _withIds) const
    {
        auto dispatcher = Ui::getDispatcher();
        if (!dispatcher)
            return;
        Ui::gui_coll_helper c(dispatcher->createCollection(), true);
        c.set_value_as_qstring("contact", contact_);
        if (!_hint.isEmpty())
            c.set_value_as_qstring("hint", _hint);
        if (_withIds)
        {
            Ui::ifptr<core::iarray> array(c.get()->create_array());
            array->reserve(int32_t(messages_.size()));
            for (const auto& [id, msg] : messages_)
            {
                Ui::ifptr<core::ivalue> value(c.get()->create_value());
                value->set_as_int64(id);
                array->push_back(value.get());
            }
            c.set_value_as_array("ids", array.get());
        }
        else if (!messages_.empty())
        {
            c.set_value_as_int64("first_id", messages_.begin()->first);
            c.set_value_as_int64("last_id", messages_.rbegin()->first);
        }
        if (view_.bottom)
            c.set_value_as_int64("view_bottom", *view_.bottom);
        if (view_.top)
            c.set_value_as_int64("view_top", *view_.top);
        if (view_.bottomPending)
            c.set_value_as_qstring("view_bottom_pending", view_.bottomPending->getInternalId());
        if (view_.topPending)
            c.set_value_as_qstring("view_top_pending", view_.topPending->getInternalId());
        dispatcher->postMessageToCore("archive/log/model", c.get());
    }
} // namespace hist

namespace hist
{
    // ---- merging the core's answers and events

    void History::messageBuddies(const Data::MessageBuddies& _buddies, const QString& _contact, Ui::MessagesBuddiesOpt _option,
                                 bool _havePending, qlonglong _seq, qlonglong _lastMsgId)
    {
        if (_contact != contact_)
            return;
        qCDebug(lcHistory, "aimId %s, messages count %d, seq %lld, option %s", chatIdForLog(contact_).constData(), int(_buddies.size()),
                static_cast<long long>(_seq), qUtf8Printable(Ui::messagesBuddiesOptText(_option)));
        LockGuard lock(viewLock_);
        struct EraseOnExit
        {
            History* self;
            int64_t seq;
            ~EraseOnExit() { self->eraseRequest(seq); }
        } eraseOnExit{this, _seq};

        const bool isInitAnswer = initRequest_ && *initRequest_ == _seq;
        const int64_t previousLastId = lastMessageId_;
        lastMessageId_ = std::max({lastMessageId_, int64_t(_lastMsgId), _buddies.isEmpty() ? int64_t(-1) : _buddies.back()->id});

        forwardChatEvents(_buddies, _option);

        if (needIgnoreMessages(_buddies, _option, _seq))
        {
            const auto newIds = collectNewMessageIds(_buddies, previousLastId);
            if (!newIds.isEmpty())
                Q_EMIT newMessagesReceived(newIds);
            qCDebug(lcHistory, "needIgnoreMessages aimID %s, seq %lld", chatIdForLog(contact_).constData(), static_cast<long long>(_seq));
            dumpModel(QStringLiteral("needIgnoreMessages"));
            return;
        }

        if (_option == Ui::MessagesBuddiesOpt::Updated)
        {
            processUpdated(_buddies);
            return;
        }
        if (_option == Ui::MessagesBuddiesOpt::RequestedByIds || _option == Ui::MessagesBuddiesOpt::Search)
        {
            processRequestedByIds(_buddies);
            return;
        }

        if (isInitAnswer)
        {
            messages_.clear();
            resetView();
        }

        Data::MessageBuddies serverPart = _buddies;
        Data::MessageBuddies pendingPart;
        if (_havePending || _option == Ui::MessagesBuddiesOpt::Pending)
        {
            const auto split = std::find_if(_buddies.begin(), _buddies.end(), [](const auto& _m) { return _m->isPending(); });
            serverPart = Data::MessageBuddies(_buddies.begin(), split);
            pendingPart = Data::MessageBuddies(split, _buddies.end());
        }

        const auto pendingsResult = insertPendings(pendingPart);
        const auto buddiesResult = insertBuddies(serverPart, _option);

        if (!isInitAnswer)
        {
            processInserted(pendingsResult, buddiesResult, _option, _seq, previousLastId);
        }
        else
        {
            const auto [id, mode] = readyPosition();
            Q_EMIT readyInit(id, mode);
            initRequest_.reset();
            contextRetries_ = 0;
            statistic::getGuiMetrics().eventChatLoaded(contact_);
        }
        Q_EMIT updateLastSeen(getDlgState(contact_));
    }

    std::pair<int64_t, scroll_mode_type> History::readyPosition() const
    {
        const std::pair<int64_t, scroll_mode_type> byDefault{initId_, initMode_};
        if (initId_ <= 0 || initMode_ == scroll_mode_type::unread)
            return byDefault;

        const auto searchFrom = [this, &byDefault](std::map<int64_t, Data::MessageBuddySptr>::const_iterator _from)
        {
            for (auto it = std::next(_from); it != messages_.end(); ++it)
            {
                if (isVisibleMessage(it->second))
                    return std::make_pair(it->first, scroll_mode_type::toNearest);
            }
            for (auto it = _from; it != messages_.begin();)
            {
                --it;
                if (isVisibleMessage(it->second))
                    return std::make_pair(it->first, scroll_mode_type::toNearest);
            }
            return byDefault;
        };

        std::pair<int64_t, scroll_mode_type> result = byDefault;
        const auto stored = messages_.find(initId_);
        if (stored != messages_.end())
        {
            if (isVisibleMessage(stored->second))
                return byDefault;
            result = searchFrom(stored);
        }
        else
        {
            const auto greater = messages_.upper_bound(initId_);
            if (greater != messages_.end())
                result =
                    isVisibleMessage(greater->second) ? std::make_pair(greater->first, scroll_mode_type::toNearest) : searchFrom(greater);
            else if (!messages_.empty())
                result = searchFrom(std::prev(messages_.end()));
        }
        if (result != byDefault)
            qCDebug(lcHistory) << "ready fixed" << result.first;
        return result;
    }

    bool History::needIgnoreMessages(const Data::MessageBuddies& _buddies, Ui::MessagesBuddiesOpt _option, qlonglong _seq) const
    {
        if (initRequest_ && *initRequest_ != _seq)
        {
            if (_option == Ui::MessagesBuddiesOpt::Pending)
                return false;
            if (!scheduled_)
            {
                qCDebug(lcHistory) << contact_ << "needIgnoreMessages: seq" << _seq << "is not equal waiting seq" << *initRequest_;
                traceMessageBuddies(_buddies, _option);
                return true;
            }
        }
        if (_option == Ui::MessagesBuddiesOpt::Init && _seq > 0 && !_buddies.isEmpty())
        {
            const int64_t newest = messages_.empty() ? -1 : messages_.rbegin()->first;
            if (_buddies.front()->prev >= newest)
                return false;
        }
        if (_option == Ui::MessagesBuddiesOpt::Pending || scheduled_ || _seq < 1)
            return false;
        if (findMessageRequest(_seq))
            return false;
        if (std::any_of(idsRequests_.begin(), idsRequests_.end(), [_seq](const IdsRequest& _r) { return _r.seq == _seq; }))
            return false;
        qCDebug(lcHistory) << contact_ << "needIgnoreMessages: needSkipSeq, seq was removed" << _seq;
        traceMessageBuddies(_buddies, _option);
        return true;
    }

    History::PendingsInsertResult History::insertPendings(const Data::MessageBuddies& _records)
    {
        PendingsInsertResult result;
        for (const auto& record : _records)
        {
            const auto key = record->toKey();
            auto it = findPending(key);
            if (it == pendings_.end())
            {
                const auto& internalId = record->internalId;
                const bool delivered =
                    !internalId.isEmpty() && std::any_of(messages_.begin(), messages_.end(),
                                                         [&internalId](const auto& _m) { return _m.second->internalId == internalId; });
                if (delivered)
                    continue;
                pendings_.push_back({key, record});
                result.inserted.push_back(record);
            }
            else if (isEditedRecord(*record))
            {
                const auto old = it->message;
                it->key = key;
                it->message = record;
                if (!record->getFileSharing() && old->getFileSharing())
                {
                    record->setFileSharing(old->getFileSharing());
                    record->setType(old->getType());
                }
                result.updated.push_back(record);
            }
        }
        if (!result.inserted.isEmpty())
            std::stable_sort(pendings_.begin(), pendings_.end(), [](const Pending& _a, const Pending& _b) { return _a.key < _b.key; });
        return result;
    }

    History::BuddiesInsertResult History::insertBuddies(const Data::MessageBuddies& _records, Ui::MessagesBuddiesOpt _option)
    {
        BuddiesInsertResult result;
        for (const auto& record : _records)
        {
            bool resolving = false;
            if (record->isOutgoing())
            {
                const auto it = findPending(record->toKey());
                if (it != pendings_.end())
                {
                    pendings_.erase(it);
                    result.resolved.push_back(record);
                    resolving = true;
                }
            }
            const auto stored = messages_.find(record->id);
            if (stored == messages_.end())
            {
                // no gap below a new message: a later fetch toward newer messages loads what is missing
                if (isDlgStateOption(_option) && record->prev != -1 && messages_.count(record->prev) == 0)
                    continue;
                messages_.emplace(record->id, record);
                if (!resolving || scheduled_)
                    result.inserted.push_back(record);
            }
            else
            {
                const auto& old = *stored->second;
                const bool replace = isLowerPatchVersion(old.getUpdatePatchVersion(), record->getUpdatePatchVersion()) ||
                                     old.prev != record->prev || hasOptionalTextGained(old, *record) ||
                                     (scheduled_ && (record->isEdited() || record->isFailed()));
                if (replace)
                {
                    stored->second = record;
                    if (!resolving)
                        result.updated.push_back(record);
                }
            }
        }
        return result;
    }

    void History::processInserted(const PendingsInsertResult& _pendingsResult, const BuddiesInsertResult& _buddiesResult,
                                  Ui::MessagesBuddiesOpt _option, qlonglong _seq, int64_t _previousLastId)
    {
        const bool anything = !_pendingsResult.inserted.isEmpty() || !_pendingsResult.updated.isEmpty() ||
                              !_buddiesResult.inserted.isEmpty() || !_buddiesResult.updated.isEmpty() || !_buddiesResult.resolved.isEmpty();
        if (anything)
            dumpModel(QStringLiteral("proccesInsertedBefore"));

        if (!_buddiesResult.updated.isEmpty())
            Q_EMIT updatedBuddies(_buddiesResult.updated);

        const auto insideShown = [this](int64_t _id) { return view_.bottom && _id < *view_.bottom && (!view_.top || _id > *view_.top); };
        bool fullPath = isDlgStateOption(_option) || _option == Ui::MessagesBuddiesOpt::Pending || scheduled_;
        if (!fullPath && _option == Ui::MessagesBuddiesOpt::Requested)
            fullPath = std::any_of(_buddiesResult.inserted.begin(), _buddiesResult.inserted.end(),
                                   [&insideShown](const auto& _m) { return insideShown(_m->id); });

        if (!fullPath)
        {
            if (!_buddiesResult.inserted.isEmpty())
            {
                if (const auto request = findMessageRequest(_seq))
                {
                    if (request->direction == 0)
                        Q_EMIT canFetch(FetchDirection::toNew);
                    else if (request->direction == 1)
                        Q_EMIT canFetch(FetchDirection::toOlder);
                }
            }
            if (anything)
                dumpModel(QStringLiteral("proccesInsertedAfter"));
            return;
        }

        const auto widen = [this](int64_t _id)
        {
            view_.top = view_.top ? std::min(*view_.top, _id) : _id;
            view_.bottom = view_.bottom ? std::max(*view_.bottom, _id) : _id;
        };

        if (!_buddiesResult.resolved.isEmpty())
        {
            Data::MessageBuddies inView;
            if (view_.topPending && view_.bottomPending)
            {
                for (const auto& record : _buddiesResult.resolved)
                {
                    if (!view_.topPending || !view_.bottomPending)
                        break;
                    const auto key = record->toKey().toPendingKey();
                    if (!withinPendingBounds(key, *view_.topPending, *view_.bottomPending))
                        continue;
                    if (pendings_.empty() || (*view_.topPending == key && *view_.bottomPending == key))
                    {
                        view_.topPending.reset();
                        view_.bottomPending.reset();
                    }
                    else if (*view_.topPending == key)
                    {
                        const auto next =
                            std::find_if(pendings_.begin(), pendings_.end(), [&key](const Pending& _p) { return !(_p.key < key); });
                        if (next != pendings_.end())
                            view_.topPending = next->key;
                        else
                            view_.topPending.reset(), view_.bottomPending.reset();
                    }
                    else if (*view_.bottomPending == key)
                    {
                        const auto below =
                            std::find_if(pendings_.rbegin(), pendings_.rend(), [&key](const Pending& _p) { return _p.key < key; });
                        if (below != pendings_.rend())
                            view_.bottomPending = below->key;
                    }
                    inView.push_back(record);
                    widen(record->id);
                }
            }
            Q_EMIT pendingResolves(inView, _buddiesResult.resolved);
        }

        if (!_pendingsResult.updated.isEmpty())
            Q_EMIT updatedBuddies(_pendingsResult.updated);

        Data::MessageBuddies list;
        const auto& inserted = _buddiesResult.inserted;
        if (!inserted.isEmpty())
        {
            const auto addToList = [&list, &widen](const Data::MessageBuddySptr& _m)
            {
                list.push_back(_m);
                widen(list.front()->id);
                widen(list.back()->id);
            };
            const bool noBound = !view_.top && !view_.bottom;
            const auto topMsg = view_.top ? messages_.find(*view_.top) : messages_.end();
            const bool joinsAll = noBound || (view_.bottom && inserted.front()->prev == *view_.bottom) ||
                                  (topMsg != messages_.end() && topMsg->second->prev == inserted.back()->id);
            if (joinsAll)
            {
                for (const auto& m : inserted)
                    addToList(m);
            }
            else
            {
                for (const auto& m : inserted)
                {
                    const bool inRange =
                        view_.top && m->id >= *view_.top && view_.bottom && (m->id <= *view_.bottom || m->prev <= *view_.bottom);
                    const bool follows = view_.bottom && m->prev == *view_.bottom;
                    if (inRange || follows || scheduled_)
                        addToList(m);
                }
            }
            if (list.isEmpty())
            {
                qCDebug(lcHistory) << contact_ << "skip dlg state";
                dumpModel(QStringLiteral("skip dlg state"));
            }
            else
            {
                qCDebug(lcHistory) << contact_ << "insert dlg state";
            }
        }

        if (!_pendingsResult.inserted.isEmpty())
        {
            for (const auto& m : _pendingsResult.inserted)
                list.push_back(m);
            const auto first = _pendingsResult.inserted.front()->toKey();
            const auto last = _pendingsResult.inserted.back()->toKey();
            view_.topPending = view_.topPending && *view_.topPending < first ? *view_.topPending : first;
            view_.bottomPending = view_.bottomPending && last < *view_.bottomPending ? *view_.bottomPending : last;
        }

        if (!list.isEmpty())
        {
            sortByKey(list);
            const auto newIds = collectNewMessageIds(list, _previousLastId);
            if (!newIds.isEmpty())
                Q_EMIT newMessagesReceived(newIds);
            Q_EMIT dlgStateBuddies(list);
        }
        if (anything)
            dumpModel(QStringLiteral("proccesInsertedAfter"));
    }

    QVector<qint64> History::collectNewMessageIds(const Data::MessageBuddies& _records, int64_t _lastId) const
    {
        QVector<qint64> ids;
        for (const auto& m : _records)
        {
            if (!m->isOutgoing() && m->id > _lastId && isVisibleMessage(m))
                ids.push_back(m->id);
        }
        return ids;
    }

    void History::forwardChatEvents(const Data::MessageBuddies& _records, Ui::MessagesBuddiesOpt _option)
    {
        if (!isChatEventOption(_option))
            return;
        QVector<::HistoryControl::ChatEventInfoSptr> events;
        for (const auto& m : _records)
        {
            if (m->isChatEvent() && m->getChatEvent())
                events.push_back(m->getChatEvent());
        }
        if (!events.isEmpty())
            Q_EMIT Utils::InterConnector::instance().chatEvents(contact_, events);
    }

    void History::processUpdated(const Data::MessageBuddies& _records)
    {
        Data::MessageBuddies updated;
        Data::MessageBuddies absent;
        for (const auto& record : _records)
        {
            const auto stored = messages_.find(record->id);
            if (stored == messages_.end())
            {
                absent.push_back(record);
                continue;
            }
            if (isLowerPatchVersion(record->getUpdatePatchVersion(), stored->second->getUpdatePatchVersion()))
                continue;
            stored->second = record;
            updated.push_back(record);
        }
        if (!updated.isEmpty())
            Q_EMIT updatedBuddies(updated);
        if (!absent.isEmpty())
            processRequestedByIds(absent);
    }

    void History::processRequestedByIds(const Data::MessageBuddies& _records)
    {
        if (messages_.empty())
            return;
        LockGuard lock(viewLock_);
        const auto first = messages_.begin()->first;
        const auto last = messages_.rbegin()->first;
        const bool hasBound = view_.top || view_.bottom;
        Data::MessageBuddies inserted;
        for (const auto& record : _records)
        {
            if (record->id < first || record->id > last)
            {
                qCDebug(lcHistory) << contact_ << "hist::History::processRequestedByIds(#1621)"
                                   << "skip message" << record->id;
                continue;
            }
            messages_[record->id] = record;
            if (hasBound && view_.top && view_.bottom && *view_.top <= record->id && record->id <= *view_.bottom)
                inserted.push_back(record);
        }
        if (!inserted.isEmpty())
            Q_EMIT insertedBuddies(inserted);
    }

    void History::messageIdsFromServer(const QVector<qint64>& _ids, const QString& _contact, qlonglong)
    {
        if (_contact != contact_ || _ids.isEmpty())
            return;
        qCDebug(lcHistory) << contact_ << "messageIdsFromServer" << _ids;
        dumpModel(QStringLiteral("messageIdsFromServer"));
        if (initId_ > 0 && _ids.contains(initId_))
        {
            initForImpl(initId_, initMode_, initMode_ == scroll_mode_type::toMessage ? ServerResultsOnly::Yes : ServerResultsOnly::No);
            return;
        }
        LockGuard lock(viewLock_);
        if (messages_.empty())
        {
            Q_EMIT canFetch(FetchDirection::toOlder);
            return;
        }
        const auto first = messages_.begin()->first;
        const auto last = messages_.rbegin()->first;
        qCDebug(lcHistory) << contact_ << "bounds " << first << last;
        std::vector<int64_t> inside;
        for (auto id : _ids)
        {
            if (id > first && id < last)
                inside.push_back(id);
        }
        if (!inside.empty())
        {
            const auto seq = requestMessagesByIds(true, inside);
            qCDebug(lcHistory) << contact_ << seq << "request by ids" << QVector<qint64>(inside.begin(), inside.end());
            idsRequests_.push_back({seq, inside});
        }
        if (std::any_of(_ids.begin(), _ids.end(), [first](qint64 _id) { return _id < first; }))
            Q_EMIT canFetch(FetchDirection::toOlder);
        else if (std::any_of(_ids.begin(), _ids.end(), [last](qint64 _id) { return _id > last; }))
            Q_EMIT canFetch(FetchDirection::toNew);
    }

    void History::messageIdsUpdated(const QVector<qint64>& _ids, const QString& _contact, qlonglong)
    {
        if (_contact != contact_ || _ids.isEmpty() || messages_.empty())
            return;
        const auto first = messages_.begin()->first;
        const auto last = messages_.rbegin()->first;
        std::vector<int64_t> inside;
        for (auto id : _ids)
        {
            if (id >= first && id <= last)
                inside.push_back(id);
        }
        if (inside.empty())
            return;
        const auto seq = requestMessagesByIds(false, inside);
        qCDebug(lcHistory) << contact_ << seq << "messageIdsUpdated req" << QVector<qint64>(inside.begin(), inside.end());
        idsRequests_.push_back({seq, inside});
    }

    void History::scheduledMessagesBuddies(const QString& _aimId, const Data::MessageBuddies& _bodies, bool _havePending)
    {
        if (_aimId != contact_ || !scheduled_)
            return;
        qCInfo(lcScheduled, "for contact=%s, buddies size=%d, havePending=%d, messages_.size=%zu, pendings_.size=%zu",
               chatIdForLog(contact_).constData(), int(_bodies.size()), int(_havePending), messages_.size(), pendings_.size());
        LockGuard lock(viewLock_);
        Data::MessageBuddies serverPart = _bodies;
        Data::MessageBuddies pendingPart;
        if (_havePending)
        {
            const auto split = std::find_if(_bodies.begin(), _bodies.end(), [](const auto& _m) { return _m->isPending(); });
            serverPart = Data::MessageBuddies(_bodies.begin(), split);
            pendingPart = Data::MessageBuddies(split, _bodies.end());
        }
        const auto pendingsResult = insertPendings(pendingPart);
        const auto buddiesResult = insertBuddies(serverPart, Ui::MessagesBuddiesOpt::Updated);
        processInserted(pendingsResult, buddiesResult, Ui::MessagesBuddiesOpt::Updated, 0, -1);

        std::vector<Logic::MessageKey> keys;
        keys.reserve(size_t(_bodies.size()));
        for (const auto& m : _bodies)
            keys.push_back(m->toKey());
        const auto inBatch = [&keys](const Logic::MessageKey& _key) { return std::find(keys.begin(), keys.end(), _key) != keys.end(); };
        Data::MessageBuddies toDelete;
        for (auto& p : pendings_)
        {
            if (!inBatch(p.key))
            {
                p.message->setDeleted(true);
                toDelete.push_back(p.message);
            }
        }
        for (auto& [id, m] : messages_)
        {
            if (!inBatch(m->toKey()))
            {
                m->setDeleted(true);
                toDelete.push_back(m);
            }
        }
        Q_EMIT deletedBuddies(toDelete);
        qCInfo(lcScheduled, "end, messages_.size=%zu, pendings_.size=%zu, toDelete=%d", messages_.size(), pendings_.size(),
               int(toDelete.size()));
    }

    void History::messagesDeleted(const QString& _contact, const Data::MessageBuddies& _deleted)
    {
        if (_contact != contact_ || _deleted.isEmpty() || (messages_.empty() && pendings_.empty()))
            return;
        LockGuard lock(viewLock_);
        Data::MessageBuddies list;
        for (const auto& record : _deleted)
        {
            Data::MessageBuddySptr found;
            if (record->isPending())
            {
                const auto it = findPending(record->toKey());
                if (it != pendings_.end())
                    found = it->message;
            }
            else if (const auto it = messages_.find(record->id); it != messages_.end())
            {
                found = it->second;
            }
            if (found)
            {
                found->setDeleted(true);
                list.push_back(record);
            }
        }
        dropDeletedPendings();
        if (!list.isEmpty())
            Q_EMIT deletedBuddies(list);
    }

    void History::messagesDeletedUpTo(const QString& _contact, int64_t _id)
    {
        if (_contact != contact_)
            return;
        LockGuard lock(viewLock_);
        Data::MessageBuddies list;
        if (view_.top || view_.bottom)
        {
            for (auto it = messages_.begin(); it != messages_.end() && it->first <= _id; ++it)
            {
                const bool notBelowTop = !view_.top || it->first >= *view_.top;
                if (notBelowTop && view_.bottom && it->first <= *view_.bottom)
                    list.push_back(it->second);
            }
        }
        messages_.erase(messages_.begin(), messages_.upper_bound(_id));
        if (messages_.empty())
        {
            view_.top.reset();
            view_.bottom.reset();
        }
        if (!list.isEmpty())
            Q_EMIT deletedBuddies(list);
    }

    void History::removePending(const QString& _aimId, const Logic::MessageKey& _key)
    {
        if (_aimId != contact_)
            return;
        const auto it = std::lower_bound(pendings_.begin(), pendings_.end(), _key,
                                         [](const Pending& _p, const Logic::MessageKey& _k) { return _p.key < _k; });
        if (it == pendings_.end() || !(it->key == _key))
            return;
        const auto message = it->message;
        message->setDeleted(true);
        dropDeletedPendings();
        Q_EMIT deletedBuddies({message});
    }

    void History::dropDeletedPendings()
    {
        const bool anyAlive = std::any_of(pendings_.begin(), pendings_.end(), [](const Pending& _p) { return !_p.message->isDeleted(); });
        if (!anyAlive)
        {
            pendings_.clear();
            view_.topPending.reset();
            view_.bottomPending.reset();
        }
    }

    void History::messagesModified(const QString& _contact, const Data::MessageBuddies& _modified)
    {
        if (_contact != contact_)
            return;
        Data::MessageBuddies list;
        for (const auto& record : _modified)
        {
            if (!record->hasText() && !record->isChatEvent())
                continue;
            Data::MessageBuddySptr* slot = nullptr;
            if (record->hasId())
            {
                if (const auto it = messages_.find(record->id); it != messages_.end())
                    slot = &it->second;
            }
            else if (record->isPending())
            {
                const auto it = findPending(record->toKey());
                if (it != pendings_.end())
                {
                    it->key = record->toKey();
                    slot = &it->message;
                }
            }
            if (!slot)
                continue;
            record->setTime((*slot)->getTime());
            record->setDate((*slot)->getDate());
            *slot = record;
            list.push_back(record);
        }
        if (!list.isEmpty())
            Q_EMIT updatedBuddies(list);
    }

    void History::messagesClear(const QString& _contact, qlonglong)
    {
        if (_contact != contact_)
            return;
        LockGuard lock(viewLock_);
        messages_.clear();
        pendings_.clear();
        resetView();
        clearRequests();
        Q_EMIT clearAll();
    }

    void History::messagesEmpty(const QString& _contact, qlonglong)
    {
        if (_contact != contact_)
            return;
        Q_EMIT emptyHistory();
    }

    void History::messageContextError(const QString& _contact, qlonglong _seq, qlonglong _id, Ui::MessagesNetworkError _error)
    {
        if (_contact != contact_)
            return;
        if (initRequest_ && *initRequest_ == _seq)
        {
            eraseRequest(_seq);
            // Ask for the context once more; a second failure of the same init goes to the archive.
            const bool askAgain = _error != Ui::MessagesNetworkError::Yes && contextRetries_ == 0;
            if (askAgain)
                ++contextRetries_;
            initForImpl(_id, scroll_mode_type::toMessage, askAgain ? ServerResultsOnly::Yes : ServerResultsOnly::No);
            return;
        }
        eraseRequest(_seq);
    }

    void History::messageLoadAfterSearchError(const QString& _contact, qlonglong _seq, qlonglong _from, qlonglong _countLater,
                                              qlonglong _countEarly, Ui::MessagesNetworkError _error)
    {
        if (_contact != contact_ || scheduled_)
            return;
        const auto request = findMessageRequest(_seq);
        if (_error == Ui::MessagesNetworkError::Yes && request)
        {
            const auto from = request->from;
            const auto direction = request->direction;
            Ui::GetMessagesParams params;
            params.countEarly = int32_t(_countEarly);
            params.countLater = int32_t(_countLater);
            params.from = _from;
            params.needPrefetch = true;
            params.isFirstRequest = firstRequestFlag_ == 1;
            params.afterSearch = false;
            firstRequestFlag_ = 0;
            serverResultsOnly_ = ServerResultsOnly::No;
            eraseRequest(_seq);
            const auto seq = Ui::getDispatcher()->getMessages(contact_, params);
            messageRequests_.push_back({seq, from, direction, false});
            return;
        }
        eraseRequest(_seq);
    }

    // ---- traces

    void History::traceMessageBuddies(const Data::MessageBuddies& _buddies, Ui::MessagesBuddiesOpt _option) const
    {
        if (!lcHistoryVerbose().isDebugEnabled())
            return;
        qCDebug(lcHistoryVerbose) << "---" << contact_ << "buddies size" << _buddies.size()
                                  << "option:" << Ui::messagesBuddiesOptText(_option);
        for (const auto& m : _buddies)
            traceMessageBuddiesImpl(m);
        qCDebug(lcHistoryVerbose) << "---";
    }

    // Ids, type and flags only: a message's text never goes to the log.
    void History::traceMessageBuddiesImpl(const Data::MessageBuddySptr& _msg) const
    {
        if (!_msg)
            return;
        const auto logText = QStringLiteral("internal %1 type %2 outgoing %3 edited %4")
                                 .arg(_msg->internalId)
                                 .arg(static_cast<int>(_msg->getType()))
                                 .arg(_msg->isOutgoing() ? 1 : 0)
                                 .arg(_msg->isEdited() ? 1 : 0);
        if (_msg->isDeleted())
            qCDebug(lcHistoryVerbose) << _msg->id << logText << "    prev is" << _msg->prev << "   deleted";
        else
            qCDebug(lcHistoryVerbose) << _msg->id << logText << "    prev is" << _msg->prev;
    }
} // namespace hist
