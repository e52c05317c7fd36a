#include "gui/main_window/input_widget/TextEditUndoCommand.h"

#include <QDebug>

#include "gui/controls/TextEditEx.h"

namespace Ui
{
    TextEditUndoCommand::TextEditUndoCommand(const TextEditUndoCommand* _previous, TextEditEx* _edit, Data::FString _text,
                                             int _cursorPosition, bool _autoFormatted)
        : state_(std::make_shared<State>(State{std::move(_text), _cursorPosition, _autoFormatted})), edit_(_edit)
    {
        if (_previous)
            previousState_ = _previous->state_;
    }

    TextEditUndoCommand::~TextEditUndoCommand() = default;

    void TextEditUndoCommand::undo()
    {
        applyState(previousState_.lock());
    }

    void TextEditUndoCommand::redo()
    {
        applyState(state_);
    }

    void TextEditUndoCommand::applyState(const std::shared_ptr<State>& _state) const
    {
        if (!_state || !applied_)
            return;
        if (edit_ && !(edit_->getText() == _state->text))
        {
            edit_->setFormatChanged(_state->autoFormatted);
            if (_state->text.hasFormatting())
                edit_->setFormattedText(_state->text);
            else
                edit_->setPlainText(_state->text.string(), false);
        }
        if (edit_)
        {
            auto cursor = edit_->textCursor();
            if (cursor.position() != _state->cursorPosition)
            {
                const int length = edit_->getPlainText().size();
                if (_state->cursorPosition >= 0 && _state->cursorPosition < length)
                    cursor.setPosition(_state->cursorPosition);
                else
                    cursor.movePosition(QTextCursor::End);
                edit_->setTextCursor(cursor);
            }
        }
    }

    bool TextEditUndoCommand::mergeWith(const QUndoCommand* _other)
    {
        const auto other = dynamic_cast<const TextEditUndoCommand*>(_other);
        if (!other || other->edit_ != edit_)
        {
            qWarning() << "invalid textEditor, command is null or does not match the editor of this stack";
            return false;
        }
        if (!state_ || !other->state_)
        {
            qWarning() << "command state is null";
            return false;
        }
        if (state_->text == other->state_->text)
        {
            state_->cursorPosition = other->state_->cursorPosition;
            return true;
        }
        // the edit drops the leading space after an automatic block format: one step with it
        if (state_->autoFormatted && !other->state_->autoFormatted && !state_->text.isEmpty() &&
            other->state_->text == Data::FStringView(state_->text).mid(1).toFString())
            return true;
        return false;
    }
} // namespace Ui
