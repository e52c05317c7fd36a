#include <functional>

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "gui/controls/GeneralDialog.h"
#include "gui/controls/TextEditEx.h"
#include "gui/controls/UrlEditDialog.h"
#include "gui/gui_settings.h"
#include "gui/main_window/MainWindow.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/utils/text_format_utils.h"
#include "gui/utils/utils.h"

using ft = core::data::format_type;

namespace
{
    // The message input's kind of edit: formats allowed.
    class FormattingEdit : public Ui::TextEditEx
    {
    public:
        explicit FormattingEdit(QWidget* _parent, bool _allowed = true)
            : TextEditEx(_parent, QFont(), Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID), true, true, true)
        {
            setFormattingAllowed(_allowed);
        }

        QMenu* contextMenuForTest() { return getContextMenu(); }
    };

    class TextEditTest : public gui_testing::DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            Ui::getGuiSettings()->clear();
            edit = new FormattingEdit(&window);
            edit->setFixedWidth(400);
            window.resize(420, 300);
            window.show();
            window.activateWindow();
            edit->setFocus();
            QApplication::processEvents();
            ASSERT_TRUE(edit->hasFocus());
        }

        void TearDown() override
        {
            Ui::getGuiSettings()->clear();
            DispatcherTest::TearDown();
        }

        void press(int _key, Qt::KeyboardModifiers _mods = Qt::NoModifier, const QString& _text = QString())
        {
            QKeyEvent event(QEvent::KeyPress, _key, _mods, _text);
            QApplication::sendEvent(edit, &event);
        }

        void type(const QString& _text)
        {
            for (QChar c : _text)
                press(c == u' ' ? Qt::Key_Space : int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        }

        void select(int _from, int _to)
        {
            auto cursor = edit->textCursor();
            cursor.setPosition(_from);
            cursor.setPosition(_to, QTextCursor::KeepAnchor);
            edit->setTextCursor(cursor);
        }

        void moveTo(int _pos)
        {
            auto cursor = edit->textCursor();
            cursor.setPosition(_pos);
            edit->setTextCursor(cursor);
        }

        // "type:offset:length" of every range, sorted, and the text
        static std::string describe(const Data::FString& _text)
        {
            std::vector<std::string> ranges;
            for (const auto& r : _text.formatting())
                ranges.push_back(std::to_string(int(r.type)) + ":" + std::to_string(r.range.offset) + ":" + std::to_string(r.range.length));
            std::sort(ranges.begin(), ranges.end());
            std::string result = _text.string().toStdString() + "|";
            for (const auto& r : ranges)
                result += r + " ";
            return result;
        }

        // block type and group flags of each block: "128fl" etc.
        std::string blocks() const
        {
            std::string result;
            for (auto b = edit->document()->begin(); b.isValid(); b = b.next())
            {
                const auto f = b.blockFormat();
                result += std::to_string(int(Utils::getBlockType(f)));
                if (Utils::getBlockType(f) != ft::none)
                    result += std::string(Utils::isFirstOfGroup(f) ? "f" : "") + (Utils::isLastOfGroup(f) ? "l" : "");
                result += " ";
            }
            return result;
        }

        void setFormatted(const QString& _text, std::initializer_list<core::data::range_format> _ranges)
        {
            edit->setFormattedText(Data::FStringView(Data::FString(_text, core::data::format(_ranges))));
        }

        QWidget window;
        FormattingEdit* edit = nullptr;
    };
} // namespace

TEST_F(TextEditTest, enterKeyPolicy)
{
    using Policy = Ui::TextEditEx::EnterKeyPolicy;
    const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::MetaModifier, Qt::AltModifier};
    // per modifier above: s = sends, n = new line, - = nothing
    struct Case
    {
        Policy policy;
        int setting;
        const char* expected;
    };
    const Case cases[] = {
        {Policy::None, 0, "-----"},
        {Policy::NewLine, 0, "nnnnn"},
        {Policy::Send, 0, "sssss"},
        {Policy::SendAndNewLine, 0, "sssss"},
        {Policy::FollowSettings, 0, "snnn-"},
        {Policy::FollowSettings, 1, "snnn-"},
        {Policy::FollowSettings, Qt::Key_Shift, "nsnn-"},
        {Policy::FollowSettings, Qt::Key_Control, "nnsn-"},
        {Policy::FollowSettings, Qt::Key_Meta, "nnns-"},
        {Policy::FollowSettings, 42, "-----"},
    };
    for (const auto& c : cases)
    {
        Ui::getGuiSettings()->setIntValue(QStringLiteral("key1_to_send_message"), c.setting);
        edit->setEnterKeyPolicy(c.policy);
        for (int m = 0; m < 5; ++m)
        {
            edit->clearContent();
            edit->insertText(QStringLiteral("ab"));
            QSignalSpy sent(edit, &Ui::TextEditEx::enter);
            press(Qt::Key_Return, mods[m]);
            const char got = sent.count() ? 's' : (edit->document()->blockCount() == 2 ? 'n' : '-');
            const auto where =
                "policy " + std::to_string(int(c.policy)) + " setting " + std::to_string(c.setting) + " mod " + std::to_string(m);
            EXPECT_EQ(got, c.expected[m]) << where;
            EXPECT_EQ(edit->isSendCombination(mods[m]), c.expected[m] == 's' || (c.policy == Policy::SendAndNewLine)) << where;
            if (c.policy != Policy::SendAndNewLine)
                EXPECT_EQ(edit->isNewLineCombination(mods[m]), c.expected[m] == 'n') << where;
            else
                EXPECT_TRUE(edit->isNewLineCombination(mods[m])) << where;
        }
    }
}

TEST_F(TextEditTest, keysWithoutFocusChangeNothing)
{
    QLineEdit other(&window);
    other.show();
    other.setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(edit->hasFocus());
    QSignalSpy pressed(edit, &Ui::TextEditEx::keyPressed);
    QSignalSpy escape(edit, &Ui::TextEditEx::escapePressed);
    press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    press(Qt::Key_Escape);
    EXPECT_EQ(edit->toPlainText(), QString());
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(escape.count(), 0);
}

TEST_F(TextEditTest, keysAtMaxLengthAndSelection)
{
    QSignalSpy pressed(edit, &Ui::TextEditEx::keyPressed);
    edit->setMaxTextLength(3);
    type(QStringLiteral("abcd"));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("abc"));
    ASSERT_FALSE(pressed.isEmpty());
    EXPECT_EQ(pressed.at(0).at(0).toInt(), int(Qt::Key_A));
    press(Qt::Key_Left);
    EXPECT_EQ(edit->textCursor().position(), 2);

    // Shift+Up on the first line selects to the start
    press(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(edit->textCursor().selectionStart(), 0);
    EXPECT_EQ(edit->textCursor().selectionEnd(), 2);
}

TEST_F(TextEditTest, fittedHeight)
{
    EXPECT_EQ(edit->maxHeight(), Utils::scaleValue(250));
    QSignalSpy heights(edit, &Ui::TextEditEx::updateHeight);
    edit->setMaxHeight(edit->maxHeight());
    EXPECT_EQ(heights.count(), 0);

    edit->setHeightOffset(4);
    type(QStringLiteral("a"));
    const int documentHeight = edit->document()->documentLayout()->documentSize().toSize().height();
    EXPECT_EQ(edit->height(), std::min(documentHeight + 4, edit->maxHeight()));

    edit->setHeightOffset(0);
    edit->setMaxHeight(40);
    EXPECT_GT(heights.count(), 0);
    for (int i = 0; i < 10; ++i)
        press(Qt::Key_Return, Qt::ShiftModifier);
    edit->setEnterKeyPolicy(Ui::TextEditEx::EnterKeyPolicy::NewLine);
    for (int i = 0; i < 10; ++i)
        press(Qt::Key_Return);
    EXPECT_EQ(edit->height(), 40);

    // a programmatic edit never fits below the floor
    edit->setHeightOffset(0);
    edit->setMaxHeight(5);
    edit->setPlainText(QStringLiteral("x\ny"));
    EXPECT_EQ(edit->height(), Utils::scaleValue(20));
}

TEST_F(TextEditTest, plainTextReadsBack)
{
    edit->setPlainText(QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(edit->getPlainText(), QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(edit->getPlainText(5, 5), QString());
    EXPECT_EQ(edit->getPlainText(5, 3), QString());
    EXPECT_EQ(edit->getPlainText(4, 7), QStringLiteral("two"));

    edit->clearContent();
    edit->insertText(QString::fromUtf16(u"a\u00A0b\u00ADc\u2028d"));
    EXPECT_EQ(edit->getPlainText(), QStringLiteral("a bc\nd"));
    for (char16_t c : {u'\u2029', u'\uFDD0', u'\uFDD1'})
    {
        edit->clearContent();
        auto cursor = edit->textCursor();
        cursor.insertText(QStringLiteral("x") + QChar(c) + QStringLiteral("y"));
        EXPECT_EQ(edit->getPlainText(), QStringLiteral("x\ny")) << int(c);
    }
}

TEST_F(TextEditTest, mentionsAreOneUnit)
{
    edit->setMentions({{QStringLiteral("u1@x"), QStringLiteral("Ann Lee")}});
    edit->insertMention(QStringLiteral("u1@x"), QStringLiteral("Ann Lee"), false);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(describe(edit->getText()), "@[u1@x]|64:0:7 ");
    ASSERT_EQ(edit->getText().formatting().size(), 1u);
    EXPECT_EQ(edit->getText().formatting()[0].data, std::optional<std::string>("@[u1@x]"));

    type(QStringLiteral("z"));
    EXPECT_EQ(describe(edit->getText()), "@[u1@x]z|64:0:7 ");

    press(Qt::Key_Backspace);
    press(Qt::Key_Backspace);
    EXPECT_EQ(edit->toPlainText(), QString());
}

TEST_F(TextEditTest, formattedTextRoundTrips)
{
    setFormatted(QStringLiteral("bold plain"), {{ft::bold, {0, 4}}});
    EXPECT_EQ(describe(edit->getText()), "bold plain|1:0:4 ");

    // a quote in the middle of a plain line starts a block of its own
    edit->clearContent();
    setFormatted(QStringLiteral("ab cd"), {{ft::quote, {3, 2}}});
    EXPECT_EQ(edit->document()->blockCount(), 2);
    EXPECT_EQ(blocks(), "0 128fl ");
    EXPECT_EQ(describe(edit->getText()), "ab \ncd|128:4:2 ");

    // ranges from outside are cut to the text (also one that starts before it), empty ones dropped
    edit->clearContent();
    setFormatted(QStringLiteral("abc"), {{ft::bold, {1, 50}}, {ft::italic, {-1, 2}}, {ft::underline, {0, 0}}});
    EXPECT_EQ(describe(edit->getText()), "abc|1:1:2 2:0:1 ");
}

TEST_F(TextEditTest, userFormatActions)
{
    // bold over a partly bold selection makes all bold, again makes all normal
    for (auto [from, to] : {std::pair{0, 6}, std::pair{2, 8}})
    {
        edit->clearContent();
        setFormatted(QStringLiteral("ab cd ef"), {{ft::bold, {3, 2}}});
        select(from, to);
        QMetaObject::invokeMethod(edit, "onFormatUserAction", Q_ARG(core::data::format_type, ft::bold));
        select(from, to);
        const std::string allBold = edit->getPlainText(from, to).toStdString() + "|1:0:" + std::to_string(to - from) + " ";
        EXPECT_EQ(describe(edit->getText(from, to)), allBold) << from;
        QMetaObject::invokeMethod(edit, "onFormatUserAction", Q_ARG(core::data::format_type, ft::bold));
        EXPECT_FALSE(edit->getText(from, to).hasFormatting());
    }

    // a quote applied inside a quote splits the group
    edit->clearContent();
    setFormatted(QStringLiteral("a\nb\nc"), {{ft::quote, {0, 5}}});
    EXPECT_EQ(blocks(), "128f 128 128l ");
    select(2, 3);
    QMetaObject::invokeMethod(edit, "onFormatUserAction", Q_ARG(core::data::format_type, ft::quote));
    EXPECT_EQ(blocks(), "128fl 0 128fl ");

    // no inline format inside a code block
    edit->clearContent();
    setFormatted(QStringLiteral("code"), {{ft::pre, {0, 4}}});
    select(1, 3);
    EXPECT_FALSE(edit->canApplyFormat(ft::bold, false));
    QMetaObject::invokeMethod(edit, "onFormatUserAction", Q_ARG(core::data::format_type, ft::bold));
    EXPECT_EQ(describe(edit->getText()), "code|256:0:4 ");
}

TEST_F(TextEditTest, keysAroundBlockFormats)
{
    edit->setEnterKeyPolicy(Ui::TextEditEx::EnterKeyPolicy::NewLine);
    // Enter in a non-empty item starts a new item beginning with a space
    setFormatted(QStringLiteral("item"), {{ft::unordered_list, {0, 4}}});
    moveTo(4);
    press(Qt::Key_Return);
    EXPECT_EQ(blocks(), "1024f 1024l ");
    EXPECT_EQ(edit->getPlainText(), QStringLiteral("item\n "));
    EXPECT_TRUE(edit->isFormatChanged());

    // Enter on an empty last item ends the list
    edit->clearContent();
    setFormatted(QStringLiteral("item\nx"), {{ft::unordered_list, {0, 6}}});
    select(5, 6);
    press(Qt::Key_Delete);
    moveTo(5);
    press(Qt::Key_Return);
    EXPECT_EQ(blocks(), "1024fl 0 ");

    // Backspace at the start of the first item makes it plain
    edit->clearContent();
    setFormatted(QStringLiteral("a\nb"), {{ft::ordered_list, {0, 3}}});
    moveTo(0);
    press(Qt::Key_Backspace);
    EXPECT_EQ(blocks(), "0 512fl ");

    // "1." and Space in an empty plain block start an ordered list
    edit->clearContent();
    type(QStringLiteral("1. x"));
    EXPECT_EQ(blocks(), "512fl ");
    EXPECT_EQ(edit->getPlainText(), QStringLiteral(" x"));
}

TEST_F(TextEditTest, typingFormats)
{
    const std::string link = "https://example.org";
    struct Case
    {
        const char* name;
        core::data::range_format format;
        int at;
        const char* expected;
    };
    const Case cases[] = {
        {"after a link", {ft::link, {0, 2}, link}, 2, "abzc|32:0:2 "},
        {"after bold", {ft::bold, {0, 2}}, 2, "abzc|1:0:3 "},
        {"at a block start", {ft::bold, {0, 2}}, 0, "zabc|1:1:2 "},
    };
    for (const auto& c : cases)
    {
        edit->clearContent();
        edit->setFormattedText(Data::FStringView(Data::FString(QStringLiteral("abc"), core::data::format{c.format})));
        moveTo(c.at);
        type(QStringLiteral("z"));
        EXPECT_EQ(describe(edit->getText()), c.expected) << c.name;
    }
}

TEST_F(TextEditTest, imagesKeepTheirPictureUnderFormats)
{
    edit->mergeResources(QStringLiteral("emoji-1\t:)"));
    QTextImageFormat image;
    image.setName(QStringLiteral("emoji-1"));
    edit->insertText(QStringLiteral("a"));
    edit->textCursor().insertImage(image);
    edit->insertText(QStringLiteral("b"));
    EXPECT_EQ(edit->getPlainText(), QStringLiteral("a:)b"));
    select(0, 3);
    QMetaObject::invokeMethod(edit, "onFormatUserAction", Q_ARG(core::data::format_type, ft::bold));
    QTextCursor probe(edit->document());
    probe.setPosition(2);
    EXPECT_TRUE(probe.charFormat().isImageFormat());
    EXPECT_EQ(probe.charFormat().toImageFormat().name(), QStringLiteral("emoji-1"));
    EXPECT_TRUE(Utils::hasCharFormat(probe.charFormat(), ft::bold));
}

TEST_F(TextEditTest, contextMenuWithFormats)
{
    Ui::MainWindow mainWindow(nullptr, false, false, QString());
    FormattingEdit withActions(&window);
    withActions.show();
    withActions.setFocus();
    withActions.insertText(QStringLiteral("some text"));
    auto cursor = withActions.textCursor();
    cursor.select(QTextCursor::Document);
    withActions.setTextCursor(cursor);

    std::unique_ptr<QMenu> menu(withActions.contextMenuForTest());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->property("automationName").toString(), QStringLiteral("AS ChatInput contextMenu"));
    EXPECT_EQ(menu->minimumWidth(), Utils::scaleValue(212));
    auto formatMenu = menu->findChild<QMenu*>();
    ASSERT_NE(formatMenu, nullptr);
    EXPECT_EQ(formatMenu->property("automationName").toString(), QStringLiteral("AS ChatInput contextMenuFormat"));
    EXPECT_EQ(formatMenu->title(), QStringLiteral("Format"));
    std::vector<ft> order;
    for (auto action : formatMenu->actions())
    {
        for (const auto& [type, a] : mainWindow.getFormatActions())
        {
            if (a == action)
                order.push_back(type);
        }
    }
    const std::vector<ft> expected = {ft::bold,           ft::italic,       ft::underline, ft::strikethrough, ft::inline_code, ft::link,
                                      ft::unordered_list, ft::ordered_list, ft::quote,     ft::pre,           ft::none};
    EXPECT_EQ(order, expected);

    FormattingEdit plain(&window, false);
    std::unique_ptr<QMenu> plainMenu(plain.contextMenuForTest());
    ASSERT_TRUE(plainMenu);
    EXPECT_EQ(plainMenu->findChild<QMenu*>(), nullptr);
}

namespace
{
    // Runs _act on the link dialog once its loop runs.
    QTimer* onLinkDialog(std::function<void(Ui::UrlEditDialog*)> _act)
    {
        auto timer = new QTimer();
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout,
                         [timer, _act]
                         {
                             auto dialog = qobject_cast<Ui::UrlEditDialog*>(Ui::GeneralDialog::getVisibleDialog());
                             if (!Ui::GeneralDialog::isActive() || !dialog)
                                 return;
                             timer->stop();
                             timer->deleteLater();
                             _act(dialog);
                         });
        timer->start();
        return timer;
    }
} // namespace

TEST_F(TextEditTest, linkActionAsksForTheAddress)
{
    Ui::MainWindow main(nullptr, false, false, QString());
    main.resize(800, 600);
    main.show();
    const auto refocus = [this]
    {
        window.activateWindow();
        edit->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
    };
    setFormatted(QStringLiteral("see the docs here"), {});
    refocus();

    // a new link: the dialog shows the selected text and starts empty
    QString shownUrl = QStringLiteral("unset");
    onLinkDialog(
        [&](Ui::UrlEditDialog* _d)
        {
            shownUrl = _d->getUrl();
            _d->urlEdit()->setPlainText(QStringLiteral("https://example.org/docs"), false);
            _d->accept();
        });
    select(8, 12);
    QMetaObject::invokeMethod(edit, "onFormatUserAction", Q_ARG(core::data::format_type, ft::link));
    EXPECT_EQ(shownUrl, QString());
    auto text = edit->getText();
    EXPECT_EQ(describe(text), "see the docs here|32:8:4 ");
    ASSERT_EQ(text.formatting().size(), 1u);
    EXPECT_EQ(text.formatting()[0].data.value_or(""), "https://example.org/docs");
    EXPECT_FALSE(edit->textCursor().hasSelection());
    EXPECT_EQ(edit->textCursor().position(), 12);

    // the link again: the dialog starts with its address; cancelling changes nothing
    refocus();
    onLinkDialog(
        [&](Ui::UrlEditDialog* _d)
        {
            shownUrl = _d->getUrl();
            _d->urlEdit()->setPlainText(QStringLiteral("https://other.example"), false);
            _d->rejectDialog({});
        });
    select(8, 12);
    QMetaObject::invokeMethod(edit, "onFormatUserAction", Q_ARG(core::data::format_type, ft::link));
    EXPECT_EQ(shownUrl, QStringLiteral("https://example.org/docs"));
    EXPECT_EQ(edit->getText(), text);

    // a blank selection opens nothing
    bool opened = false;
    auto watch = onLinkDialog(
        [&](Ui::UrlEditDialog* _d)
        {
            opened = true;
            _d->rejectDialog({});
        });
    refocus();
    select(3, 4);
    EXPECT_FALSE(edit->canApplyFormat(ft::link, false));
    QMetaObject::invokeMethod(edit, "onFormatUserAction", Q_ARG(core::data::format_type, ft::link));
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    delete watch;
}

namespace
{
    QStringList& debugLines()
    {
        static QStringList lines;
        return lines;
    }

    void collectDebugLines(QtMsgType _type, const QMessageLogContext&, const QString& _text)
    {
        if (_type == QtDebugMsg)
            debugLines() << _text;
    }
} // namespace

TEST_F(TextEditTest, debugInfoListsFramesAndBlocks)
{
    setFormatted(QStringLiteral("a\nbc\nd"), {{ft::quote, {0, 4}}});
    debugLines().clear();
    const auto previous = qInstallMessageHandler(collectDebugLines);
    edit->printDebugInfo();
    qInstallMessageHandler(previous);
    ASSERT_EQ(debugLines().size(), 4);
    EXPECT_TRUE(debugLines()[0].startsWith(QStringLiteral("\"frame:\" \"[0;6]\" QTextFrame("))) << debugLines()[0].toStdString();
    EXPECT_EQ(debugLines()[1], QStringLiteral("    block #0:  quote first,last=1,0 [0;2] a"));
    EXPECT_EQ(debugLines()[2], QStringLiteral("    block #1:  quote first,last=0,1 [2;5] bc"));
    EXPECT_EQ(debugLines()[3], QStringLiteral("    block #2:  none first,last=0,0 [5;7] d"));
}
