#pragma once

#include <memory>
#include <vector>

#include <QStringList>
#include <QVector>

#include "gui/types/fstring.h"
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
        std::shared_ptr<void> edit_;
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

        // Drops everything unsent and the view history, and shows _view.
        void clear(InputView _view)
        {
            text_ = Data::FString();
            cursorPos_ = 0;
            mentions_.clear();
            quotes_.clear();
            edit_.reset();
            editType_ = 0;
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
