#include "gui/main_window/history_control/HistoryControlPageItem.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QWheelEvent>

#include "gui/cache/FriendlyContainer.h"
#include "gui/cache/ThreadSubContainer.h"
#include "gui/cache/avatars/AvatarStorage.h"
#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/FavoritesUtils.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/main_window/history_control/QuoteColorAnimation.h"
#include "gui/main_window/history_control/ServiceMessageItem.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/PersonTooltip.h"
#include "gui/utils/SelectionManager.h"
#include "gui/utils/features.h"

namespace Ui
{
    namespace history_item_detail
    {
        const Data::MessageParentTopic* messageTopic(const Data::MessageBuddy& _msg)
        {
            if (!_msg.parentTopic || !*_msg.parentTopic)
                return nullptr;
            const auto& topic = **_msg.parentTopic;
            if (topic.type() != Data::ParentTopic::Type::message)
                return nullptr;
            return static_cast<const Data::MessageParentTopic*>(&topic);
        }

        // The card of a person, as the person tooltip knows it.
        constexpr int personTooltipKind = 1;
    } // namespace history_item_detail

    HistoryControlPageItem::HistoryControlPageItem(QWidget* _parent)
        : QWidget(_parent), quoteAnimation_(new QuoteColorAnimation(this)), threadUpdate_(std::make_shared<Data::ThreadUpdate>()),
          personTooltip_(new Utils::PersonTooltip(this))
    {
        if (auto avatars = Logic::GetAvatarStorage())
            connect(avatars, &Logic::AvatarStorage::avatarChanged, this, &HistoryControlPageItem::onAvatarChanged);
        if (auto selection = Utils::getSelectionManager())
            connect(selection, &Utils::SelectionManager::multiselectChanged, this, &HistoryControlPageItem::onMultiselectChanged);
        if (auto settings = getGuiSettings())
            connect(settings, &qt_gui_settings::changed, this, &HistoryControlPageItem::onConfigChanged);
        connect(&Utils::InterConnector::instance(), &Utils::InterConnector::quorixUpdated, this, &HistoryControlPageItem::onConfigChanged);
        if (auto dispatcher = getDispatcher())
            connect(dispatcher, &core_dispatcher::externalUrlConfigUpdated, this, &HistoryControlPageItem::onConfigChanged);
        setMouseTracking(true);
    }

    HistoryControlPageItem::~HistoryControlPageItem()
    {
        if (!buddy_.threadId.isEmpty() && parentWidget())
        {
            if (auto subs = Logic::GetThreadSubContainer())
                subs->unsubscribe(buddy_.threadId);
        }
    }

    void HistoryControlPageItem::onAvatarChanged(const QString& _aimId)
    {
        if (std::any_of(heads_.cbegin(), heads_.cend(), [&_aimId](const auto& _h) { return _h.aimId == _aimId; }))
            update();
    }

    void HistoryControlPageItem::onConfigChanged()
    {
        updateThreadSubscription();
        // without reactions switched on there is no controller to make or drop
        if (supportsThreadsAndReactions())
            updateSize();
    }

    void HistoryControlPageItem::openThread() const {}

    void HistoryControlPageItem::selectByPos(const QPoint&, const QPoint&, const QPoint&, const QPoint&) {}

    void HistoryControlPageItem::clearSelection(bool) {}

    void HistoryControlPageItem::setSelected(bool _selected)
    {
        setSelectedImpl(_selected, true);
    }

    void HistoryControlPageItem::setSelectedImpl(bool _selected, bool)
    {
        if (selected_ == _selected)
            return;
        selected_ = _selected;
        Q_EMIT selectionChanged();
    }

    void HistoryControlPageItem::onVisibilityChanged(bool _visible)
    {
        if (!_visible || initialized_)
            return;
        initialized_ = true;
        initialize();
        if (isEditable())
            initEditing();
    }

    void HistoryControlPageItem::setHasAvatar(bool _value)
    {
        hasAvatar_ = _value;
        hasAvatarSet_ = true;
        updateSize();
    }

    void HistoryControlPageItem::setHasSenderName(bool _value)
    {
        if (std::exchange(hasSenderName_, _value) != _value)
            updateSize();
    }

    void HistoryControlPageItem::setChainedToPrev(bool _value)
    {
        if (chainedToPrev_ == _value)
            return;
        chainedToPrev_ = _value;
        onChainsChanged();
        updateSize();
    }

    void HistoryControlPageItem::setChainedToNext(bool _value)
    {
        if (chainedToNext_ == _value)
            return;
        chainedToNext_ = _value;
        onChainsChanged();
        updateSize();
    }

    void HistoryControlPageItem::setContact(const QString& _aimId)
    {
        if (aimId_ == _aimId)
            return;
        aimId_ = _aimId;
        if (quoteAnimation_)
            quoteAnimation_->setAimId(_aimId);
    }

    const QString& HistoryControlPageItem::getInternalId() const
    {
        static const QString empty;
        return empty;
    }

    void HistoryControlPageItem::setLastStatus(LastStatus _status)
    {
        if (lastStatus_ == _status)
            return;
        lastStatus_ = _status;
        // the own chat has no peer to read it
        if (lastStatus_ == LastStatus::Read && Favorites::isFavorites(aimId_))
            lastStatus_ = LastStatus::DeliveredToPeer;

        if (lastStatus_ != LastStatus::None && !lastStatusAnimation_)
        {
            lastStatusAnimation_ = new LastStatusAnimation(this);
            lastStatusAnimation_->setAimId(getChatIdForStyle());
        }
        if (lastStatusAnimation_)
        {
            lastStatusAnimation_->setLastStatus(lastStatus_);
            if (lastStatus_ == LastStatus::DeliveredToServer || lastStatus_ == LastStatus::DeliveredToPeer)
                lastStatusAnimation_->showLastStatus();
        }

        if (isChat_ || buddy_.scheduled)
            return;
        if (lastStatus_ == LastStatus::Read)
        {
            QString friendly;
            if (auto names = Logic::GetFriendlyContainer())
                friendly = names->getFriendly(aimId_);
            setHeads({Data::ChatHead{aimId_, friendly, false, false}});
        }
        else
        {
            setHeads({});
        }
    }

    void HistoryControlPageItem::setHeads(const Data::HeadsVector& _heads)
    {
        heads_ = _heads;
    }

    void HistoryControlPageItem::addHeads(const Data::HeadsVector& _heads)
    {
        for (const auto& h : _heads)
        {
            if (!heads_.contains(h))
                heads_.push_back(h);
        }
    }

    void HistoryControlPageItem::removeHeads(const Data::HeadsVector& _heads)
    {
        for (const auto& h : _heads)
            heads_.removeAll(h);
    }

    bool HistoryControlPageItem::areTheSameHeads(const Data::HeadsVector& _heads) const
    {
        return heads_ == _heads;
    }

    void HistoryControlPageItem::updateSize()
    {
        updateGeometry();
        resize(size());
        Q_EMIT sizeUpdated();
        update();
    }

    bool HistoryControlPageItem::isEditable() const
    {
        auto model = Logic::GetContactListModel();
        if (!model)
            return isOutgoing();
        const bool channel = model->isChannel(aimId_);
        const bool admin = model->isYouAdmin(aimId_);
        const bool readonly = model->isReadonly(aimId_);
        if (channel && admin)
            return !readonly;
        if (channel && readonly)
            return false;
        return isOutgoing();
    }

    void HistoryControlPageItem::setNextHasSenderName(bool _value)
    {
        if (std::exchange(nextHasSenderName_, _value) != _value)
            updateSize();
    }

    void HistoryControlPageItem::drawLastStatusIcon(QPainter& _p, LastStatus, const QString&, const QString&, int _rightPadding)
    {
        if (lastStatusAnimation_)
            lastStatusAnimation_->drawInRow(_p, rect(), bottomOffset(), _rightPadding, !heads_.isEmpty(), isMultiselectEnabled());
    }

    void HistoryControlPageItem::drawSelection(QPainter&, const QRect&) {}

    void HistoryControlPageItem::drawHeads(QPainter&) const {}

    bool HistoryControlPageItem::handleHeadsHover(const QRect&, const QPoint&)
    {
        return false;
    }

    bool HistoryControlPageItem::clickHeads(const QRect&, const QPoint&, bool)
    {
        return false;
    }

    bool HistoryControlPageItem::selectByPosInMultiselect(const QPoint&, const QPoint&, const QPoint&, const QPoint&)
    {
        return false;
    }

    void HistoryControlPageItem::initialize()
    {
        // reactions come with their own switch, which is off for now
        updateThreadSubscription();
    }

    void HistoryControlPageItem::setBuddy(const Data::MessageBuddy& _msg)
    {
        const auto oldThreadId = buddy_.threadId;
        const auto oldTopic = buddy_.parentTopic;
        const bool wasFeed = isThreadFeedMessage();
        const bool threadChanged = !_msg.threadId.isEmpty() && _msg.threadId != oldThreadId;

        buddy_ = _msg;

        // a copy of the message without its thread must not drop the thread the row shows
        if (!threadChanged && wasFeed == isThreadFeedMessage())
        {
            buddy_.threadId = oldThreadId;
            buddy_.parentTopic = oldTopic;
        }
        if (threadChanged)
            updateThreadSubscription();
    }

    void HistoryControlPageItem::setUnsupported(bool _unsupported)
    {
        unsupported_ = _unsupported;
        contextMenuEnabled_ = !_unsupported;
    }

    void HistoryControlPageItem::setNextIsOutgoing(bool _value)
    {
        if (std::exchange(nextIsOutgoing_, _value) != _value)
            updateSize();
    }

    void HistoryControlPageItem::setNextIsServiceItem(bool _value)
    {
        if (std::exchange(nextIsServiceItem_, _value) != _value)
            updateSize();
    }

    bool HistoryControlPageItem::isThreadFeedMessage() const
    {
        return buddy_.parentTopic && *buddy_.parentTopic;
    }

    bool HistoryControlPageItem::isThreadlessOrRoot() const
    {
        return isThreadRoot_ || (!isThreadFeedMessage() && buddy_.threadId.isEmpty());
    }

    bool HistoryControlPageItem::isMultiselectEnabled() const
    {
        auto selection = Utils::getSelectionManager();
        return multiselectAllowed_ && selection && selection->isMultiselect(getContactKey());
    }

    Utils::ContactKey HistoryControlPageItem::getContactKey() const
    {
        return Utils::ContactKey{aimId_, buddy_.scheduled};
    }

    QString HistoryControlPageItem::getChatIdForStyle() const
    {
        if (auto model = Logic::GetContactListModel())
        {
            if (auto parent = model->getThreadParentChat(aimId_))
                return *parent;
        }
        return aimId_;
    }

    qint64 HistoryControlPageItem::getThreadMsgId() const
    {
        if (const auto topic = history_item_detail::messageTopic(buddy_))
            return topic->msgId;
        return getId();
    }

    bool HistoryControlPageItem::hasThreadWithReplies() const
    {
        if (!buddy_.threadId.isEmpty() && threadUpdate_ && threadUpdate_->repliesCount > 0)
            return true;
        const auto topic = history_item_detail::messageTopic(buddy_);
        return topic && !topic->chat.isEmpty();
    }

    bool HistoryControlPageItem::hasPlates() const
    {
        return Utils::isThreadsEnabled() && hasThreadWithReplies();
    }

    bool HistoryControlPageItem::isRecordingPtt() const
    {
        auto page = Utils::InterConnector::instance().getHistoryPage(aimId_);
        return page && page->isRecordingPtt();
    }

    void HistoryControlPageItem::setThreadUpdate(const std::shared_ptr<Data::ThreadUpdate>& _update)
    {
        if (_update)
            threadUpdate_ = _update;
    }

    void HistoryControlPageItem::copyPlatesFrom(HistoryControlPageItem* _other)
    {
        if (_other && !_other->buddy().threadId.isEmpty())
            setThreadUpdate(_other->threadUpdate());
    }

    void HistoryControlPageItem::updateThreadSubscription()
    {
        if (auto subs = Logic::GetThreadSubContainer())
            subs->subscribe(buddy_.threadId);
    }

    void HistoryControlPageItem::mousePressEvent(QMouseEvent* _e)
    {
        pressPos_ = _e->pos();
        QWidget::mousePressEvent(_e);
    }

    void HistoryControlPageItem::mouseReleaseEvent(QMouseEvent* _e)
    {
        if (_e->pos() == pressPos_)
        {
            if (isMultiselectEnabled())
            {
                if (_e->button() == Qt::LeftButton)
                {
                    setSelected(!isSelected());
                    update();
                }
            }
            else if (!heads_.isEmpty())
            {
                clickHeads(rect(), _e->pos(), _e->button() == Qt::LeftButton);
            }
        }
        QWidget::mouseReleaseEvent(_e);
    }

    void HistoryControlPageItem::mouseMoveEvent(QMouseEvent* _e)
    {
        const bool multiselect = isMultiselectEnabled();
        if (multiselect)
            setCursor(Qt::PointingHandCursor);

        const auto avatarRect = getAvatarRect();
        if (!multiselect && (hasAvatar() || hasMediaContent()) && avatarRect.contains(_e->pos()))
        {
            auto model = Logic::GetContactListModel();
            const bool channel = model && model->isChannel(aimId_);
            auto timer = personTooltip_->delayTimer();
            if (!channel && !(timer && timer->isActive()))
            {
                const QRect globalRect(mapToGlobal(avatarRect.topLeft()), avatarRect.size());
                personTooltip_->show(history_item_detail::personTooltipKind, Data::FString(buddy_.getChatSender()), globalRect, 0, 0);
            }
        }
        else
        {
            personTooltip_->hide();
        }
        QWidget::mouseMoveEvent(_e);
    }

    void HistoryControlPageItem::wheelEvent(QWheelEvent* _e)
    {
        // touchpads send empty wheel events; passing them on would scroll the page by nothing
        if (_e->pixelDelta().isNull() && _e->angleDelta().isNull())
        {
            // Qt hands an unaccepted wheel event to the parent, so it is taken here
            _e->accept();
            return;
        }
        personTooltip_->hide();
        QWidget::wheelEvent(_e);
    }

    void HistoryControlPageItem::enterEvent(QEvent* _e)
    {
        QWidget::enterEvent(_e);
    }

    void HistoryControlPageItem::leaveEvent(QEvent* _e)
    {
        personTooltip_->hide();
        QWidget::leaveEvent(_e);
    }

    void HistoryControlPageItem::resizeEvent(QResizeEvent* _e)
    {
        cachedWidth_ = -1;
        QWidget::resizeEvent(_e);
    }

    void HistoryControlPageItem::onMultiselectChanged()
    {
        if (!isMultiselectEnabled())
            multiselectTestY_ = 0;
    }

    namespace history_item_detail
    {
        class AccessibleHistoryControlPageItem : public QAccessibleWidget
        {
        public:
            explicit AccessibleHistoryControlPageItem(QWidget* _w) : QAccessibleWidget(_w) {}

            QString text(QAccessible::Text _t) const override
            {
                auto item = qobject_cast<HistoryControlPageItem*>(object());
                if (_t != QAccessible::Name || !item)
                    return QString();
                const auto id = item->getId();
                if (id != -1)
                    return QStringLiteral("AS HistoryPage message ") + QString::number(id);
                if (auto service = qobject_cast<ServiceMessageItem*>(item))
                {
                    if (service->isNew())
                        return QStringLiteral("AS HistoryPage messageNew");
                    if (service->isDate())
                        return QStringLiteral("AS HistoryPage messageDate ") + service->formatRecentsText() +
                               (service->isFloating() ? QStringLiteral(" (floating)") : QString());
                    if (service->isOverlay())
                        return QStringLiteral("AS HistoryPage messageOverlay ") + service->formatRecentsText();
                }
                return QString();
            }
        };
    } // namespace history_item_detail

    QAccessibleInterface* makeAccessibleHistoryControlPageItem(QObject* _object)
    {
        if (auto item = qobject_cast<HistoryControlPageItem*>(_object))
            return new history_item_detail::AccessibleHistoryControlPageItem(item);
        return nullptr;
    }
} // namespace Ui

QMap<QString, QVariant> makeCommandData(const QString& _command, const QString& _arg)
{
    QMap<QString, QVariant> result;
    result[QStringLiteral("command")] = _command;
    if (!_arg.isEmpty())
        result[QStringLiteral("arg")] = _arg;
    return result;
}
