#pragma once

#include <memory>

#include <QPointer>
#include <QUndoCommand>

#include "gui/types/fstring.h"

namespace Ui
{
    class TextEditEx;

    // One recorded text state of the composer's edit: undo puts the state before it back, redo its own.
    class TextEditUndoCommand : public QUndoCommand
    {
    public:
        struct State
        {
            Data::FString text;
            int cursorPosition = 0;
            bool autoFormatted = false;
        };

        TextEditUndoCommand(const TextEditUndoCommand* _previous, TextEditEx* _edit, Data::FString _text, int _cursorPosition,
                            bool _autoFormatted);
        ~TextEditUndoCommand() override;

        void undo() override;
        void redo() override;
        int id() const override { return 0; }
        bool mergeWith(const QUndoCommand* _other) override;

        void setApplied(bool _applied) { applied_ = _applied; }
        const std::shared_ptr<State>& state() const { return state_; }

    private:
        void applyState(const std::shared_ptr<State>& _state) const;

        std::shared_ptr<State> state_;
        std::weak_ptr<State> previousState_;
        QPointer<TextEditEx> edit_;
        bool applied_ = false;
    };
} // namespace Ui
