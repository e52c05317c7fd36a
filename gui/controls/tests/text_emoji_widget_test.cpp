#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "gui/controls/TextEmojiWidget.h"
#include "gui/controls/tests/controls_fixture.h"
#include "gui/fonts.h"
#include "tests/gui_support/gui_test_support.h"

using namespace controls_testing;

namespace text_emoji_widget_test_detail
{
    class TextEmojiWidgetTest : public ControlsTest
    {
    protected:
        static void SetUpTestSuite() { testing_support::initEmojiCatalogue(); }
    };

    QFont captionFont()
    {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(12);
        return font;
    }

    // "T:text" for a text lexeme, "E" for an emoji.
    QStringList lexemes(const QString& _text, bool _splitAtSpaces, bool _perCharacter)
    {
        Ui::TewLexList list;
        Ui::lexText(_text, list, _splitAtSpaces, _perCharacter);
        QStringList out;
        for (const auto& lex : list.lexemes())
        {
            if (auto text = dynamic_cast<const Ui::TewLexText*>(lex.get()))
                out.push_back(QStringLiteral("T:") + text->text());
            else
                out.push_back(QStringLiteral("E"));
        }
        return out;
    }

    Styling::ColorContainer captionColor()
    {
        return Styling::ColorContainer(Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID));
    }
} // namespace text_emoji_widget_test_detail

using namespace text_emoji_widget_test_detail;

TEST_F(TextEmojiWidgetTest, lexer)
{
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString keycap = QString::fromUcs4(U"1\uFE0F\u20E3");
    const QString england = QString::fromUcs4(U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F");
    struct Case
    {
        const char* name;
        QString text;
        bool split;
        bool perChar;
        QStringList expected;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("ab") + smile + QStringLiteral("cd"), false, false, {"T:ab", "E", "T:cd"}},
        {"per character", QStringLiteral("ab") + smile + QStringLiteral("cd"), false, true, {"T:a", "T:b", "E", "T:c", "T:d"}},
        {"split at spaces", QStringLiteral("a b"), true, false, {"T:a", "T: ", "T:b"}},
        {"line feeds alone", QStringLiteral("ab\ncd"), true, false, {"T:ab", "T:\n", "T:cd"}},
        {"a null adds nothing", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false, false, {"T:ab"}},
        {"a null splits when wrapping", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), true, false, {"T:a", "T:b"}},
        {"a joined family", QStringLiteral("a") + family, false, false, {"T:a", "E"}},
        {"a keycap", keycap + QStringLiteral("b"), false, false, {"E", "T:b"}},
        {"the flag of England", england, false, true, {"E"}},
        {"empty", QString(), false, false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lexemes(c.text, c.split, c.perChar), c.expected) << c.name;
}

TEST_F(TextEmojiWidgetTest, elidedDrawingStopsAtTheLimit)
{
    QImage image(400, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setFont(captionFont());
    const QFontMetrics metrics(captionFont());
    const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz");

    Ui::TewLexList wide;
    Ui::lexText(text, wide, false, true);
    const int maxWidth = 100;
    const int limit = maxWidth - 3 * metrics.averageCharWidth();
    const int end = wide.drawElided(p, 0, 20, maxWidth);
    int expected = 0;
    for (int i = 0; expected < limit; ++i)
        expected += metrics.horizontalAdvance(text.at(i));
    EXPECT_EQ(end, expected) << "drawn up to the first character that reaches the limit";

    Ui::TewLexList narrow;
    Ui::lexText(QStringLiteral("abc"), narrow, false, true);
    EXPECT_EQ(narrow.drawElided(p, 0, 20, maxWidth), narrow.width(metrics)) << "a text that fits is drawn whole";
}

TEST_F(TextEmojiWidgetTest, wrappedDrawingBreaksLines)
{
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setFont(captionFont());
    const QFontMetrics metrics(captionFont());
    const int line = metrics.height() + 1;

    Ui::TewLexList list;
    Ui::lexText(QStringLiteral("ab\ncd"), list, true, false);
    EXPECT_EQ(list.drawWrapped(p, 0, 20, 400, 3), 20 + line + 3) << "a line feed always breaks";

    Ui::TewLexList narrow;
    Ui::lexText(QStringLiteral("aaaa bbbb"), narrow, true, false);
    EXPECT_EQ(narrow.drawWrapped(p, 0, 20, metrics.horizontalAdvance(QStringLiteral("aaaa ")) + 2, 3), 20 + line + 3);
}

TEST_F(TextEmojiWidgetTest, modesExcludeEachOther)
{
    Ui::TextEmojiWidget widget(nullptr, captionFont(), captionColor());
    widget.setText(QStringLiteral("caption"), Ui::TextEmojiWidget::ALIGN_CENTER);
    widget.setElideEnd(true);
    widget.setFadeOut(true);
    EXPECT_FALSE(widget.elideEnd());
    EXPECT_TRUE(widget.fadeOut());
    widget.setElideEnd(true);
    EXPECT_FALSE(widget.fadeOut());
    widget.setWrapLines(true);
    EXPECT_FALSE(widget.elideEnd());
    EXPECT_FALSE(widget.fadeOut());
    EXPECT_EQ(widget.alignment(), Ui::TextEmojiWidget::ALIGN_LEFT) << "a mode change lexes again from the left";
    widget.setWrapLines(false);
    EXPECT_FALSE(widget.elideEnd()) << "turning a mode off touches no other";
}

TEST_F(TextEmojiWidgetTest, selectionAndCopy)
{
    Ui::TextEmojiWidget first(nullptr, captionFont(), captionColor());
    Ui::TextEmojiWidget second(nullptr, captionFont(), captionColor());
    first.setText(QStringLiteral("first"));
    second.setText(QStringLiteral("second"));
    first.setSelectable(true);
    second.setSelectable(true);

    QApplication::clipboard()->clear();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&first, &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("first")) << "the whole text, selected or not";

    QTest::mouseDClick(&first, Qt::LeftButton);
    EXPECT_TRUE(first.isSelected());
    QTest::mouseDClick(&second, Qt::LeftButton);
    EXPECT_TRUE(second.isSelected());
    EXPECT_FALSE(first.isSelected()) << "another caption's selection clears this one";
}

TEST_F(TextEmojiWidgetTest, baselineBelowTheAscentGrowsTheWidget)
{
    const QFontMetrics metrics(captionFont());
    Ui::TextEmojiWidget plain(nullptr, captionFont(), captionColor());
    EXPECT_EQ(plain.height(), metrics.height());
    EXPECT_EQ(plain.baselineY(), metrics.ascent());
    Ui::TextEmojiWidget low(nullptr, captionFont(), captionColor(), metrics.ascent() + 10);
    EXPECT_EQ(low.height(), metrics.descent() + metrics.ascent() + 10);
}

TEST_F(TextEmojiWidgetTest, wrappedWidgetGrowsToItsLines)
{
    Ui::TextEmojiWidget widget(nullptr, captionFont(), captionColor());
    widget.setWrapLines(true);
    widget.setText(QStringLiteral("one\ntwo\nthree"));
    widget.resize(200, widget.height());
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&image);
    const QFontMetrics metrics(captionFont());
    EXPECT_EQ(widget.height(), metrics.ascent() + 2 * (metrics.height() + 1) + metrics.descent());
}
