// Arbitrary bytes pasted as plain text into the composer's edit, a piece at a time, each change
// processed as the composer does, then undone and redone: nothing crashes, the undo history
// never holds more states than its limit, and redo after undo gives back the recorded text.
#include <cstdint>
#include <cstdlib>

#include <QApplication>
#include <QMimeData>

#include "gui/main_window/input_widget/HistoryTextEdit.h"
#include "gui/main_window/input_widget/HistoryUndoStack.h"

namespace
{
    class FuzzEdit : public Ui::HistoryTextEdit
    {
    public:
        FuzzEdit() : HistoryTextEdit(nullptr) {}
        using HistoryTextEdit::insertFromMimeData;
    };

    QApplication& application()
    {
        static int argc = 1;
        static char name[] = "history_text_edit";
        static char* argv[] = {name, nullptr};
        static QApplication* app = []
        {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            return new QApplication(argc, argv);
        }();
        return *app;
    }

    void check(bool _ok)
    {
        if (!_ok)
            std::abort();
    }
} // namespace

// fontconfig keeps its caches until exit, which the leak check at exit reports
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    application();
    FuzzEdit edit;
    auto stack = edit.getUndoStack();
    // a zero byte ends one paste and starts the next, so that the history fills up
    size_t start = 0;
    for (size_t i = 0; i <= _size; ++i)
    {
        if (i < _size && _data[i] != 0)
            continue;
        QMimeData mime;
        mime.setData(QStringLiteral("text/plain"), QByteArray(reinterpret_cast<const char*>(_data + start), int(i - start)));
        edit.insertFromMimeData(&mime);
        edit.processTextChange();
        check(stack->count() <= stack->undoLimit());
        start = i + 1;
    }

    const Data::FString recorded = stack->topText();
    const bool hadUndo = stack->canUndo();
    edit.undo();
    if (hadUndo)
    {
        check(stack->canRedo());
        edit.redo();
        check(edit.getText() == recorded);
    }
    edit.processTextChange();
    check(stack->count() <= stack->undoLimit());
    return 0;
}
