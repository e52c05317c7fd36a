#include <gtest/gtest.h>

#include <QTest>

#include "gui/controls/TextEditEx.h"
#include "gui/fonts.h"
#include "gui/main_window/input_widget/HistoryUndoStack.h"
#include "gui/main_window/input_widget/TextEditUndoCommand.h"
#include "gui/main_window/input_widget/tests/input_widget_fixture.h"
#include "gui/remote_config.h"
#include "gui/tests/log_capture.h"

using namespace input_widget_testing;

namespace undo_stack_test_detail
{
    class UndoStackTest : public InputWidgetTest
    {
    protected:
        void SetUp() override
        {
            InputWidgetTest::SetUp();
            edit_ = makeEdit();
            stack_ = new Ui::HistoryUndoStack(edit_);
        }

        void TearDown() override
        {
            Logic::updateRemoteConfigText("{}");
            InputWidgetTest::TearDown();
        }

        Ui::TextEditEx* makeEdit()
        {
            auto edit = new Ui::TextEditEx(window(), Fonts::appFontScaled(15), Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID),
                                           true, false);
            edit->resize(200, 60);
            return edit;
        }

        // What the edit's change handling does after each change.
        void type(const QString& _chars)
        {
            for (const QChar c : _chars)
            {
                auto cursor = edit_->textCursor();
                cursor.insertText(QString(c));
                edit_->setTextCursor(cursor);
                stack_->pushText(edit_->getText());
            }
        }

        void setText(const QString& _text, int _cursor = -1)
        {
            edit_->setPlainText(_text, false);
            auto cursor = edit_->textCursor();
            if (_cursor < 0)
                cursor.movePosition(QTextCursor::End);
            else
                cursor.setPosition(_cursor);
            edit_->setTextCursor(cursor);
        }

        QString text() const { return edit_->getPlainText(); }
        int cursor() const { return edit_->textCursor().position(); }

        Ui::TextEditEx* edit_ = nullptr;
        Ui::HistoryUndoStack* stack_ = nullptr;
    };
} // namespace undo_stack_test_detail
using namespace undo_stack_test_detail;

TEST_F(UndoStackTest, undoStepsBackOneTypedCharacterAtATime)
{
    struct Case
    {
        bool emptyFirst;
        QStringList afterUndos;
    };
    const Case cases[] = {
        // the first state has nothing before it
        {false, {"ab", "a", "a"}},
        {true, {"ab", "a", ""}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.emptyFirst);
        setText(QString());
        stack_->clear();
        if (c.emptyFirst)
            stack_->pushText(edit_->getText());
        type(QStringLiteral("abc"));
        const int recorded = stack_->count();
        EXPECT_EQ(recorded, c.emptyFirst ? 4 : 3);
        for (const auto& expected : c.afterUndos)
        {
            stack_->undo();
            EXPECT_EQ(text(), expected);
            EXPECT_EQ(cursor(), text().size());
        }
        // restoring records nothing
        EXPECT_EQ(stack_->count(), recorded);
        while (stack_->canRedo())
            stack_->redo();
        EXPECT_EQ(text(), QStringLiteral("abc"));
        EXPECT_EQ(stack_->topText().string(), QStringLiteral("abc"));
    }
}

TEST_F(UndoStackTest, recordingAndMerging)
{
    // the same text twice: one state, the newer cursor
    EXPECT_TRUE(stack_->pushState(Data::FString(QStringLiteral("hello")), 5, false));
    EXPECT_FALSE(stack_->pushState(Data::FString(QStringLiteral("hello")), 2, false));
    EXPECT_EQ(stack_->count(), 1);
    EXPECT_TRUE(stack_->pushState(Data::FString(QStringLiteral("hello!")), 6, false));
    stack_->undo();
    stack_->redo();
    stack_->undo();
    EXPECT_EQ(text(), QStringLiteral("hello"));
    EXPECT_EQ(cursor(), 2);

    // a word made bold keeps its characters but is a new state
    stack_->clear();
    EXPECT_TRUE(stack_->pushState(Data::FString(QStringLiteral("word")), 4, false));
    EXPECT_TRUE(stack_->pushState(Data::FString(QStringLiteral("word"), core::data::format_type::bold), 4, false));
    EXPECT_EQ(stack_->count(), 2);
    EXPECT_TRUE(stack_->topText().hasFormatting());

    // the leading space dropped after an automatic block format joins the state with it
    struct Case
    {
        bool currentAutoFormatted;
        bool newAutoFormatted;
        QString newText;
        bool merged;
    };
    const Case cases[] = {
        {true, false, QStringLiteral("item"), true},
        {false, false, QStringLiteral("item"), false},
        {true, true, QStringLiteral("item"), false},
        {true, false, QStringLiteral("ite"), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.newText.toStdString() + (c.currentAutoFormatted ? " auto" : "") + (c.newAutoFormatted ? " new-auto" : ""));
        stack_->clear();
        stack_->pushState(Data::FString(QStringLiteral(" item")), 5, c.currentAutoFormatted);
        EXPECT_EQ(stack_->pushState(Data::FString(c.newText), 4, c.newAutoFormatted), !c.merged);
        EXPECT_EQ(stack_->count(), c.merged ? 1 : 2);
        if (c.merged)
        {
            EXPECT_EQ(stack_->topText().string(), QStringLiteral(" item"));
        }
    }
}

TEST_F(UndoStackTest, theLimitComesFromTheRemoteConfiguration)
{
    struct Case
    {
        const char* config;
        int limit;
    };
    const Case cases[] = {
        {"{}", 20},
        {R"({"maximum_undo_size": 5})", 5},
        // no limit at all would keep every keystroke's whole text for ever
        {R"({"maximum_undo_size": 0})", 20},
        {R"({"maximum_undo_size": -3})", 20},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.config);
        Logic::updateRemoteConfigText(c.config);
        auto edit = makeEdit();
        Ui::HistoryUndoStack stack(edit);
        EXPECT_EQ(stack.undoLimit(), c.limit);
        QString s;
        for (int i = 0; i < 25; ++i)
        {
            s += QChar('a' + i);
            stack.pushState(Data::FString(s), s.size(), false);
        }
        EXPECT_EQ(stack.count(), c.limit);
        // the oldest state left has nothing before it
        edit->setPlainText(s, false);
        while (stack.canUndo())
            stack.undo();
        EXPECT_EQ(edit->getPlainText(), s.left(25 - c.limit + 1));
        stack.setParent(nullptr);
        delete edit;
    }
}

TEST_F(UndoStackTest, cursorAndAutoFormatFlagOnRestore)
{
    // a cursor beyond the restored text goes to its end
    stack_->pushState(Data::FString(QStringLiteral("hi")), 40, true);
    stack_->pushState(Data::FString(QStringLiteral("hi there")), 8, false);
    setText(QStringLiteral("hi there"));
    edit_->setFormatChanged(false);
    stack_->undo();
    EXPECT_EQ(text(), QStringLiteral("hi"));
    EXPECT_EQ(cursor(), 2);
    // the text changed, so the flag came back with it
    EXPECT_TRUE(edit_->isFormatChanged());

    stack_->redo();
    EXPECT_FALSE(edit_->isFormatChanged());
    // the text already reads as the state: the flag is left alone
    setText(QStringLiteral("hi"));
    edit_->setFormatChanged(false);
    stack_->undo();
    EXPECT_FALSE(edit_->isFormatChanged());
}

TEST_F(UndoStackTest, refusedMergesAndAGoneEdit)
{
    stack_->pushState(Data::FString(QStringLiteral("a")), 1, false);
    auto current = const_cast<QUndoCommand*>(stack_->command(0));
    auto otherEdit = makeEdit();
    Ui::TextEditUndoCommand foreign(nullptr, otherEdit, Data::FString(QStringLiteral("a")), 1, false);
    {
        gui_testing::LogCapture log;
        EXPECT_FALSE(current->mergeWith(&foreign));
        EXPECT_FALSE(current->mergeWith(nullptr));
        EXPECT_EQ(log.count(QStringLiteral("invalid textEditor, command is null or does not match the editor of this stack")), 2);
    }

    // undo and redo after the edit is gone change nothing and do not crash
    stack_->pushState(Data::FString(QStringLiteral("ab")), 2, false);
    stack_->setParent(nullptr);
    delete edit_;
    edit_ = nullptr;
    stack_->undo();
    stack_->redo();
    delete stack_;
}
