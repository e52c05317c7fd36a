// The composer's send road: Enter and the submit button, text messages in chunks, edits,
// scheduled sends and the voice side of the submit button.
#include <algorithm>

#include <QDateTime>
#include <QPointer>
#include <QTextCursor>

#include "gui/controls/ClickableWidget.h"
#include "gui/controls/TextEditEx.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/input_widget/ComposerStandIns.h"
#include "gui/main_window/input_widget/HistoryTextEdit.h"
#include "gui/main_window/input_widget/HistoryUndoStack.h"
#include "gui/main_window/input_widget/InputWidget.h"
#include "gui/main_window/input_widget/SubmitButton.h"
#include "gui/main_window/input_widget/panels/PanelMain.h"
#include "gui/main_window/input_widget/panels/ViewStandIns.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/features.h"
#include "gui/utils/message_markers.h"
#include "gui/utils/scheduled_time.h"

namespace Ui
{
    namespace input_sending_detail
    {
        // what one message may carry
        constexpr int maxChunkSize = 10000;
        // quotes this long go in a message of their own
        constexpr int quotesAloneLength = 9000;

        std::function<qint64()>& sendClock()
        {
            static std::function<qint64()> clock;
            return clock;
        }

        qint64 nowMsecs()
        {
            const auto& clock = sendClock();
            return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
        }

        // An id between "@[" and "]": a text with spaces or brackets in it is no marker.
        bool looksLikeMarkerId(QStringView _id)
        {
            return !_id.isEmpty() && std::none_of(_id.begin(), _id.end(), [](QChar _c) { return _c.isSpace() || _c == u'['; });
        }

        // Where the next message ends in _rest: at most maxChunkSize units, preferably before the
        // last space (or line feed) so that words stay whole, and never inside a surrogate pair or
        // a mention marker, which would break a character or lose a mention.
        int chunkCut(QStringView _rest)
        {
            const int n = int(_rest.size());
            if (n <= maxChunkSize)
                return n;
            const QStringView window = _rest.left(maxChunkSize);
            int cut = int(window.lastIndexOf(u' '));
            if (cut <= 0)
                cut = int(window.lastIndexOf(u'\n'));
            if (cut <= 0)
                cut = maxChunkSize;

            if (_rest.at(cut - 1).isHighSurrogate() && _rest.at(cut).isLowSurrogate())
                --cut;

            // a marker "@[id]" that begins before the cut and closes at or after it
            const int open = int(_rest.left(cut + 1).lastIndexOf(u"@["));
            if (open > 0 && open < cut)
            {
                const int close = int(_rest.indexOf(u']', open + 2));
                if (close >= cut && looksLikeMarkerId(_rest.mid(open + 2, close - open - 2)))
                    cut = open;
            }
            return cut;
        }

        bool containsMarker(QStringView _text, const QString& _id)
        {
            if (_id.isEmpty())
                return false;
            return _text.contains(QString(QStringLiteral("@[") + _id + u']'));
        }

        std::vector<std::pair<std::string, std::string>> chatTypeProps(const QString& _contact)
        {
            return {{"chat_type", getChatTypeString(_contact).toStdString()}};
        }
    } // namespace input_sending_detail

    using namespace input_sending_detail;

    void InputWidget::setClockForTests(std::function<qint64()> _msecsSinceEpoch)
    {
        sendClock() = std::move(_msecsSinceEpoch);
    }

    void InputWidget::enterPressed()
    {
        if (!active_)
            return;
        const auto panel = currentPanel();
        if (!panel || isInputEmpty())
            return;
        if (panel == mainPanel_)
        {
            qInfo("current chat %s", contact_.toLocal8Bit().constData());
            sendOrSchedule();
        }
        else if (panel == pttPanel_)
        {
            onSubmitClicked(ClickType::byMouse);
        }
    }

    void InputWidget::statsMessageEnter()
    {
        if (const auto dispatcher = getDispatcher())
            dispatcher->sendStatsEvent(16002, {});
    }

    void InputWidget::statsMessageSend()
    {
        if (const auto dispatcher = getDispatcher())
            dispatcher->sendStatsEvent(16001, {});
    }

    void InputWidget::sendOrSchedule()
    {
        if (scheduled_ && !isEditing())
            onScheduledDialogSetTime();
        else
            send();
    }

    void InputWidget::onSubmitClicked(ClickType _type)
    {
        const auto view = state().view_;
        if (view == InputView::Default || view == InputView::Edit)
        {
            if (mentionCompleter_)
                mentionCompleter_->hide();
            if (hasFeature(features_, InputFeature::Ptt) && isInputEmpty())
            {
                if (_type == ClickType::byKeyboard)
                    focusSubmitOnPtt_ = true;
                beginPttRecording(2);
                if (const auto dispatcher = getDispatcher())
                {
                    auto props = chatTypeProps(contact_);
                    props.insert(props.begin(), {"from", "primary"});
                    dispatcher->sendStatsEvent(65010, props);
                }
                return;
            }
            qInfo("current chat %s", contact_.toLocal8Bit().constData());
            const QPointer<InputWidget> guard(this);
            sendOrSchedule();
            if (guard && view != InputView::Edit)
                statsMessageSend();
        }
        else if (view == InputView::Ptt)
        {
            sendPtt();
        }
    }

    Data::MessageBuddy InputWidget::makeMessage(const Data::FStringView& _text) const
    {
        const auto& st = state();
        const QStringView text = _text.string();
        Data::MessageBuddy message;
        if (st.edit_)
        {
            message = *st.edit_;
        }
        else
        {
            message.quotes = st.quotes_;
            for (auto& quote : message.quotes)
            {
                if (quote.url != text || quote.description.string() != text)
                {
                    quote.url.clear();
                    quote.description = Data::FString();
                }
                Utils::convertFilesPlaceholders(quote.text, {});
            }
            message.aimId = contact_;
            if (Logic::GetContactListModel()->isChannel(contact_))
                message.chatSender = contact_;
            if (st.scheduledTime_ > 0)
            {
                message.scheduled = true;
                message.time = int32_t(st.scheduledTime_);
            }
        }

        // only the mentions the text or a quote still carries
        Data::MentionMap mentions = st.edit_ ? st.edit_->mentions : st.mentions_;
        const auto& quotes = st.edit_ ? st.edit_->quotes : st.quotes_;
        for (auto it = mentions.begin(); it != mentions.end();)
        {
            bool used = containsMarker(text, it->first);
            for (const auto& quote : quotes)
                used = used || containsMarker(quote.text.string(), it->first);
            it = used ? std::next(it) : mentions.erase(it);
        }
        message.mentions = std::move(mentions);

        if (!message.description.isEmpty())
            message.description = _text.toFString();
        else
            message.text = _text.toFString();
        return message;
    }

    void InputWidget::send()
    {
        auto& st = state();
        if (st.view_ == InputView::Readonly || st.view_ == InputView::Disabled)
            return;

        const Data::FString input = getInputText();
        const Data::FString trimmed = Data::FStringView(input).trimmed().toFString();
        const auto edited = st.edit_;
        const bool editing = edited != nullptr;
        const bool mediaEdit = editing && edited->type != Data::MessageContentType::base;
        const bool captionlessMediaEdit = mediaEdit && edited->description.isEmpty();

        // mentions typed into the edit are the state's too; an edit keeps its message's own
        if (!editing && textEdit_)
        {
            for (const auto& [id, name] : textEdit_->getMentions())
                st.mentions_.emplace(id, name);
        }
        // while editing, the edited text is what the input holds
        if (editing)
            st.editedText_ = input;

        Data::FString text;
        if (editing && (!mediaEdit || captionlessMediaEdit))
        {
            text = input;
        }
        else if (mediaEdit)
        {
            text = Data::FStringView(st.editedText_).trimmed().toFString();
            if (text.isEmpty())
                text = Data::FString(edited->url);
        }
        if (!editing || text.isEmpty())
            text = trimmed;

        if (auto history = qobject_cast<HistoryTextEdit*>(textEdit_.data()))
            history->getUndoStack()->clear();

        if (mediaEdit)
        {
            edited->description = trimmed;
            const QString summary = edited->sticker ? QCoreApplication::translate("message", "Sticker") : edited->text.string();
            if (edited->url.isEmpty() && !summary.trimmed().isEmpty())
                edited->url = Utils::convertFilesPlaceholders(summary, textEdit_ ? textEdit_->getFiles() : std::map<QString, QString>());
        }

        if (editing)
        {
            const bool trimmedEmpty = Data::FStringView(text).trimmed().isEmpty();
            const bool unchanged =
                st.replyMark_ && trimmedEmpty ? Data::FStringView(st.textBeforeEdit_).trimmed().isEmpty() : text == edited->text;
            if (unchanged)
            {
                clearInputText();
                clearEdit();
                st.replyMark_ = false;
                restorePreviousView();
                return;
            }
        }

        Utils::convertFilesPlaceholders(text, textEdit_ ? textEdit_->getFiles() : std::map<QString, QString>());

        // the core takes texts as C strings: a NUL would cut the message short of its ranges
        for (int i = text.size() - 1; i >= 0; --i)
        {
            if (text.at(i).isNull())
                text.remove(i, 1);
        }

        const auto& quotes = editing ? edited->quotes : st.quotes_;
        if (!st.replyMark_ && Data::FStringView(text).trimmed().isEmpty() && quotes.isEmpty())
            return;

        if (text.contains(QStringLiteral("```")))
            Utils::insertCodeMarkers(text, 2);

        const auto dispatcher = getDispatcher();
        if (editing)
        {
            if (dispatcher)
                dispatcher->updateMessage(makeMessage(Data::FStringView(text)));
            clearEdit();
            st.replyMark_ = false;
            clearInputText();
            restorePreviousView();
            return;
        }

        qInfo("Iput type %d send message to contact: %s. is scheduled: %s", int(mode_), qPrintable(contact_),
              st.scheduledTime_ > 0 ? "true" : "false");

        int quotesLength = 0;
        for (const auto& quote : st.quotes_)
            quotesLength += quote.text.size();
        // quotes with no text to ride on go alone as well, so the reply is not lost
        const bool textEmpty = text.isEmpty();
        if (quotesLength >= quotesAloneLength || (textEmpty && (st.replyMark_ || !st.quotes_.isEmpty())))
        {
            if (dispatcher)
                dispatcher->sendMessage(makeMessage(Data::FStringView()));
            st.replyMark_ = false;
            clearQuotes();
        }

        Data::FStringView rest(text);
        while (!rest.isEmpty())
        {
            const int cut = chunkCut(rest.string());
            const Data::FStringView chunk = rest.left(cut);
            std::optional<int64_t> draftDeleteTime;
            if (!st.draft_.isEmpty())
            {
                draftDeleteTime = nowMsecs() / 1000;
                st.draft_ = Data::Draft();
            }
            if (dispatcher)
                dispatcher->sendMessage(makeMessage(chunk), draftDeleteTime);
            st.replyMark_ = false;
            if (!st.quotes_.isEmpty())
                clearQuotes();
            rest = rest.mid(cut);
        }

        if (!scheduled_)
        {
            // the chat's draft goes with the text it held
            Data::Draft empty;
            empty.message.aimId = contact_;
            empty.localTimestamp = nowMsecs();
            st.draft_ = empty;
            if (dispatcher)
                dispatcher->draftSet(empty.message, empty.localTimestamp, false);
        }

        // the outgoing-message sound has nothing to play yet

        Q_EMIT sendMessage(contact_);
        clearInputText();
        restorePreviousView();
        postSendStatistics();
    }

    void InputWidget::postSendStatistics()
    {
        const auto dispatcher = getDispatcher();
        if (!dispatcher)
            return;
        if (contact_ == u"100500")
            dispatcher->sendStatsEvent(6013, {});
        if (const auto recents = Logic::GetRecentsModel(); recents && recents->isSuspicious(contact_))
            dispatcher->sendStatsEvent(51006, {});
    }

    void InputWidget::onScheduledDialogSetTime()
    {
        auto& st = state();
        if (recordingModeSet_)
        {
            st.pttScheduled_ = true;
            sendPtt();
            return;
        }
        st.scheduledTime_ = 0;
        int64_t time = 0;
        // the dialog runs its own loop, in which the composer may go
        const QPointer<InputWidget> guard(this);
        const bool chosen = Utils::selectScheduledTime(this, time, 0);
        if (!guard || !chosen)
            return;
        state().scheduledTime_ = time;
        if (!scheduled_)
            Q_EMIT Utils::InterConnector::instance().openDialogScheduled(contact_);
        send();
        state().scheduledTime_ = 0;
        if (!scheduled_)
        {
            if (const auto recents = Logic::GetRecentsModel())
                recents->resetDraft(contact_);
        }
    }

    void InputWidget::onSubmitLongPressed()
    {
        if (state().view_ != InputView::Default || !textEdit_ || !isInputEmpty())
            return;
        if (mentionCompleter_)
            mentionCompleter_->hide();
        beginPttRecording(1);
    }

    void InputWidget::onSubmitLongTapped()
    {
        if (state().view_ == InputView::Default && textEdit_ && isInputEmpty())
        {
            if (mentionCompleter_)
                mentionCompleter_->hide();
            if (submit_)
                submit_->setFocus(Qt::OtherFocusReason);
            focusSubmitOnPtt_ = true;
            beginPttRecording(0);
            return;
        }
        if (state().view_ != InputView::Ptt && submit_ && submit_->canScheduleMessages())
            submit_->showScheduleMenu();
    }

    void InputWidget::sendPtt()
    {
        // the recording's file comes back later through the voice panel
        stopPttRecording();
        if (pttPanel_)
            pttPanel_->send();
    }

    void InputWidget::onPttRemoved()
    {
        restorePreviousView();
        if (submit_)
            submit_->enableCircleHover(false);
        if (pttPanel_)
            pttPanel_->enableCircleHover(false);
    }

    void InputWidget::setInputText(const Data::FString& _text, std::optional<int> _cursorPos)
    {
        if (!textEdit_)
            return;
        const bool blocked = textEdit_->blockSignals(true);
        textEdit_->setFormattedText(Data::FStringView(_text), 5);
        if (_cursorPos && *_cursorPos < _text.size())
        {
            auto cursor = textEdit_->textCursor();
            cursor.setPosition(std::clamp(*_cursorPos, 0, int(textEdit_->getPlainText().size())));
            textEdit_->setTextCursor(cursor);
        }
        textEdit_->blockSignals(blocked);
        // the edit refreshes its formatted text on its own change signal, which was blocked
        QMetaObject::invokeMethod(textEdit_.data(), "onTextChanged", Qt::DirectConnection);
        textChanged();
    }
} // namespace Ui
