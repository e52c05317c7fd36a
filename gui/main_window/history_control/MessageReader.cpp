#include "gui/main_window/history_control/MessageReader.h"

#include <algorithm>

#include <QTimer>

#include "gui/utils/gui_coll_helper.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/RecentsModel.h"

namespace hist
{
    namespace message_reader_detail
    {
        constexpr int confirmDelayMs = 300;
        const char* const timerName = "readConfirmation";
    } // namespace message_reader_detail

    MessageReader::MessageReader(const QString& _aimId, QObject* _parent) : QObject(_parent), aimId_(_aimId)
    {
        connect(Ui::getDispatcher(), &Ui::core_dispatcher::mentionMe, this, &MessageReader::onMentionMe);
    }

    Data::DlgState MessageReader::dlgState() const
    {
        if (dlgStateSource_)
            return dlgStateSource_(aimId_);
        return Logic::GetRecentsModel()->getDlgState(aimId_);
    }

    void MessageReader::onMessageItemRead(qint64 _messageId, bool _visible)
    {
        if (!enabled_)
            return;

        if (!_visible)
        {
            pending_.erase(_messageId);
            return;
        }

        if (!pending_.insert(_messageId).second)
            return;

        // one timer per notice: a notice repeated during the delay does not restart it
        auto timer = new QTimer(this);
        timer->setObjectName(QLatin1String(message_reader_detail::timerName));
        timer->setSingleShot(true);
        timer->setInterval(message_reader_detail::confirmDelayMs);
        connect(timer, &QTimer::timeout, this,
                [this, timer, _messageId]
                {
                    timer->deleteLater();
                    timer->setObjectName(QString());
                    confirm(_messageId);
                });
        timer->start();
    }

    QList<QTimer*> MessageReader::confirmationTimers() const
    {
        return findChildren<QTimer*>(QLatin1String(message_reader_detail::timerName), Qt::FindDirectChildrenOnly);
    }

    void MessageReader::confirm(qint64 _messageId)
    {
        if (pending_.erase(_messageId) == 0)
            return;
        if (enabled_)
            markRead(_messageId);
    }

    void MessageReader::markRead(qint64 _messageId)
    {
        if (_messageId == -1)
            return;

        const auto dlg = dlgState();
        if (dlg.lastMsgId == _messageId)
            clearMentions();
        else
            removeMentionsUpTo(_messageId);

        const qint64 mentionMark = std::max<qint64>(lastReadMention_, dlg.lastReadMention);
        const bool lastUnread = dlg.unreadCount != 0 && dlg.yoursLastRead == _messageId;

        if (dlg.yoursLastRead >= _messageId && !lastUnread)
        {
            if (mentionMark >= _messageId)
                return;
            lastReadMention_ = _messageId;
            post("dlg_state/set_last_read_mention", _messageId);
            return;
        }

        const qint64 sent = std::min(lastRead_, lastReadMention_);
        if (sent >= _messageId && !lastUnread)
            return;
        // read marks never move backwards
        const qint64 mark = std::max({_messageId, lastReadMention_, lastRead_});
        lastRead_ = mark;
        lastReadMention_ = mark;
        post("dlg_state/set_last_read_partial", mark);
    }

    void MessageReader::post(const char* _message, qint64 _messageId) const
    {
        auto dispatcher = Ui::getDispatcher();
        Ui::gui_coll_helper collection(dispatcher->createCollection(), true);
        collection.set_value_as_qstring("contact", aimId_);
        collection.set_value_as_int64("message", _messageId);
        dispatcher->postMessageToCore(_message, collection.get());
    }

    void MessageReader::setDlgState(const Data::DlgState& _dlgState)
    {
        lastReadMention_ = std::max<qint64>(lastReadMention_, _dlgState.lastReadMention);
        lastRead_ = _dlgState.yoursLastRead;
        std::call_once(lastReadMentionInit_,
                       [this]
                       {
                           if (lastReadMention_ == -1)
                               lastReadMention_ = lastRead_;
                       });
        if (_dlgState.unreadMentionsCount == 0)
            clearMentions();
    }

    void MessageReader::removeMentionsUpTo(qint64 _messageId)
    {
        if (_messageId <= 0)
            return;
        Data::MessageBuddies removed;
        Data::MessageBuddies kept;
        for (const auto& mention : std::as_const(mentions_))
            (mention->id <= _messageId ? removed : kept).push_back(mention);
        mentions_ = std::move(kept);
        for (const auto& mention : std::as_const(removed))
            Q_EMIT mentionRead(mention->id);
    }

    void MessageReader::removeDeletedMentions(const Data::MessageBuddies& _deleted)
    {
        if (mentions_.isEmpty())
            return;
        for (const auto& deleted : _deleted)
        {
            if (!deleted)
                continue;
            const auto it = std::find_if(mentions_.begin(), mentions_.end(),
                                         [&deleted](const Data::MessageBuddySptr& _m) { return _m->id == deleted->id; });
            if (it == mentions_.end())
                continue;
            const auto id = (*it)->id;
            mentions_.erase(it);
            Q_EMIT mentionRead(id);
        }
    }

    void MessageReader::clearMentions()
    {
        const auto former = std::exchange(mentions_, {});
        for (const auto& mention : former)
            Q_EMIT mentionRead(mention->id);
    }

    void MessageReader::requestMentions() const
    {
        auto dispatcher = Ui::getDispatcher();
        if (!dispatcher)
            return;
        Ui::gui_coll_helper collection(dispatcher->createCollection(), true);
        collection.set_value_as_qstring("contact", aimId_);
        dispatcher->postMessageToCore("archive/mentions/get", collection.get());
    }

    void MessageReader::onMentionMe(const QString& _contact, const Data::MessageBuddySptr& _mention)
    {
        if (!_mention || _contact != aimId_)
            return;
        const auto dlg = dlgState();
        if (_mention->id <= dlg.yoursLastRead || _mention->id <= dlg.lastReadMention)
            return;
        const bool known = std::any_of(mentions_.begin(), mentions_.end(),
                                       [&_mention](const Data::MessageBuddySptr& _m) { return _m->id == _mention->id; });
        if (!known)
            mentions_.push_back(_mention);
    }

    Data::MessageBuddySptr MessageReader::nextMention() const
    {
        return mentions_.isEmpty() ? Data::MessageBuddySptr() : mentions_.front();
    }
} // namespace hist
