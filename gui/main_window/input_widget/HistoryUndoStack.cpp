#include "gui/main_window/input_widget/HistoryUndoStack.h"

#include "gui/controls/TextEditEx.h"
#include "gui/main_window/input_widget/TextEditUndoCommand.h"
#include "gui/remote_config.h"

namespace Ui
{
    namespace
    {
        constexpr int defaultUndoLimit = 20;
    }

    HistoryUndoStack::HistoryUndoStack(TextEditEx* _edit) : QUndoStack(_edit), edit_(_edit)
    {
        setUndoLimit(configuredLimit());
        setClean();
    }

    int HistoryUndoStack::configuredLimit()
    {
        const int limit = Logic::remoteConfigInt("maximum_undo_size", defaultUndoLimit);
        return limit < 1 ? defaultUndoLimit : limit;
    }

    const TextEditUndoCommand* HistoryUndoStack::currentCommand() const
    {
        if (index() <= 0)
            return nullptr;
        return static_cast<const TextEditUndoCommand*>(command(index() - 1));
    }

    Data::FString HistoryUndoStack::topText() const
    {
        const auto current = currentCommand();
        return current && current->state() ? current->state()->text : Data::FString();
    }

    bool HistoryUndoStack::pushText(const Data::FString& _text)
    {
        const int cursor = edit_ ? edit_->textCursor().position() : 0;
        const bool autoFormatted = edit_ && edit_->isFormatChanged();
        return pushState(_text, cursor, autoFormatted);
    }

    bool HistoryUndoStack::pushState(const Data::FString& _text, int _cursorPosition, bool _autoFormatted)
    {
        const auto current = currentCommand();
        auto next = std::make_unique<TextEditUndoCommand>(current, edit_.data(), _text, _cursorPosition, _autoFormatted);
        if (current && const_cast<TextEditUndoCommand*>(current)->mergeWith(next.get()))
            return false;
        auto raw = next.release();
        push(raw);
        // push may have merged it once more (same id) and deleted it
        if (index() > 0 && command(index() - 1) == raw)
            raw->setApplied(true);
        return true;
    }
} // namespace Ui
