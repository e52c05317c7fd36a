#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include "gui/controls/LineEditEx.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"

namespace
{
    // A window with the edit and a second focusable widget, shown and active.
    struct LineEditWindow
    {
        QWidget window;
        Ui::LineEditEx* edit;
        QLineEdit* other;

        explicit LineEditWindow(const Ui::LineEditEx::Options& _options = {})
        {
            auto layout = new QVBoxLayout(&window);
            edit = new Ui::LineEditEx(&window, _options);
            other = new QLineEdit(&window);
            layout->addWidget(edit);
            layout->addWidget(other);
            window.show();
            window.activateWindow();
            edit->setFocus();
            QApplication::processEvents();
        }
    };

    // The built-in themes loaded, so that colour roles differ.
    class ThemedLineEdit : public styles_testing::ThemesTest
    {
    protected:
        void SetUp() override
        {
            ThemesTest::SetUp();
            applySettings(QByteArray());
        }
    };
} // namespace

TEST(LineEditEx, keySignals)
{
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        bool autoRepeat;
        const char* signal;
        int expected;
    };
    const Case cases[] = {
        {"escape", Qt::Key_Escape, Qt::NoModifier, false, SIGNAL(escapePressed()), 1},
        {"held escape", Qt::Key_Escape, Qt::NoModifier, true, SIGNAL(escapePressed()), 0},
        {"return", Qt::Key_Return, Qt::NoModifier, false, SIGNAL(enter()), 1},
        {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, false, SIGNAL(enter()), 1},
        {"shift return", Qt::Key_Return, Qt::ShiftModifier, false, SIGNAL(enter()), 0},
        {"ctrl return", Qt::Key_Return, Qt::ControlModifier, false, SIGNAL(enter()), 0},
        {"up", Qt::Key_Up, Qt::NoModifier, false, SIGNAL(upArrow()), 1},
        {"down", Qt::Key_Down, Qt::NoModifier, false, SIGNAL(downArrow()), 1},
    };
    for (const auto& c : cases)
    {
        LineEditWindow w;
        QSignalSpy spy(w.edit, c.signal);
        QKeyEvent event(QEvent::KeyPress, c.key, c.mods, QString(), c.autoRepeat);
        QApplication::sendEvent(w.edit, &event);
        EXPECT_EQ(spy.count(), c.expected) << c.name;
    }
}

TEST(LineEditEx, backspaceOnEmptyTextStillReachesTheBase)
{
    LineEditWindow w;
    QSignalSpy empty(w.edit, &Ui::LineEditEx::emptyTextBackspace);
    QTest::keyClick(w.edit, Qt::Key_Backspace);
    EXPECT_EQ(empty.count(), 1);

    // with text the base class deletes and no signal comes
    QTest::keyClicks(w.edit, "ab");
    QTest::keyClick(w.edit, Qt::Key_Backspace);
    EXPECT_EQ(w.edit->text(), QStringLiteral("a"));
    EXPECT_EQ(empty.count(), 1);
}

TEST(LineEditEx, tabKeepsTheFocusOnlyWhenSwallowed)
{
    for (bool swallowed : {true, false})
    {
        Ui::LineEditEx::Options options;
        if (swallowed)
            options.noPropagateKeys.insert(Qt::Key_Tab);
        LineEditWindow w(options);
        ASSERT_TRUE(w.edit->hasFocus());
        QSignalSpy tab(w.edit, &Ui::LineEditEx::tab);
        QTest::keyClick(w.edit, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(tab.count(), 1) << swallowed;
        EXPECT_EQ(w.edit->hasFocus(), swallowed);
        EXPECT_EQ(w.other->hasFocus(), !swallowed);
    }
}

TEST(LineEditEx, focusOutExceptOnWindowDeactivation)
{
    LineEditWindow w;
    QSignalSpy out(w.edit, &Ui::LineEditEx::focusOut);
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w.edit, &deactivated);
    EXPECT_EQ(out.count(), 0);
    QFocusEvent clicked(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(w.edit, &clicked);
    EXPECT_EQ(out.count(), 1);
}

TEST(LineEditEx, excludedSymbolsAreStrippedIgnoringCase)
{
    {
        Ui::LineEditEx::Options options;
        options.excludedSymbols.insert('-');
        LineEditWindow w(options);
        QApplication::clipboard()->setText(QStringLiteral("a-b"));
        w.edit->paste();
        EXPECT_EQ(w.edit->text(), QStringLiteral("ab"));
    }
    {
        Ui::LineEditEx::Options options;
        options.excludedSymbols.insert('A');
        LineEditWindow w(options);
        QTest::keyClicks(w.edit, "a");
        EXPECT_EQ(w.edit->text(), QString());
    }
}

TEST(LineEditEx, wheelStepIsOneScroll)
{
    LineEditWindow w;
    QSignalSpy scrolled(w.edit, &Ui::LineEditEx::scrolled);
    QWheelEvent wheel(QPointF(5, 5), w.edit->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.edit, &wheel);
    ASSERT_EQ(scrolled.count(), 1);
    EXPECT_EQ(scrolled.at(0).at(0).toInt(), 1);
}

TEST_F(ThemedLineEdit, textColourFollowsStateAndText)
{
    ASSERT_NE(Styling::getColor(Styling::StyleVariable::BASE_TERTIARY), Styling::getColor(Styling::StyleVariable::TEXT_SOLID));
    LineEditWindow w;
    const auto textColor = [&w] { return w.edit->palette().color(QPalette::Active, QPalette::Text); };
    EXPECT_EQ(textColor(), Styling::getColor(Styling::StyleVariable::BASE_TERTIARY));
    w.edit->setText(QStringLiteral("x"));
    EXPECT_EQ(textColor(), Styling::getColor(Styling::StyleVariable::TEXT_SOLID));
    w.edit->setEnabled(false);
    w.edit->hide();
    w.edit->show();
    EXPECT_EQ(textColor(), Styling::getColor(Styling::ThemeColorKey(Styling::StyleVariable::BASE_TERTIARY, 0.4)));
    EXPECT_EQ(w.edit->palette().color(QPalette::Active, QPalette::Highlight),
              Styling::getColor(Styling::ThemeColorKey(Styling::StyleVariable::PRIMARY, 0.3)));
}
