// One typed character and its deletion in a composer holding 2,000 characters: through the
// composer's edit in its panel (key handling, change processing, the undo record, the height
// check) against the same keys in a plain QTextEdit, in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QTextEdit>

#include "core/coll_helper.h"
#include "gui/app_config.h"
#include "gui/main_window/input_widget/HistoryTextEdit.h"
#include "gui/main_window/input_widget/panels/PanelMain.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/collection_json.h"
#include "gui_bench_configured.h"

namespace
{
    constexpr int documentLength = 2000;

    QApplication& app()
    {
        return gui_bench::configuredApp();
    }

    // Words and spaces, as a long message is written.
    QString longText()
    {
        QString text;
        while (text.size() < documentLength)
            text += QStringLiteral("word ");
        text.truncate(documentLength);
        return text;
    }

    // The edit ignores keys without focus, as it does in the composer.
    void focus(QWidget& _window, QWidget* _edit)
    {
        _window.activateWindow();
        QApplication::setActiveWindow(&_window);
        _edit->setFocus();
        QCoreApplication::processEvents();
    }

    void press(QWidget* _target, int _key, const QString& _text)
    {
        QKeyEvent press(QEvent::KeyPress, _key, Qt::NoModifier, _text);
        QApplication::sendEvent(_target, &press);
    }

    void composerEditKeyPress(benchmark::State& _state)
    {
        app();
        QWidget window;
        window.resize(600, 400);
        auto panel = new Ui::InputPanelMain(&window, nullptr, int(Ui::InputFeature::Attach) | int(Ui::InputFeature::Ptt),
                                            int(Ui::InputWidgetMode::Chat));
        panel->setGeometry(0, 0, 600, 300);
        window.show();
        auto edit = panel->getTextEdit();
        edit->setPlainText(longText(), false);
        edit->moveCursor(QTextCursor::End);
        edit->processTextChange();
        focus(window, edit);
        press(edit, Qt::Key_A, QStringLiteral("a"));
        if (edit->getPlainText().size() != documentLength + 1)
        {
            _state.SkipWithError("the key did not reach the edit");
            return;
        }
        press(edit, Qt::Key_Backspace, QString());
        for (auto _ : _state)
        {
            press(edit, Qt::Key_A, QStringLiteral("a"));
            edit->processTextChange();
            press(edit, Qt::Key_Backspace, QString());
            edit->processTextChange();
        }
        _state.SetItemsProcessed(_state.iterations() * 2);
    }
    BENCHMARK(composerEditKeyPress)->Unit(benchmark::kMicrosecond);

    void plainTextEditKeyPress(benchmark::State& _state)
    {
        app();
        QWidget window;
        window.resize(600, 400);
        auto edit = new QTextEdit(&window);
        edit->setGeometry(0, 0, 600, 300);
        window.show();
        edit->setPlainText(longText());
        edit->moveCursor(QTextCursor::End);
        focus(window, edit);
        press(edit, Qt::Key_A, QStringLiteral("a"));
        if (edit->toPlainText().size() != documentLength + 1)
        {
            _state.SkipWithError("the key did not reach the edit");
            return;
        }
        press(edit, Qt::Key_Backspace, QString());
        for (auto _ : _state)
        {
            press(edit, Qt::Key_A, QStringLiteral("a"));
            press(edit, Qt::Key_Backspace, QString());
        }
        _state.SetItemsProcessed(_state.iterations() * 2);
    }
    BENCHMARK(plainTextEditKeyPress)->Unit(benchmark::kMicrosecond);
} // namespace
