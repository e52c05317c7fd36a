#include <gtest/gtest.h>

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTranslator>
#include <QVariantAnimation>

#include "gui/cache/emoji/Emoji.h"
#include "gui/main_window/input_widget/HistoryTextEdit.h"
#include "gui/main_window/input_widget/HistoryUndoStack.h"
#include "gui/main_window/input_widget/tests/input_widget_fixture.h"
#include "gui/utils/text_format_utils.h"

using namespace input_widget_testing;

namespace history_text_edit_test_detail
{
    // Opens the menu-building hook to the tests.
    class OpenEdit : public Ui::HistoryTextEdit
    {
    public:
        using HistoryTextEdit::getContextMenu;
        using HistoryTextEdit::HistoryTextEdit;
    };

    enum class Popup
    {
        None,
        Mentions,
    };

    class HistoryTextEditTest : public InputWidgetTest
    {
    protected:
        void SetUp() override
        {
            InputWidgetTest::SetUp();
            Emoji::initEmojiTables();
            page_ = new QWidget(window());
            page_->resize(300, 100);
            edit_ = new OpenEdit(window());
            edit_->setGeometry(0, 120, 300, 60);
            other_ = new QWidget(window());
            other_->setFocusPolicy(Qt::StrongFocus);
            other_->setGeometry(0, 190, 10, 10);
            showActive();
            edit_->setFocus();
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

        // Records the edit's text as the composer's change handler would.
        void record() { edit_->processTextChange(); }

        Ui::MentionCompleter* openMentions()
        {
            auto mentions = new Ui::MentionCompleter(page_);
            mentions->setGeometry(0, 0, 100, 40);
            mentions->show();
            return mentions;
        }

        QString text() const { return edit_->getPlainText(); }
        int cursor() const { return edit_->textCursor().position(); }
        Ui::HistoryUndoStack* stack() const { return edit_->getUndoStack(); }

        QWidget* page_ = nullptr;
        OpenEdit* edit_ = nullptr;
        QWidget* other_ = nullptr;
    };
} // namespace history_text_edit_test_detail
using namespace history_text_edit_test_detail;

TEST_F(HistoryTextEditTest, navigationKeysGoToTheOwnerPageOnlyAtTheEdgesOfTheText)
{
    struct Case
    {
        const char* name;
        QString text;
        int cursor;
        int key;
        Qt::KeyboardModifiers mods;
        bool ownerPage;
        bool emitted;
        int cursorAfter;
        int anchorAfter;
    };
    const Case cases[] = {
        {"Up at the start", "hello", 0, Qt::Key_Up, Qt::NoModifier, true, true, 0, 0},
        {"Ctrl+Up at the start", "hello", 0, Qt::Key_Up, Qt::ControlModifier, true, true, 0, 0},
        {"PageUp at the start", "hello", 0, Qt::Key_PageUp, Qt::NoModifier, true, true, 0, 0},
        {"Shift+PageUp at the start", "hello", 0, Qt::Key_PageUp, Qt::ShiftModifier, true, false, 0, 0},
        {"Down at the end", "hello", 5, Qt::Key_Down, Qt::NoModifier, true, true, 5, 5},
        {"Ctrl+End in an empty edit", "", 0, Qt::Key_End, Qt::ControlModifier, true, true, 0, 0},
        {"Ctrl+End at the end of a text", "hello", 5, Qt::Key_End, Qt::ControlModifier, true, false, 5, 5},
        {"Up without an owner page", "hello", 0, Qt::Key_Up, Qt::NoModifier, false, false, 0, 0},
        {"Up on the first of two lines", "ab\ncd", 1, Qt::Key_Up, Qt::NoModifier, true, false, 0, 0},
        {"Up on the first line, no page", "ab\ncd", 1, Qt::Key_Up, Qt::NoModifier, false, false, 0, 0},
        {"Shift+Down on the last line", "ab\ncd", 4, Qt::Key_Down, Qt::ShiftModifier, true, false, 5, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        edit_->setOwnerPage(c.ownerPage ? page_ : nullptr);
        setText(c.text, c.cursor);
        QSignalSpy nav(edit_, &Ui::HistoryTextEdit::navigationKeyPressed);
        QTest::keyClick(edit_, Qt::Key(c.key), c.mods);
        ASSERT_EQ(nav.count(), c.emitted ? 1 : 0);
        if (c.emitted)
        {
            EXPECT_EQ(nav.at(0).at(0).toInt(), c.key);
            EXPECT_EQ(nav.at(0).at(1).value<Qt::KeyboardModifiers>(), c.mods);
        }
        EXPECT_EQ(cursor(), c.cursorAfter);
        EXPECT_EQ(edit_->textCursor().anchor(), c.anchorAfter);
        EXPECT_EQ(text(), c.text);
    }
}

TEST_F(HistoryTextEditTest, openPopupsTakeTheNavigationKeysFirst)
{
    edit_->setOwnerPage(page_);
    auto mentions = openMentions();
    setText("hello", 2);

    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool toPopup;
    };
    const Case cases[] = {
        {Qt::Key_Up, Qt::NoModifier, true},          {Qt::Key_Down, Qt::NoModifier, true}, {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Return, Qt::NoModifier, true},      {Qt::Key_Tab, Qt::NoModifier, true},  {Qt::Key_A, Qt::NoModifier, false},
        {Qt::Key_Backtab, Qt::ShiftModifier, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(QTest::toString(QKeySequence(c.key)));
        const int before = mentions->receivedKeys().size();
        QTest::keyClick(edit_, c.key, c.mods);
        EXPECT_EQ(mentions->receivedKeys().size() - before, c.toPopup ? 1 : 0);
        // Shift+Tab is the base's, which leaves the focus move to the window
        if (c.key != Qt::Key_Backtab)
        {
            EXPECT_TRUE(edit_->hasFocus()) << "Tab must not move the focus while a popup takes the keys";
        }
        if (c.key == Qt::Key_A)
        {
            EXPECT_EQ(text(), "heallo") << "only the letter reached the text";
        }
    }
}

TEST_F(HistoryTextEditTest, popupReceiversComeInTheirPriority)
{
    EXPECT_TRUE(edit_->getPopupReceivers().isEmpty());

    auto attach = new Ui::AttachFilePopup(window());
    attach->showAnimated(QRect());
    // without an owner page only the attach popup of the window is found
    EXPECT_EQ(edit_->getPopupReceivers(), QList<QWidget*>({attach}));

    edit_->setOwnerPage(page_);
    auto smiles = new Ui::Smiles::SmilesMenu(page_);
    auto suggest = new Ui::Stickers::StickersSuggest(page_);
    auto hiddenMentions = new Ui::MentionCompleter(page_);
    hiddenMentions->hide();
    EXPECT_EQ(edit_->getPopupReceivers(), QList<QWidget*>({attach})) << "closed popups are no receivers";

    smiles->setCurrentHeight(10);
    suggest->setTooltipVisible(true);
    auto mentions = openMentions();
    EXPECT_EQ(edit_->getPopupReceivers(), QList<QWidget*>({mentions, suggest, smiles, attach}));

    mentions->setFixedHeight(0);
    EXPECT_EQ(edit_->getPopupReceivers(), QList<QWidget*>({suggest, smiles, attach})) << "a list of no height is closed";
}

TEST_F(HistoryTextEditTest, tabMovesTheFocusOnlyWithoutPopups)
{
    QWidget::setTabOrder(edit_, other_);
    edit_->setOwnerPage(page_);
    openMentions();
    QTest::keyClick(edit_, Qt::Key_Tab);
    EXPECT_TRUE(edit_->hasFocus());

    page_->findChild<Ui::MentionCompleter*>()->hide();
    QTest::keyClick(edit_, Qt::Key_Tab);
    EXPECT_TRUE(other_->hasFocus());
}

TEST_F(HistoryTextEditTest, undoKeyWithNothingToUndoAndPasteWhileHiddenAreSwallowed)
{
    setText("abc");
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(edit_, &undo);
    EXPECT_TRUE(undo.isAccepted());
    EXPECT_EQ(text(), "abc");

    QApplication::clipboard()->setText("pasted");
    edit_->hide();
    QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), "abc");
    edit_->show();
    edit_->setFocus();
    QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), "abcpasted");
}

TEST_F(HistoryTextEditTest, keypadEnterOnAnEmptyNumberedItemUndoesOneStepFirst)
{
    struct Case
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool listItem;
        int undone;
    };
    const Case cases[] = {
        {"keypad Enter with Shift on an empty item", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, true, 1},
        {"Return with Shift on an empty item", Qt::Key_Return, Qt::ShiftModifier, true, 0},
        {"keypad Enter with Shift on plain text", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        edit_->clearContent();
        stack()->clear();
        stack()->pushState(Data::FString(QStringLiteral("x")), 1, false);
        stack()->pushState(Data::FString(QStringLiteral("y")), 1, false);
        if (c.listItem)
        {
            // a numbered list by its typed start, then a second, empty item
            QTest::keyClicks(edit_, "1. a");
            edit_->processTextChange();
            QTest::keyClick(edit_, Qt::Key_Return, Qt::ShiftModifier);
            // the new item starts with the space of the automatic format, which the change handling drops
            edit_->processTextChange();
            ASSERT_EQ(Utils::getBlockType(edit_->textCursor().blockFormat()), core::data::format_type::ordered_list);
            ASSERT_TRUE(edit_->textCursor().block().text().isEmpty());
        }
        const int before = stack()->index();
        QTest::keyClick(edit_, c.key, c.mods);
        EXPECT_EQ(before - stack()->index(), c.undone);
    }
}

TEST_F(HistoryTextEditTest, constructionSetsTheInputLook)
{
    EXPECT_EQ(edit_->font().family(), "Source Sans Pro");
    EXPECT_EQ(edit_->font().pixelSize(), Utils::scaleValue(15));
    EXPECT_EQ(edit_->font().weight(), 50);
    EXPECT_EQ(int(edit_->enterKeyPolicy()), 4);
    EXPECT_EQ(edit_->styleSheet(),
              "Ui--HistoryTextEdit {background: transparent; border: none; margin: 0; padding: 0; line-height: 16px;}");
    EXPECT_EQ(edit_->document()->defaultStyleSheet(),
              "a { color:" + Styling::getParameters().getColorHex(Styling::StyleVariable::TEXT_PRIMARY) + "; text-decoration:none;}");
    EXPECT_TRUE(edit_->tabChangesFocus());
    EXPECT_TRUE(edit_->acceptDrops());
    EXPECT_EQ(edit_->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(edit_->getMarginFactor(), 1.0);
    EXPECT_TRUE(edit_->getEmoticonReplacer().isEnabled());
}

namespace history_text_edit_test_detail
{
    // Answers one source text of one context, so a test sees which context a text is asked in.
    class OneTextTranslator : public QTranslator
    {
    public:
        QString translate(const char* _context, const char* _source, const char*, int) const override
        {
            return QLatin1String(_context) == QLatin1String("input_widget") && QLatin1String(_source) == QLatin1String("Message")
                       ? QStringLiteral("Nachricht")
                       : QString();
        }
    };
} // namespace history_text_edit_test_detail

TEST_F(HistoryTextEditTest, placeholderIsTheTranslatedMessageText)
{
    EXPECT_EQ(edit_->placeholderCaption(), QStringLiteral("Message"));
    OneTextTranslator translator;
    QCoreApplication::installTranslator(&translator);
    Ui::HistoryTextEdit translated(window());
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(translated.placeholderCaption(), QStringLiteral("Nachricht"));
}

TEST_F(HistoryTextEditTest, placeholderFadesOutOnTheFirstCharacterAndInOnTheLast)
{
    EXPECT_TRUE(edit_->isPlaceholderDrawn());
    QTest::keyClick(edit_, Qt::Key_A);
    ASSERT_EQ(edit_->placeholderAnimation()->state(), QAbstractAnimation::Running);
    EXPECT_TRUE(edit_->isPlaceholderHiding());
    EXPECT_EQ(edit_->placeholderAnimation()->duration(), 200);
    EXPECT_EQ(edit_->fadeOutAnimation()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(edit_->fadeOutAnimation()->duration(), 100);
    EXPECT_TRUE(edit_->isPlaceholderDrawn()) << "drawn while it fades";

    // half way through the hiding it has moved right by half of 80
    edit_->placeholderAnimation()->pause();
    edit_->placeholderAnimation()->setCurrentTime(100);
    EXPECT_EQ(edit_->placeholderOffset(), int(Utils::scaleValue(80) * edit_->placeholderAnimation()->currentValue().toDouble()));
    EXPECT_NEAR(edit_->placeholderOffset(), Utils::scaleValue(40), 1);
    edit_->placeholderAnimation()->stop();
    EXPECT_FALSE(edit_->isPlaceholderDrawn());

    QTest::keyClick(edit_, Qt::Key_Backspace);
    ASSERT_EQ(edit_->placeholderAnimation()->state(), QAbstractAnimation::Running);
    EXPECT_FALSE(edit_->isPlaceholderHiding());
    EXPECT_EQ(edit_->placeholderAnimation()->duration(), 100);
    EXPECT_NE(edit_->fadeOutAnimation()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(edit_->placeholderOffset(), 0);
}

TEST_F(HistoryTextEditTest, placeholderWithoutAnimationFollowsTheText)
{
    edit_->setPlaceholderAnimationEnabled(false);
    setText("abc");
    EXPECT_NE(edit_->placeholderAnimation()->state(), QAbstractAnimation::Running);
    EXPECT_FALSE(edit_->isPlaceholderDrawn());
    edit_->clearContent();
    EXPECT_NE(edit_->placeholderAnimation()->state(), QAbstractAnimation::Running);
    EXPECT_TRUE(edit_->isPlaceholderDrawn());
    EXPECT_TRUE(edit_->isDocumentEmpty());

    // an empty list item is no empty edit for the eye; the base keeps a space in an only item
    // while the user types, so the state is set up directly
    edit_->clearContent();
    {
        const QSignalBlocker blocker(edit_->document());
        auto cursor = edit_->textCursor();
        cursor.setBlockFormat(Utils::makeBlockFormat(core::data::format_type::ordered_list, true, true));
        edit_->setTextCursor(cursor);
    }
    ASSERT_TRUE(edit_->document()->isEmpty());
    ASSERT_TRUE(edit_->isInBlockFormat());
    EXPECT_FALSE(edit_->isPlaceholderDrawn());
}

TEST_F(HistoryTextEditTest, placeholderColourFollowsTheFocus)
{
    ASSERT_TRUE(edit_->hasFocus());
    EXPECT_TRUE(sameRgb(edit_->placeholderColor(), rgbOf(Styling::StyleVariable::BASE_PRIMARY)));
    other_->setFocus();
    EXPECT_TRUE(sameRgb(edit_->placeholderColor(), rgbOf(Styling::StyleVariable::BASE_PRIMARY_ACTIVE)));
}

TEST_F(HistoryTextEditTest, contextMenuUndoAndRedoActOnTheOwnStack)
{
    std::unique_ptr<QMenu> fresh(edit_->getContextMenu());
    ASSERT_TRUE(fresh);
    ASSERT_GE(fresh->actions().size(), 2);
    EXPECT_EQ(fresh->actions().at(0)->text(), "&Undo");
    EXPECT_EQ(fresh->actions().at(1)->text(), "&Redo");
    EXPECT_FALSE(fresh->actions().at(0)->isEnabled());
    EXPECT_FALSE(fresh->actions().at(1)->isEnabled());
    for (auto action : fresh->actions())
    {
        EXPECT_NE(action->objectName(), "edit-undo");
        EXPECT_NE(action->objectName(), "edit-redo");
    }
    fresh.reset();

    setText("a");
    record();
    setText("ab");
    record();
    std::unique_ptr<QMenu> menu(edit_->getContextMenu());
    ASSERT_TRUE(menu->actions().at(0)->isEnabled());
    menu->actions().at(0)->trigger();
    EXPECT_EQ(text(), "a");
    menu.reset(edit_->getContextMenu());
    ASSERT_TRUE(menu->actions().at(1)->isEnabled());
    menu->actions().at(1)->trigger();
    EXPECT_EQ(text(), "ab");
}

TEST_F(HistoryTextEditTest, contextMenuOffersPasteForPicturesAndFiles)
{
    const auto pasteEnabled = [this]
    {
        std::unique_ptr<QMenu> menu(edit_->getContextMenu());
        for (auto action : menu->actions())
        {
            if (action->objectName() == "edit-paste")
                return action->isEnabled();
        }
        ADD_FAILURE() << "no paste action";
        return false;
    };
    struct Case
    {
        const char* name;
        std::function<QMimeData*()> make;
        bool enabled;
    };
    const Case cases[] = {
        {"a picture only",
         []
         {
             auto mime = new QMimeData;
             QImage image(4, 4, QImage::Format_ARGB32);
             image.fill(Qt::red);
             mime->setImageData(image);
             return mime;
         },
         true},
        {"file URLs",
         []
         {
             auto mime = new QMimeData;
             mime->setUrls({QUrl::fromLocalFile("/tmp/picture.png")});
             return mime;
         },
         true},
        {"nothing", [] { return new QMimeData; }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->setMimeData(c.make());
        EXPECT_EQ(pasteEnabled(), c.enabled);
    }
}

TEST_F(HistoryTextEditTest, textChangeProcessingSwitchesTheReplacerAndRecords)
{
    auto& replacer = edit_->getEmoticonReplacer();
    struct Case
    {
        const char* name;
        QString previous;
        QString current;
        int cursor;
        bool replacerBefore;
        bool replacerAfter;
        QStringList requests;
        int recorded;
    };
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const Case cases[] = {
        {"same text as the current state", "abc", "abc", -1, false, true, {}, 0},
        {"one more letter", "ab", "abc", -1, false, true, {}, 1},
        {"space after a word", "hi :)", "hi :) ", -1, true, true, {":)"}, 1},
        {"space in the middle", "hi there", "hi  there", 3, true, true, {"hi"}, 1},
        {"an emoji after the space ends the text", "ab", "ab " + smile, 3, true, true, {}, 1},
        {"an emoji after the space, more text follows", "ab", "ab " + smile + "x", 3, true, true, {"ab"}, 1},
        {"cleared", "ab", "", -1, false, true, {}, 1},
        {"one letter less", "abc", "ab", -1, false, false, {}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        stack()->clear();
        stack()->pushState(Data::FString(c.previous), c.previous.size(), false);
        setText(c.current, c.cursor);
        replacer.setEnabled(c.replacerBefore);
        replacer.clearRequests();
        const int before = stack()->count();
        edit_->processTextChange();
        EXPECT_EQ(replacer.isEnabled(), c.replacerAfter);
        EXPECT_EQ(replacer.requests(), c.requests);
        EXPECT_EQ(stack()->count() - before, c.recorded);
    }
}

TEST_F(HistoryTextEditTest, leadingSpaceOfAnAutomaticFormatIsDropped)
{
    struct Case
    {
        QString text;
        bool autoFormatted;
        QString after;
        bool flagAfter;
    };
    const Case cases[] = {
        {" abc", true, "abc", false},
        {" abc", false, " abc", false},
        {" ", true, " ", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.toStdString() + (c.autoFormatted ? " auto" : ""));
        stack()->clear();
        setText(c.text);
        edit_->setFormatChanged(c.autoFormatted);
        edit_->processTextChange();
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(edit_->isFormatChanged(), c.flagAfter);
    }
}

TEST_F(HistoryTextEditTest, undoAndRedoKeysSwitchTheReplacer)
{
    setText("a");
    record();
    setText("ab");
    record();
    auto& replacer = edit_->getEmoticonReplacer();
    QTest::keyClick(edit_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), "a");
    EXPECT_FALSE(replacer.isEnabled());
    QTest::keyClick(edit_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), "ab");
    EXPECT_TRUE(replacer.isEnabled());
}

TEST_F(HistoryTextEditTest, undoLookingAtAMentionAsksForItsCompletion)
{
    struct Case
    {
        QString kept;
        int expected; // -1: nothing
    };
    const Case cases[] = {
        {"hi @jo", 3},
        {"hi jo", -1},
        {"hi @", 3},
        {"hi @jo x", -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kept.toStdString());
        stack()->clear();
        stack()->pushState(Data::FString(c.kept), c.kept.size(), false);
        stack()->pushState(Data::FString(c.kept + "z"), c.kept.size() + 1, false);
        setText(c.kept + "z");
        QSignalSpy spy(edit_, &Ui::HistoryTextEdit::needsMentionComplete);
        edit_->undo();
        ASSERT_EQ(text(), c.kept);
        ASSERT_EQ(spy.count(), c.expected < 0 ? 0 : 1);
        if (c.expected >= 0)
        {
            EXPECT_EQ(spy.at(0).at(0).toInt(), c.expected);
        }
        EXPECT_EQ(cursor(), c.kept.size()) << "the cursor goes back after the signal";
    }
}
