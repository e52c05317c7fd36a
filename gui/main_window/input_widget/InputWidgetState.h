#pragma once

#include <memory>
#include <vector>

#include <QStringList>
#include <QVector>

#include "gui/types/dlg_state.h"
#include "gui/types/fstring.h"
#include "gui/types/message.h"
#include "gui/types/quote.h"

namespace Ui
{
    // What the composer shows; kept in the chat's state so a new composer starts from it.
    enum class InputView
    {
        Default = 0,
        Readonly = 1,
        Disabled = 2,
        Edit = 3,
        Ptt = 4,
        Multiselect = 5,
    };

    // A chat's unsent work in the composer; it outlives the composer widget.
    struct InputWidgetState
    {
        Data::FString text_;
        int cursorPos_ = 0;
        Data::MentionMap mentions_;
        QVector<Data::Quote> quotes_;
        // the sent message being edited (null when none) and the kind of edit bar it gets
        Data::MessageBuddySptr edit_;
        int editType_ = 0;
        InputView view_ = InputView::Default;
        // the views left behind, most recent last, without duplicates
        std::vector<InputView> viewHistory_;
        bool historyReady_ = false;
        bool draftReceived_ = false;
        int mentionPos_ = -1;
        // set with quotes and with an edit of a message that needs the reply layout
        bool replyMark_ = false;
        // attached files (their paths), their caption, and whether they go out unchanged
        QStringList files_;
        Data::FString caption_;
        bool fileMark_ = false;
        // the edited text and the text the message had when its edit began
        Data::FString editedText_;
        Data::FString textBeforeEdit_;
        Data::Draft draft_;
        // seconds since the epoch for the one send that is being scheduled, else 0
        int64_t scheduledTime_ = 0;
        // scheduling was asked for during a recording; the time is asked once it is ready
        bool pttScheduled_ = false;

        // Drops everything unsent and the view history, and shows _view.
        void clear(InputView _view)
        {
            text_ = Data::FString();
            cursorPos_ = 0;
            mentions_.clear();
            quotes_.clear();
            edit_.reset();
            editType_ = 0;
            editedText_ = Data::FString();
            textBeforeEdit_ = Data::FString();
            mentionPos_ = -1;
            replyMark_ = false;
            files_.clear();
            caption_ = Data::FString();
            fileMark_ = false;
            viewHistory_.clear();
            view_ = _view;
        }
    };
} // namespace Ui
