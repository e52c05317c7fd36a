#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPainter>

#include "gui/controls/textrendering/TextDrawingBlock.h"
#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "gui/controls/textrendering/TextWordRenderer.h"
#include "gui/utils/utils.h"
#include "gui/controls/textrendering/tests/recording_device.h"
#include "tests/gui_support/gui_test_support.h"

namespace text_draw_test_detail
{
    using namespace Ui::TextRendering;
    using Kind = TextWord::WordKind;

    using text_rendering_testing::RecordingDevice;
    using text_rendering_testing::RecordingEngine;

    QFont drawFont(int _pixelSize = 10)
    {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(_pixelSize);
        return font;
    }

    const QColor kText(10, 10, 10);
    const QColor kLink(0, 0, 200);
    const QColor kSelection(200, 200, 0);
    const QColor kHighlight(0, 200, 0);

    class TextDraw : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { testing_support::initEmojiCatalogue(); }

        TextDrawingBlock& block(const QString& _text, int _width, int _align = 0, int _lineSpacing = 0)
        {
            sources_.push_back(std::make_unique<Data::FString>(_text));
            blocks_.push_back(std::make_unique<TextDrawingBlock>(Data::FStringView(*sources_.back()), 0, LinkDetection::LINKS_ON));
            auto& b = *blocks_.back();
            b.init(drawFont(), drawFont(), kText, kLink, kSelection, kHighlight, _align, EmojiSizing::EMOJI_NORMAL,
                   LinkUnderlineMode::Plain, false);
            b.getHeight(_width, _lineSpacing, MeasureMode::Again, false);
            return b;
        }

        // A measured word over _text (the first word the text is cut into).
        TextWord word(const QString& _text, const QFont& _font = drawFont())
        {
            sources_.push_back(std::make_unique<Data::FString>(_text));
            TextDrawingBlock cutter(Data::FStringView(*sources_.back()), 0, LinkDetection::LINKS_ON);
            auto w = cutter.getWords().front();
            w.applyFonts(_font, _font);
            w.setColor(kText);
            w.width(MeasureMode::Again, 0, false);
            return w;
        }

        static RecordingEngine& drawBlock(RecordingDevice& _device, TextDrawingBlock& _block, QPoint& _point, int _anchor = ANCHOR_TOP)
        {
            QPainter p(&_device);
            _block.draw(p, _point, _anchor);
            return _device.engine;
        }

        static void drawWord(RecordingDevice& _device, const TextWord& _word, const QColor& _selection = kSelection, bool _whole = true)
        {
            QPainter p(&_device);
            WordPainter renderer(&p, QPointF(0, 0), 20, 0, 0, ANCHOR_TOP, _selection, kHighlight, QColor(), kLink);
            renderer.drawWord(_word, _whole, true);
        }

        std::vector<std::unique_ptr<Data::FString>> sources_;
        std::vector<std::unique_ptr<TextDrawingBlock>> blocks_;
    };

    double firstTextX(const RecordingEngine& _engine)
    {
        return _engine.texts.empty() ? -1 : _engine.texts.front().pos.x();
    }
} // namespace text_draw_test_detail
using namespace text_draw_test_detail;

TEST_F(TextDraw, verticalPlacement)
{
    // three lines start half the line spacing higher than one line does, and end as much lower
    auto& one = block(QStringLiteral("aaa"), 1000, 0, 10);
    auto& three = block(QStringLiteral("aaa bbb ccc"), 40, 0, 10);
    ASSERT_EQ(one.getLinesCount(), 1);
    ASSERT_EQ(three.getLinesCount(), 3);
    ASSERT_EQ(one.getLineHeight(), three.getLineHeight());

    RecordingDevice d1, d3;
    QPoint p1(5, 100), p3(5, 100);
    const double y1 = drawBlock(d1, one, p1).texts.front().pos.y();
    const double y3 = drawBlock(d3, three, p3).texts.front().pos.y();
    EXPECT_DOUBLE_EQ(y3, y1 - 5);
    EXPECT_EQ(p1, QPoint(5, 100 + one.getLineHeight()));
    EXPECT_EQ(p3, QPoint(5, 100 + 3 * three.getLineHeight()));
    // the lines follow one another by the line height
    EXPECT_DOUBLE_EQ(d3.engine.texts.back().pos.y() - y3, 2.0 * three.getLineHeight());
}

TEST_F(TextDraw, horizontalAlignment)
{
    struct Case
    {
        int width;
        int align;
        double expectedShare; // of the room left: 0 left, 0.5 centred, 1 right
    };
    const Case cases[] = {
        {100, 0, 0},
        {100, 1, 0.5},
        {100, 2, 1},
        // not one character fits: the line is placed whole, wider than the block, and starts at x
        {2, 1, 0},
        {2, 2, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " align " << c.align);
        auto& b = block(QStringLiteral("abcd"), c.width, c.align);
        const double w = getLineWidth(b.getLines().front());
        RecordingDevice device;
        QPoint point(7, 0);
        drawBlock(device, b, point);
        EXPECT_DOUBLE_EQ(firstTextX(device.engine), 7 + std::max(0.0, c.width - w) * c.expectedShare);
    }
}

TEST_F(TextDraw, bidiOrder)
{
    const QString alef = QStringLiteral("\u05D0\u05D1");
    const QString gimel = QStringLiteral("\u05D2\u05D3");
    const QString he = QStringLiteral("\u05D4\u05D5");
    struct Case
    {
        QString text;
        QStringList drawn;
    };
    const Case cases[] = {
        // right-to-left words inside a left-to-right line are turned round
        {"a " + alef + " " + gimel + " b", {"a", gimel, alef, "b"}},
        // a run of punctuation and emoji-free neutrals keeps its order
        {QStringLiteral("a ! ? b"), {"a", "!", "?", "b"}},
        // a right-to-left line is drawn from its last word, a lone left-to-right word included
        {alef + " b " + gimel, {gimel, "b", alef}},
        {alef + " " + gimel + " " + he, {he, gimel, alef}},
        // an English phrase inside Hebrew keeps its own order
        {alef + " one two " + gimel, {gimel, "one", "two", alef}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.toStdString());
        auto& b = block(c.text, 1000);
        RecordingDevice device;
        QPoint point;
        drawBlock(device, b, point);
        EXPECT_EQ(device.engine.words(), c.drawn);
        // paint order is left to right
        for (size_t i = 1; i < device.engine.texts.size(); ++i)
            EXPECT_GE(device.engine.texts[i].pos.x(), device.engine.texts[i - 1].pos.x());
    }
}

TEST_F(TextDraw, spacesStayBetweenRunsOfEitherDirection)
{
    // a space at the edge of a turned run stays between the run and the word beside it
    const QString alef = QStringLiteral("\u05D0\u05D1");
    const QString gimel = QStringLiteral("\u05D2\u05D3");
    const QString cases[] = {
        "a " + alef, alef + " b", alef + " one two", "one two " + alef + " " + gimel, alef + " one two " + gimel,
    };
    for (const auto& text : cases)
    {
        SCOPED_TRACE(text.toStdString());
        auto& b = block(text, 1000);
        RecordingDevice device;
        QPoint point;
        drawBlock(device, b, point);
        std::vector<std::pair<double, double>> spans;
        for (const auto& t : device.engine.texts)
        {
            if (!t.text.trimmed().isEmpty())
                spans.emplace_back(t.pos.x(), t.pos.x() + getTextWidth(drawFont(), t.text));
        }
        ASSERT_GE(spans.size(), 2u);
        EXPECT_GT(spans.front().first, -0.5) << "nothing is drawn left of the line";
        for (size_t i = 1; i < spans.size(); ++i)
            EXPECT_GE(spans[i].first - spans[i - 1].second, getSpaceWidth(drawFont()) - 0.5) << "words " << i - 1 << " and " << i;
    }

    // a wrapped right-to-left line keeps the space that ends it on its far side
    auto& wrapped = block(alef + " " + gimel, int(getTextWidth(drawFont(), alef) + getSpaceWidth(drawFont()) / 2) + 1);
    ASSERT_EQ(wrapped.getLines().size(), 2u);
    RecordingDevice device;
    QPoint point;
    drawBlock(device, wrapped, point);
    ASSERT_FALSE(device.engine.texts.empty());
    EXPECT_EQ(device.engine.texts.front().text, alef);
    EXPECT_LT(device.engine.texts.front().pos.x(), 0.5);
}

TEST_F(TextDraw, linkRectanglesFollowDrawing)
{
    // the link sits in a right-to-left run of a left-to-right line, so it is drawn before the Hebrew word
    auto& b = block(QStringLiteral("a \u05D0\u05D1 example.com b"), 1000);
    const auto rects = b.getLinkRects();
    ASSERT_EQ(rects.size(), 1u);
    RecordingDevice device;
    QPoint point;
    drawBlock(device, b, point);
    const auto& texts = device.engine.texts;
    const auto link = std::find_if(texts.begin(), texts.end(), [](const auto& _t) { return _t.text == u"example.com"; });
    ASSERT_NE(link, texts.end());
    EXPECT_EQ(device.engine.words(), (QStringList{"a", "example.com", "\u05D0\u05D1", "b"}));
    EXPECT_EQ(rects.front().x(), int(link->pos.x()));
    EXPECT_EQ(link->color, kLink);
}

TEST_F(TextDraw, centeredDrawingOfSeveralLinesIsTopAnchored)
{
    auto& b = block(QStringLiteral("aaa bbb"), 40, 0, 6);
    ASSERT_EQ(b.getLinesCount(), 2);
    RecordingDevice d1, d2;
    QPoint p1(3, 50), p2(3, 50);
    drawBlock(d1, b, p1, ANCHOR_TOP);
    {
        QPainter p(&d2);
        b.drawCentered(p, p2, 999);
    }
    ASSERT_EQ(d1.engine.texts.size(), d2.engine.texts.size());
    for (size_t i = 0; i < d1.engine.texts.size(); ++i)
        EXPECT_EQ(d1.engine.texts[i].pos, d2.engine.texts[i].pos);
    EXPECT_EQ(p1, p2);
}

TEST_F(TextDraw, selectionFragments)
{
    // a link selected in its middle: link colour, own colour on the selection, link colour
    auto link = word(QStringLiteral("example.com"));
    ASSERT_TRUE(link.isLink());
    link.selectedFrom = 3;
    link.selectedTo = 6;
    RecordingDevice d1;
    drawWord(d1, link);
    ASSERT_EQ(d1.engine.texts.size(), 3u);
    EXPECT_EQ(d1.engine.texts[0].text, "exa");
    EXPECT_EQ(d1.engine.texts[1].text, "mpl");
    EXPECT_EQ(d1.engine.texts[2].text, "e.com");
    EXPECT_EQ(d1.engine.texts[0].color, kLink);
    EXPECT_EQ(d1.engine.texts[1].color, kText);
    EXPECT_EQ(d1.engine.texts[2].color, kLink);
    ASSERT_EQ(d1.engine.fills.size(), 1u);
    EXPECT_EQ(d1.engine.fills[0].color, kSelection);
    EXPECT_DOUBLE_EQ(d1.engine.fills[0].rect.left(), d1.engine.texts[1].pos.x());

    // a plain word: one fragment, one background over the selected characters
    auto plain = word(QStringLiteral("abcdefgh"));
    plain.selectedFrom = 2;
    plain.selectedTo = 5;
    RecordingDevice d2;
    drawWord(d2, plain);
    ASSERT_EQ(d2.engine.texts.size(), 1u);
    EXPECT_EQ(d2.engine.texts[0].color, kText);
    ASSERT_EQ(d2.engine.fills.size(), 1u);
    const double cw = getTextWidth(drawFont(), QStringLiteral("a"));
    EXPECT_NEAR(d2.engine.fills[0].rect.left(), roundToInt(2 * cw), 1e-9);
    EXPECT_NEAR(d2.engine.fills[0].rect.width(), std::ceil(3 * cw), 1e-9);

    // an emoji fully selected but with no valid selection colour gets no background
    auto smile = word(QStringLiteral("\U0001F600"));
    ASSERT_EQ(smile.type, Kind::Emoji);
    smile.selectedFrom = 0;
    smile.selectedTo = 1;
    RecordingDevice d3;
    drawWord(d3, smile, QColor());
    EXPECT_TRUE(d3.engine.fills.empty());
    EXPECT_EQ(d3.engine.images.size(), 1u);
    RecordingDevice d4;
    drawWord(d4, smile);
    EXPECT_EQ(d4.engine.fills.size(), 1u);
}

TEST_F(TextDraw, highlightRunsOverTheSpace)
{
    auto w = word(QStringLiteral("abcd"));
    w.space = TextWord::Space::SpaceAfter;
    w.spaceWidth = getSpaceWidth(w.font);
    w.setHighlighted(true);
    w.isSpaceHighlighted = true;
    RecordingDevice device;
    drawWord(device, w);
    ASSERT_FALSE(device.engine.fills.empty());
    QRectF covered;
    for (const auto& f : device.engine.fills)
    {
        EXPECT_EQ(f.color, kHighlight);
        covered |= f.rect;
    }
    const double glyphs = getTextWidth(w.font, QStringLiteral("abcd"));
    EXPECT_NEAR(covered.width(), glyphs + Utils::scaleValue(2) + w.spaceWidth, 1.0);
}

TEST_F(TextDraw, spellDots)
{
    struct Case
    {
        const char* name;
        qreal letterSpacing;
        bool several;
    };
    // with a large negative letter spacing the syllable is narrower than one dot
    const Case cases[] = {{"narrow", -95, false}, {"wide", 0, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QFont font = drawFont(100);
        font.setLetterSpacing(QFont::AbsoluteSpacing, c.letterSpacing);
        auto w = word(QStringLiteral("ab"), font);
        ASSERT_FALSE(w.getSyllables().empty());
        w.markAsMisspelled(w.getSyllables().front().offset, w.getSyllables().front().length);
        w.hasSpellErrors = true;
        RecordingDevice device;
        drawWord(device, w);
        if (c.several)
            EXPECT_GT(device.engine.dots.size(), 1u);
        else
            EXPECT_EQ(device.engine.dots.size(), 1u);
    }
}

TEST_F(TextDraw, blockStateOperations)
{
    // highlighting the whole block leaves out only the space after the last word
    auto& b = block(QStringLiteral("aa bb cc dd"), 60);
    ASSERT_GT(b.getLinesCount(), 1);
    b.setHighlighted(true);
    const auto& lines = b.getLines();
    for (size_t l = 0; l < lines.size(); ++l)
    {
        for (size_t i = 0; i < lines[l].size(); ++i)
        {
            const auto& w = lines[l][i];
            EXPECT_TRUE(w.isHighlightedToEnd());
            const bool veryLast = l + 1 == lines.size() && i + 1 == lines[l].size();
            EXPECT_EQ(w.isSpaceHighlighted, !veryLast);
        }
    }
    EXPECT_FALSE(b.getWords().back().isSpaceHighlighted);
    b.setHighlighted(false);
    for (const auto& line : lines)
    {
        for (const auto& w : line)
            EXPECT_EQ(w.highlightedFrom, w.highlightedTo);
    }

    // a colour for appended words reaches only those, in the words and in the lines
    auto& five = block(QStringLiteral("a b c"), 1000);
    ASSERT_EQ(five.getWords().size(), 5u);
    sources_.push_back(std::make_unique<Data::FString>(QStringLiteral(" de")));
    std::vector<TextWord> extra;
    five.cutWords(Data::FStringView(*sources_.back()), LinkDetection::LINKS_ON, extra);
    extra.insert(extra.begin(), extra.front()); // "  de": three words
    for (auto& w : extra)
        w.applyFonts(drawFont(), drawFont());
    ASSERT_EQ(extra.size(), 3u);
    five.appendWords(extra);
    five.getHeight(1000, 0, MeasureMode::Again, false);
    const QColor red(Qt::red);
    five.setColorForAppended(red);
    const auto& words = five.getWords();
    ASSERT_EQ(words.size(), 8u);
    for (size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(words[i].color == red, i >= 5) << i;
    size_t k = 0;
    for (const auto& line : five.getLines())
    {
        for (const auto& w : line)
            EXPECT_EQ(w.color == red, k++ >= 5) << k;
    }
}

TEST_F(TextDraw, searchMatchOnACutWord)
{
    // "abcdefgh" cut over two lines of four characters: a match on the second piece must go on from the first
    struct Case
    {
        std::vector<QString> terms;
        int from;
        int to;
    };
    const Case cases[] = {
        {{QStringLiteral("ef")}, 0, 0},
        {{QStringLiteral("cd"), QStringLiteral("ef")}, 0, 2},
        {{QStringLiteral("bc"), QStringLiteral("ef")}, 0, 0},
    };
    const int width = int(std::ceil(getTextWidth(drawFont(), QStringLiteral("abcd")))) + 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.terms.back().toStdString() + " after " + c.terms.front().toStdString());
        auto& b = block(QStringLiteral("abcdefgh"), width);
        ASSERT_EQ(b.getLinesCount(), 2);
        ASSERT_TRUE(b.getLines()[0].back().isLeadingPiece);
        b.setHighlighted(c.terms);
        const auto& f = b.getLines()[1].front();
        EXPECT_EQ(f.highlightedFrom, c.from);
        EXPECT_EQ(f.highlightedTo, c.to);
    }
}

TEST_F(TextDraw, shadowAndPainterState)
{
    auto& b = block(QStringLiteral("ab cd"), 1000);
    b.setShadow(1, 2, Qt::gray);
    RecordingDevice device;
    QPainter p(&device);
    p.setPen(Qt::magenta);
    p.setBrush(Qt::cyan);
    p.setFont(drawFont(33));
    p.setOpacity(0.5);
    QPoint point;
    b.draw(p, point, ANCHOR_TOP);
    EXPECT_EQ(p.pen().color(), QColor(Qt::magenta));
    EXPECT_EQ(p.brush().color(), QColor(Qt::cyan));
    EXPECT_EQ(p.font().pixelSize(), 33);
    EXPECT_DOUBLE_EQ(p.opacity(), 0.5);
    p.end();
    // each word is drawn twice: the shadow, offset, first
    const auto& texts = device.engine.texts;
    ASSERT_EQ(device.engine.words(), (QStringList{"ab", "ab", "cd", "cd"}));
    EXPECT_EQ(texts[0].color, QColor(Qt::gray));
    EXPECT_EQ(texts[0].pos - texts[1].pos, QPointF(1, 2));
    EXPECT_EQ(texts[1].color, kText);
}
