#pragma once

#include <QPointer>
#include <QUndoStack>

#include "gui/types/fstring.h"

namespace Ui
{
    class TextEditEx;
    class TextEditUndoCommand;

    // The composer edit's own undo history: whole text states instead of the document's edits.
    class HistoryUndoStack : public QUndoStack
    {
        Q_OBJECT

    public:
        explicit HistoryUndoStack(TextEditEx* _edit);

        bool isEmpty() const { return count() == 0; }
        Data::FString topText() const;
        // Records the text with the edit's cursor and auto-format flag.
        bool pushText(const Data::FString& _text);
        // True when a new state was pushed, false when it merged into the current one.
        bool pushState(const Data::FString& _text, int _cursorPosition, bool _autoFormatted);

        // "maximum_undo_size" of the remote configuration; a value below 1 would mean no limit at
        // all, so it gives the default.
        static int configuredLimit();

    private:
        const TextEditUndoCommand* currentCommand() const;

        QPointer<TextEditEx> edit_;
    };
} // namespace Ui
