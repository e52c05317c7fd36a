#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <QImage>
#include <QPainter>

#include "gui/controls/textrendering/TextDrawingParagraph.h"
#include "gui/controls/textrendering/TextRendering.h"
#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace text_unit_test_detail
{
    using namespace Ui::TextRendering;
    using core::data::format_type;
    using core::data::range_format;

    QFont unitFont()
    {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(10);
        return font;
    }

    int charsWidth(double _n)
    {
        return int(std::ceil(getTextWidth(unitFont(), QStringLiteral("a")) * _n)) + 1;
    }

    range_format fmt(format_type _type, int _offset, int _length, int _start = 1)
    {
        return range_format(_type, core::data::range{_offset, _length, _start});
    }

    TextUnitPtr makeUnit(const Data::FString& _text, LinkDetection _links = LinkDetection::LINKS_ON,
                         LineFeedHandling _lineFeeds = LineFeedHandling::KEEP_BREAKS)
    {
        auto unit = createTextUnitFromFormatted(_text, {}, _links, _lineFeeds);
        TextUnitParams params(unitFont(), Styling::ColorParameter(QColor(Qt::black)));
        unit->init(params);
        return unit;
    }

    // "T" for a text block, "NL" for a new line.
    QStringList kinds(const BlocksVector& _blocks)
    {
        QStringList out;
        for (const auto& b : _blocks)
            out.push_back(b->getType() == BlockKind::NewLine ? QStringLiteral("NL") : QStringLiteral("T"));
        return out;
    }

    class TextUnitTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { testing_support::initEmojiCatalogue(); }
    };
} // namespace text_unit_test_detail

using namespace text_unit_test_detail;
using namespace Ui::TextRendering;
using core::data::format_type;

TEST_F(TextUnitTest, LineFeedsMakeBlocks)
{
    struct Case
    {
        const char* text;
        QStringList blocks;
    };
    const Case cases[] = {
        {"A\nB", {"T", "T"}},
        {"A\n\nB", {"T", "NL", "T"}},
        {"\n\nA", {"NL", "T"}},
        {"A\n\n\n", {"T", "NL", "NL"}},
        {"\nA", {"T"}},
        {"A\n", {"T"}},
        {"\n", {}},
        {"\n\n", {"NL"}},
        {"A\n\n\nB", {"T", "NL", "NL", "T"}},
    };
    for (const auto& c : cases)
    {
        const Data::FString text(QString::fromLatin1(c.text));
        EXPECT_EQ(kinds(buildBlocks(text, 0, {}, LinkDetection::LINKS_ON)), c.blocks) << QString(c.text).replace('\n', "LF").toStdString();
    }
}

TEST_F(TextUnitTest, ParagraphsFromFormatRanges)
{
    // Q quote, P code block, OL and UL lists; a paragraph is given with its top spacing and first number
    const auto describe = [](const BlocksVector& _blocks)
    {
        QStringList out;
        for (const auto& b : _blocks)
        {
            if (b->getType() != BlockKind::Paragraph)
            {
                out.push_back(b->getType() == BlockKind::NewLine ? QStringLiteral("NL") : QStringLiteral("T"));
                continue;
            }
            const auto& p = static_cast<const TextDrawingParagraph&>(*b);
            static const char* names[] = {"R", "Q", "P", "OL", "UL"};
            out.push_back(QStringLiteral("%1(%2 top %3 from %4)")
                              .arg(QString::fromLatin1(names[int(p.getParagraphKind())]))
                              .arg(kinds(p.getBlocks()).join(u','))
                              .arg(p.getTopSpacing())
                              .arg(p.getStartIndex()));
        }
        return out;
    };
    const int m = Utils::scaleValue(6);
    const auto top = [m](const char* _paragraph, int _spacing = -1)
    { return QString::fromLatin1(_paragraph).arg(_spacing == -1 ? m : _spacing); };
    struct Case
    {
        const char* name;
        const char* text;
        core::data::format formats;
        QStringList blocks;
    };
    const Case cases[] = {
        {"a leading quote gets its top margin", "ab\ncd", {fmt(format_type::quote, 0, 2)}, {top("Q(T top %1 from 1)"), "T"}},
        {"a leading list does not", "ab\ncd", {fmt(format_type::unordered_list, 0, 2)}, {top("UL(T top %1 from 1)", 0), "T"}},
        {"a leading code block does", "ab\ncd", {fmt(format_type::pre, 0, 2)}, {top("P(T top %1 from 1)"), "T"}},
        {"a later paragraph does", "ab\ncd", {fmt(format_type::unordered_list, 3, 2)}, {"T", top("UL(T top %1 from 1)")}},
        {"an ordered list numbers from its start",
         "a\nb\nc",
         {fmt(format_type::ordered_list, 0, 5, 5)},
         {top("OL(T,T,T top %1 from 5)", 0)}},
        {"a code block always from 1", "a\nb", {fmt(format_type::pre, 0, 3, 5)}, {top("P(T,T top %1 from 1)")}},
        {"an empty line inside a quote", "a\n\nb", {fmt(format_type::quote, 0, 4)}, {top("Q(T,NL,T top %1 from 1)")}},
    };
    for (const auto& c : cases)
    {
        const Data::FString text(QString::fromLatin1(c.text), c.formats);
        EXPECT_EQ(describe(buildBlocks(text, 0, {}, LinkDetection::LINKS_ON)), c.blocks) << c.name;
    }

    // with mentions, every block shows the name once, inside paragraphs too
    const Data::FString mentioned(QStringLiteral("hi @[7]\n@[7] quoted\n- @[7]"),
                                  {fmt(format_type::quote, 8, 11), fmt(format_type::unordered_list, 20, 6)});
    const auto blocks = buildBlocks(mentioned, 0, {{QStringLiteral("7"), QStringLiteral("Ann")}}, LinkDetection::LINKS_ON);
    QStringList shown;
    for (const auto& b : blocks)
        shown.push_back(b->getText().trimmed());
    EXPECT_EQ(shown, (QStringList{"hi Ann", "Ann quoted", "- Ann"}));

    // the link words of a unit are found inside quotes and lists as well
    auto unit = makeUnit(mentioned);
    unit->setMentions({{QStringLiteral("7"), QStringLiteral("Ann")}});
    QStringList links;
    for (const auto* w : collectLinkWords(*unit))
        links.push_back(w->getText());
    EXPECT_EQ(links, (QStringList{"Ann", "Ann", "Ann"}));
}

TEST_F(TextUnitTest, OverlappingParagraphRangesShowEveryCharacterOnce)
{
    const QString text = QStringLiteral("0123456789abcdefghij");
    struct Case
    {
        const char* name;
        core::data::format formats;
    };
    const Case cases[] = {
        {"a list inside a quote", {fmt(format_type::quote, 0, 15), fmt(format_type::ordered_list, 3, 5)}},
        {"two equal ranges", {fmt(format_type::quote, 2, 6), fmt(format_type::pre, 2, 6)}},
        {"a range inside a range", {fmt(format_type::pre, 0, 20), fmt(format_type::quote, 4, 4)}},
        {"partly overlapping", {fmt(format_type::quote, 0, 8), fmt(format_type::unordered_list, 5, 10)}},
        {"past the end", {fmt(format_type::quote, 15, 40)}},
    };
    for (const auto& c : cases)
    {
        const auto ranges = splitIntoParagraphRanges(c.formats, text.size());
        int cursor = 0;
        for (const auto& r : ranges)
        {
            EXPECT_EQ(r.range.offset, cursor) << c.name;
            EXPECT_GT(r.range.length, 0) << c.name;
            cursor = r.range.offset + r.range.length;
        }
        EXPECT_EQ(cursor, text.size()) << c.name;

        auto unit = makeUnit(Data::FString(text, c.formats));
        EXPECT_EQ(unit->getText().remove(QChar::LineFeed), text) << c.name;
    }
}

TEST_F(TextUnitTest, ParagraphRangesCoverGapsWithPlainRanges)
{
    const auto ranges = splitIntoParagraphRanges({fmt(format_type::bold, 0, 3), fmt(format_type::ordered_list, 4, 3, 5)}, 10);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].type, format_type::none);
    EXPECT_EQ(ranges[0].range.length, 4);
    EXPECT_EQ(ranges[1].type, format_type::ordered_list);
    EXPECT_EQ(ranges[1].range.start_index, 5);
    EXPECT_EQ(ranges[2].range.offset, 7);
    EXPECT_TRUE(splitIntoParagraphRanges({}, 0).empty());
}

TEST_F(TextUnitTest, PlainTextAfterAListStartsLower)
{
    const int width = charsWidth(20);
    const auto heightOf = [width](const QString& _text, core::data::format _formats)
    {
        auto unit = makeUnit(Data::FString(_text, _formats));
        return unit->getHeight(width);
    };
    const auto list = [](int _length) { return core::data::format{fmt(format_type::unordered_list, 0, _length)}; };
    EXPECT_EQ(heightOf(QStringLiteral("a\nb"), list(1)) - heightOf(QStringLiteral("a\nb"), {}), Utils::scaleValue(6));
    EXPECT_EQ(heightOf(QStringLiteral("a\n\nb"), list(1)), heightOf(QStringLiteral("a\n\nb"), {}))
        << "a stretch that begins with an empty line gets no margin";
}

TEST_F(TextUnitTest, NoLinksInCodeBlocks)
{
    const QString text = QStringLiteral("example.com\nexample.com");
    auto unit = makeUnit(Data::FString(text, {fmt(format_type::pre, 0, 11)}));
    const auto& blocks = unit->getBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    const auto linkWords = [](const BaseDrawingBlock& _block)
    {
        const auto& words = _block.getWords();
        return std::count_if(words.begin(), words.end(), [](const TextWord& _w) { return _w.type == TextWord::WordKind::Link; });
    };
    EXPECT_EQ(linkWords(*blocks[0]), 0) << "inside the code block";
    EXPECT_EQ(linkWords(*blocks[1]), 1) << "outside it";
}

TEST_F(TextUnitTest, CreationPreparesTheSource)
{
    struct Case
    {
        const char* name;
        Data::FString text;
        int codeMarkers;
        LineFeedHandling lineFeeds;
        QString source;
        core::data::format formats;
    };
    const Case cases[] = {
        {"leading spaces of a list are dropped",
         Data::FString(QStringLiteral("   ab"), {fmt(format_type::unordered_list, 0, 5)}),
         0,
         LineFeedHandling::KEEP_BREAKS,
         QStringLiteral("ab"),
         {fmt(format_type::unordered_list, 0, 2)}},
        {"a list of spaces only keeps them",
         Data::FString(QStringLiteral("   "), {fmt(format_type::unordered_list, 0, 3)}),
         0,
         LineFeedHandling::KEEP_BREAKS,
         QStringLiteral("   "),
         {fmt(format_type::unordered_list, 0, 3)}},
        {"back quotes stay with mode 0",
         Data::FString(QStringLiteral("a `b` c")),
         0,
         LineFeedHandling::KEEP_BREAKS,
         QStringLiteral("a `b` c"),
         {}},
        {"mode 1 makes inline code",
         Data::FString(QStringLiteral("a `b` c")),
         1,
         LineFeedHandling::KEEP_BREAKS,
         QStringLiteral("a b c"),
         {fmt(format_type::inline_code, 2, 1)}},
        {"line feeds become spaces",
         Data::FString(QStringLiteral("ab\ncd")),
         0,
         LineFeedHandling::BREAKS_TO_SPACES,
         QStringLiteral("ab cd"),
         {}},
        {"mention ranges are dropped",
         Data::FString(QStringLiteral("hi @[1]"), {fmt(format_type::mention, 3, 4)}),
         0,
         LineFeedHandling::KEEP_BREAKS,
         QStringLiteral("hi @[1]"),
         {}},
    };
    for (const auto& c : cases)
    {
        auto unit =
            createTextUnitFromFormatted(c.text, {}, LinkDetection::LINKS_OFF, c.lineFeeds, EmojiSizing::EMOJI_NORMAL, c.codeMarkers);
        const auto source = unit->getSourceText();
        EXPECT_EQ(source.string(), c.source) << c.name;
        EXPECT_EQ(source.formatting().ranges(), c.formats.ranges()) << c.name;
    }

    auto spaced = makeUnit(Data::FString(QStringLiteral("ab\ncd")), LinkDetection::LINKS_OFF, LineFeedHandling::BREAKS_TO_SPACES);
    EXPECT_EQ(spaced->getBlocks().size(), 1u);
    EXPECT_EQ(spaced->getText(), QStringLiteral("ab cd"));

    auto unit = makeUnit(Data::FString(QStringLiteral("x")));
    unit->setText(Data::FString(QStringLiteral("hi @[1]"), {fmt(format_type::mention, 3, 4)}));
    EXPECT_FALSE(unit->getSourceText().hasFormatting()) << "setText drops mention ranges too";
}

TEST_F(TextUnitTest, TextTrimsOuterLineFeeds)
{
    EXPECT_EQ(makeUnit(Data::FString(QStringLiteral("\n\nword\n")))->getText(), QStringLiteral("word"));
    EXPECT_EQ(makeUnit(Data::FString(QStringLiteral("\n\n")))->getText(), QString());
    EXPECT_EQ(makeUnit(Data::FString(QStringLiteral("a\n\nb")))->getText(), QStringLiteral("a\n\nb"));
}

TEST_F(TextUnitTest, HeightStopsAtTheMaximumHeight)
{
    auto unit = makeUnit(Data::FString(QStringLiteral("aaaa bbbb cccc\ndddd")));
    const int width = charsWidth(5);
    unit->getHeight(width);
    const int firstHeight = unit->getBlocks().front()->cachedHeight();
    const int firstLines = unit->getBlocks().front()->getLinesCount();
    ASSERT_GT(firstLines, 1);

    // the layout that setMaxHeight runs
    unit->setMaxHeight(firstHeight - 1);
    EXPECT_EQ(unit->cachedSize().height(), 0);
    EXPECT_EQ(unit->getBlocks().front()->getMaxLinesCount(), firstLines - 1);
}

TEST_F(TextUnitTest, LineBudgetIsSharedByTheBlocks)
{
    auto unit = createTextUnit(QStringLiteral("aaaa bbbb\ncccc dddd\neeee ffff"), {}, LinkDetection::LINKS_OFF);
    TextUnitParams params(unitFont(), Styling::ColorParameter(QColor(Qt::black)));
    unit->init(params);
    const int width = charsWidth(6);
    unit->getHeight(width);
    for (const auto& b : unit->getBlocks())
        ASSERT_EQ(b->getLinesCount(), 2);

    params.maxLinesCount_ = 3;
    unit->init(params);
    unit->getHeight(width);
    std::vector<int> budgets;
    for (const auto& b : unit->getBlocks())
        budgets.push_back(b->getMaxLinesCount());
    EXPECT_EQ(budgets, (std::vector<int>{3, 1, 0}));
    EXPECT_EQ(unit->getLinesCount(), 3);
}

TEST_F(TextUnitTest, BlocksIntervalStacksBlocks)
{
    auto unit = createTextUnit(QStringLiteral("ab\ncd"));
    TextUnitParams params(unitFont(), Styling::ColorParameter(QColor(Qt::black)));
    params.blocksInterval_ = 10;
    unit->init(params);
    const int height = unit->getHeight(charsWidth(10));
    const auto& blocks = unit->getBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(height, blocks[0]->cachedHeight() + 10 + blocks[1]->cachedHeight());
    EXPECT_EQ(unit->getHeight(0), 0);
    EXPECT_EQ(unit->cachedSize(), QSize(0, 0));
}

TEST_F(TextUnitTest, BaselineDrawMovesHitTestsByTheAscent)
{
    auto unit = makeUnit(Data::FString(QStringLiteral("text")));
    unit->setOffsets(5, 7);
    unit->getHeight(charsWidth(10));
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);

    unit->draw(p, ANCHOR_BASELINE);
    EXPECT_EQ(unit->mapPoint(QPoint(10, 20)), QPoint(5, int(13 + getAscent(unitFont()))));
    unit->draw(p, ANCHOR_MIDDLE);
    EXPECT_EQ(unit->mapPoint(QPoint(10, 20)), QPoint(5, 13));
}

TEST_F(TextUnitTest, ColourForAppendedWords)
{
    const QColor marked = Styling::getColor(Styling::ThemeColorKey(Styling::StyleVariable::PRIMARY));
    const auto withAppended = [](const QString& _text, const QString& _appended)
    {
        auto unit = makeUnit(Data::FString(_text), LinkDetection::LINKS_OFF);
        unit->append(makeUnit(Data::FString(_appended), LinkDetection::LINKS_OFF));
        return unit;
    };
    const auto colourOf = [](const TextUnit& _unit, const QString& _word)
    {
        for (const auto& b : _unit.getBlocks())
        {
            for (const auto& w : b->getWords())
            {
                if (w.getText() == _word)
                    return w.color;
            }
        }
        return QColor();
    };

    auto single = withAppended(QStringLiteral("one\ntwo\nthree"), QStringLiteral("zz"));
    single->setColorForAppended(Styling::ThemeColorKey(Styling::StyleVariable::PRIMARY));
    EXPECT_EQ(colourOf(*single, QStringLiteral("zz")), marked) << "before any appendBlocks every block counts";
    EXPECT_NE(colourOf(*single, QStringLiteral("three")), marked);

    auto three = withAppended(QStringLiteral("one\ntwo\nthree"), QStringLiteral("zz"));
    three->appendBlocks(withAppended(QStringLiteral("four\nfive"), QStringLiteral("yy")));
    ASSERT_EQ(three->getBlocks().size(), 5u);
    three->setColorForAppended(Styling::ThemeColorKey(Styling::StyleVariable::PRIMARY));
    EXPECT_NE(colourOf(*three, QStringLiteral("zz")), marked) << "the first three blocks are left alone";
    EXPECT_EQ(colourOf(*three, QStringLiteral("yy")), marked);
}

TEST_F(TextUnitTest, AppendMergesWordsOrTakesBlocks)
{
    auto empty = makeUnit(Data::FString());
    empty->append(makeUnit(Data::FString(QStringLiteral("a\nb"))));
    EXPECT_EQ(empty->getBlocks().size(), 2u);
    EXPECT_EQ(empty->getSourceText().string(), QStringLiteral("a\nb"));

    auto full = makeUnit(Data::FString(QStringLiteral("x")));
    full->append(makeUnit(Data::FString(QStringLiteral(" y\nz"))));
    EXPECT_EQ(full->getBlocks().size(), 1u) << "only the first block's words come over";
    EXPECT_EQ(full->getText(), QStringLiteral("x y"));
    EXPECT_EQ(full->getSourceText().string(), QStringLiteral("x y\nz"));
}

TEST_F(TextUnitTest, EqualMentionsRebuildNothing)
{
    auto unit = createTextUnit(QStringLiteral("hello"), {{QStringLiteral("1"), QStringLiteral("Ann")}});
    const auto* before = unit->getBlocks().front().get();
    unit->setMentions({{QStringLiteral("1"), QStringLiteral("Ann")}});
    EXPECT_EQ(unit->getBlocks().front().get(), before);
    unit->setMentions({{QStringLiteral("1"), QStringLiteral("Bob")}});
    EXPECT_EQ(unit->getMentions().at(QStringLiteral("1")), QStringLiteral("Bob"));
    EXPECT_EQ(unit->getText(), QStringLiteral("hello"));
}

TEST_F(TextUnitTest, ReplaceOverNoWordChangesNothing)
{
    auto unit = makeUnit(Data::FString(QStringLiteral("ab cd")));
    unit->getHeight(charsWidth(10));
    EXPECT_FALSE(unit->replace(QStringLiteral("ab"), Data::FString(QStringLiteral("x")), 500, 500));
    EXPECT_EQ(unit->getSourceText().string(), QStringLiteral("ab cd"));
}

TEST_F(TextUnitTest, EmojiCount)
{
    const QString smile = QString::fromUcs4(U"\U0001F600");
    struct Case
    {
        QString text;
        int count;
    };
    const Case cases[] = {
        {smile, 1},
        {smile + smile + smile, 3},
        {smile + smile + smile + smile, 0},
        {smile + QStringLiteral(" "), 0},
        {smile + QStringLiteral("a"), 0},
        {QString(), 0},
        {smile + QStringLiteral("\n") + smile, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(makeUnit(Data::FString(c.text))->getEmojiCount(), c.count) << c.text.toStdString();
}

TEST_F(TextUnitTest, EmptyUnitAnswers)
{
    auto unit = makeUnit(Data::FString());
    EXPECT_TRUE(unit->isEmpty());
    EXPECT_EQ(unit->getText(), QString());
    EXPECT_TRUE(unit->getSelectedText().isEmpty());
    EXPECT_EQ(unit->desiredWidth(), 0);
    EXPECT_EQ(unit->getLastLineWidth(), 0);
    EXPECT_TRUE(unit->isAllSelected());
    EXPECT_FALSE(unit->isOverLink(QPoint(0, 0)));
    EXPECT_EQ(unit->getEndIndex(), 1);
    EXPECT_TRUE(unit->getLink(QPoint(0, 0)).target.isEmpty());
    EXPECT_EQ(unit->getHeight(100), 0);
}

TEST_F(TextUnitTest, SpellCheckSkipsWhatIsNoPlainWord)
{
    struct Case
    {
        const char* name;
        Data::FString text;
        bool skipped;
    };
    const Case cases[] = {
        {"a plain word", Data::FString(QStringLiteral("word")), false},
        {"a link word", Data::FString(QStringLiteral("example.com")), true},
        {"an underlined word", Data::FString(QStringLiteral("word"), {fmt(format_type::underline, 0, 4)}), true},
        {"a word in a code block", Data::FString(QStringLiteral("word"), {fmt(format_type::pre, 0, 4)}), true},
        {"letters and a digit", Data::FString(QStringLiteral("abc1")), true},
        {"Cyrillic with a stress mark", Data::FString(QString::fromUtf8("сло\xcc\x81во")), false},
    };
    // the words of a text block over the whole text, whatever paragraph it would stand in
    const auto firstWord = [](const Data::FString& _text)
    {
        TextDrawingBlock block(Data::FStringView(_text), 0, LinkDetection::LINKS_ON);
        return block.getWords().empty() ? std::nullopt : std::optional<TextWord>(block.getWords().front());
    };
    for (const auto& c : cases)
    {
        const auto word = firstWord(c.text);
        ASSERT_TRUE(word) << c.name;
        EXPECT_EQ(isSpellCheckSkipped(WordUnderPointValue{*word, std::nullopt}), c.skipped) << c.name;
    }
    const Data::FString plain(QStringLiteral("word"));
    const TextWord::Syllable empty{0, 0, false};
    EXPECT_TRUE(isSpellCheckSkipped(WordUnderPointValue{*firstWord(plain), empty})) << "an empty part";
}
