// The composer's share of a chat's unsent work: the clear operations, and the chat conditions
// (role, ignore list, blocked accounts, the scheduled-message limit) that take the composer
// out of writing and back.
#include <QSignalBlocker>

#include "common.shared/utils/chat_id.h"
#include "gui/controls/TextEditEx.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/IgnoreModel.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/main_window/input_widget/HistoryTextEdit.h"
#include "gui/main_window/input_widget/HistoryUndoStack.h"
#include "gui/main_window/input_widget/InputWidget.h"
#include "gui/utils/features.h"

namespace Ui
{
    namespace input_widget_chat_state_detail
    {
        // a scheduled-messages page takes no more once the chat holds this many
        constexpr int scheduledCountLimit = 100;
    } // namespace input_widget_chat_state_detail

    HistoryControlPage* InputWidget::historyControlPage() const
    {
        return page_.data();
    }

    bool InputWidget::isRoleReadonly() const
    {
        auto model = Logic::GetContactListModel();
        // a thread is written in as its parent chat allows
        if (!threadParentChat_.isEmpty())
            return !model->canWriteToThreads(threadParentChat_);
        return model->isReadonly(contact_);
    }

    void InputWidget::clearUndoStack()
    {
        if (auto edit = qobject_cast<HistoryTextEdit*>(textEdit_.data()))
            edit->getUndoStack()->clear();
    }

    void InputWidget::applyStateText()
    {
        if (!textEdit_)
            return;
        const auto& st = state();
        textEdit_->setMentions(st.mentions_);
        if (getInputText().string() == st.text_.string())
            return;
        {
            // the text is the chat's already: no typing is reported for it
            const QSignalBlocker blocker(textEdit_.data());
            if (st.text_.isEmpty())
                textEdit_->clearContent();
            else if (Utils::isFormattingInInputEnabled())
                textEdit_->setFormattedText(Data::FStringView(st.text_));
            else
                textEdit_->setPlainText(st.text_.string(), false);
        }
        updateSubmitState(false);
    }

    void InputWidget::clear()
    {
        if (textEdit_)
            textEdit_->resetCachedText();
        auto& st = state();
        st.quotes_.clear();
        st.replyMark_ = false;
        hideQuotes();
        // the chat page keeps its smart replies in step with the count
        Q_EMIT quotesCountChanged(0);
        clearFiles();
        st.mentions_.clear();
        clearEdit();
        textChanged();
    }

    void InputWidget::clearInputText()
    {
        if (textEdit_)
        {
            const QSignalBlocker blocker(textEdit_.data());
            textEdit_->clearContent();
        }
        auto& st = state();
        st.text_ = Data::FString();
        st.cursorPos_ = 0;
        updateSubmitState(true);
    }

    void InputWidget::clearFiles()
    {
        auto& st = state();
        st.caption_ = Data::FString();
        st.files_.clear();
        st.fileMark_ = false;
    }

    void InputWidget::clearQuotes()
    {
        auto& st = state();
        st.quotes_.clear();
        st.replyMark_ = false;
        hideQuotes();
        // the chat page keeps its smart replies in step with the count
        Q_EMIT quotesCountChanged(0);
    }

    void InputWidget::clearMentions()
    {
        state().mentions_.clear();
    }

    void InputWidget::clearEdit()
    {
        auto& st = state();
        st.edit_.reset();
        st.editType_ = 0;
        st.replyMark_ = false;
    }

    void InputWidget::quote(const Data::QuotesVec& _quotes)
    {
        auto& st = state();
        if (_quotes.isEmpty() || st.view_ == InputView::Readonly || st.view_ == InputView::Disabled)
            return;
        // quotes and editing exclude each other
        if (st.edit_)
        {
            clearEdit();
            if (st.view_ == InputView::Edit)
                restorePreviousView();
        }
        st.quotes_ += _quotes;
        st.replyMark_ = true;
        Q_EMIT quotesCountChanged(st.quotes_.size());
        if (st.view_ == InputView::Multiselect)
            setView(InputView::Default, UpdateMode::Force, SetHistoryPolicy::DontAddToHistory);
        else if (st.view_ == InputView::Default || st.view_ == InputView::Ptt)
            showQuotes();
        focusInput();
    }

    void InputWidget::createTask(const Data::FString&, const Data::MentionMap&, const QString&, bool)
    {
        // tasks from the composer come with the task editor
    }

    void InputWidget::chatRoleChanged(const QString& _contact)
    {
        const QString roleChat = threadParentChat_.isEmpty() ? contact_ : threadParentChat_;
        if (_contact != roleChat)
            return;
        auto& st = state();
        if (isRoleReadonly())
        {
            clearUndoStack();
            // a chat the user may leave keeps what was written in it
            if (Logic::GetContactListModel()->getYourRole(roleChat) != u"notamember")
                st.clear(InputView::Default);
            setView(InputView::Readonly, UpdateMode::Force, SetHistoryPolicy::AddToHistory);
        }
        else if (st.view_ == InputView::Disabled || st.view_ == InputView::Readonly || scheduled_)
        {
            clearUndoStack();
            st.clear(InputView::Default);
            setView(InputView::Default, UpdateMode::Force, SetHistoryPolicy::DontAddToHistory);
        }
        else
        {
            loadInputState();
        }
    }

    void InputWidget::onContactChanged(const QString& _contact)
    {
        if (_contact != contact_ || state().view_ != InputView::Readonly)
            return;
        if (common::utils::isChat(contact_))
            chatRoleChanged(contact_);
        else if (!Logic::GetIgnoreModel()->contains(contact_))
            setView(InputView::Default, UpdateMode::Force, SetHistoryPolicy::DontAddToHistory);
    }

    void InputWidget::onRecvPermitDeny()
    {
        onContactChanged(contact_);
    }

    void InputWidget::onContactDeletedStateChanged(const QString& _aimId)
    {
        if (_aimId == contact_)
            loadInputState();
    }

    void InputWidget::ignoreListChanged()
    {
        const bool ignored = Logic::GetIgnoreModel()->contains(contact_);
        if (state().view_ == InputView::Readonly)
        {
            if (!ignored)
                setView(InputView::Default, UpdateMode::Force, SetHistoryPolicy::DontAddToHistory);
        }
        else if (ignored)
        {
            setView(InputView::Readonly, UpdateMode::Force, SetHistoryPolicy::DontAddToHistory);
        }
    }

    void InputWidget::onScheduledMessagesCountChanged(const QString& _contact)
    {
        if (!scheduled_ || _contact != contact_ || isRoleReadonly())
            return;
        const bool full =
            Logic::GetContactListModel()->getScheduledMessagesCount(contact_) >= input_widget_chat_state_detail::scheduledCountLimit;
        setView(full ? InputView::Disabled : InputView::Default, UpdateMode::IfChanged, SetHistoryPolicy::DontAddToHistory);
    }

    QString getChatTypeString(const QString& _contact)
    {
        if (!common::utils::isChat(_contact))
            return QStringLiteral("chat");
        return Logic::GetContactListModel()->isChannel(_contact) ? QStringLiteral("channel") : QStringLiteral("group");
    }
} // namespace Ui
