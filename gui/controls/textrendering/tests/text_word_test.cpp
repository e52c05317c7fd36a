#include <gtest/gtest.h>

#include <QSignalSpy>

#include "gui/controls/GeneralDialog.h"
#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "gui/controls/textrendering/TextWord.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/UrlUtils.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"
#include "tests/gui_support/url_recorder.h"

namespace
{
    using namespace Ui::TextRendering;
    using Kind = TextWord::WordKind;
    using ftype = core::data::format_type;

    QFont monoFont()
    {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(10);
        return font;
    }

    QString fromPoints(std::initializer_list<char32_t> _points)
    {
        QString text;
        for (const char32_t p : _points)
            text += QString::fromUcs4(&p, 1);
        return text;
    }

    class TextWordTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { testing_support::initEmojiCatalogue(); }

        // Words hold views: the texts live in the fixture.
        TextWord word(const QString& _text, Kind _kind = Kind::Text, LinkDetection _links = LinkDetection::LINKS_ON,
                      const core::data::format& _format = {}, EmojiSizing _sizing = EmojiSizing::EMOJI_NORMAL)
        {
            texts_.push_back(std::make_unique<Data::FString>(_text, _format));
            TextWord w(Data::FStringView(*texts_.back()), TextWord::Space::None, _kind, _links, _sizing);
            w.applyFonts(monoFont(), monoFont());
            return w;
        }

        TextWord emoji(const QString& _text, EmojiSizing _sizing)
        {
            texts_.push_back(std::make_unique<Data::FString>(_text));
            qsizetype pos = 0;
            const auto code = Emoji::getEmojiCodeAt(_text, pos);
            TextWord w(Data::FStringView(*texts_.back()), code, TextWord::Space::None, _sizing);
            w.setFont(monoFont());
            return w;
        }

        std::vector<std::unique_ptr<Data::FString>> texts_;
    };

    struct OpenedUrl
    {
        QString url;
        Utils::OpenUrlConfirm confirm;
    };
} // namespace

TEST_F(TextWordTest, metrics)
{
    const QFont font = monoFont();
    // FreeType hands Qt whole-pixel heights, so a height of 15.5 is checked on the rounding the
    // heights go through: half a pixel rounds up, never down
    EXPECT_EQ(roundToInt(15.5), 16);
    EXPECT_EQ(roundToInt(15.49), 15);
    EXPECT_EQ(getTextHeight(font), roundToInt(getMetrics(font).height()));
    EXPECT_EQ(&getMetrics(font), &getMetrics(QFont(font))) << "one cached object per font";
    EXPECT_EQ(getLineWidth({}), 1.0);
    EXPECT_TRUE(getUrlFromText(u"example.com and more").isEmpty());

    const QString smile = fromPoints({0x1f600});
    const auto emojiWords = [&](int _count, bool _spaced)
    {
        std::vector<TextWord> words;
        for (int i = 0; i < _count; ++i)
        {
            words.push_back(emoji(smile, EmojiSizing::EMOJI_NORMAL));
            if (_spaced)
                words.back().space = TextWord::Space::SpaceAfter;
        }
        return words;
    };
    struct Row
    {
        const char* name;
        std::vector<TextWord> words;
        int count;
    };
    auto mixed = emojiWords(1, false);
    mixed.push_back(word(QStringLiteral("abc")));
    const Row rows[] = {
        {"four emoji", emojiWords(4, false), 0},
        {"one emoji and a space", emojiWords(1, true), 0},
        {"one emoji and a word", mixed, 0},
        {"three emoji", emojiWords(3, false), 3},
    };
    for (const auto& row : rows)
        EXPECT_EQ(getEmojiOnlyCount(row.words), row.count) << row.name;

    const int normal[] = {48, 40, 32};
    const int compact[] = {39, 35, 31};
    for (int n = 1; n <= 3; ++n)
    {
        EXPECT_EQ(getEmojiSize(font, n), Utils::scaleValue(normal[n - 1])) << n;
        EXPECT_EQ(getEmojiSizeCompact(font, n), Utils::scaleValue(compact[n - 1])) << n;
        EXPECT_EQ(getEmojiMargin(mixed.front(), n), Utils::scaleValue(4)) << n;
    }
    EXPECT_EQ(getEmojiSize(font, 0), getTextHeight(font) + Utils::scaleValue(1));
    EXPECT_EQ(getEmojiMargin(mixed.front(), 0), 0);
}

TEST_F(TextWordTest, specialWords)
{
    const struct
    {
        QString text;
        LinkDetection links;
        Kind kind;
        QString link;
    } cases[] = {
        {"/start,", LinkDetection::LINKS_ON, Kind::Command, "/start"},
        {"/a_b1", LinkDetection::LINKS_ON, Kind::Command, "/a_b1"},
        {"/1ab", LinkDetection::LINKS_ON, Kind::Text, ""},
        {"/ab!_", LinkDetection::LINKS_ON, Kind::Text, ""},
        {"/" + QString(33, u'a'), LinkDetection::LINKS_ON, Kind::Text, ""},
        {"/" + QString(32, u'a'), LinkDetection::LINKS_ON, Kind::Command, "/" + QString(32, u'a')},
        {"/start", LinkDetection::LINKS_OFF, Kind::Text, ""},
        {"@john.doe", LinkDetection::LINKS_ON, Kind::Nick, ""},
        {"@_x", LinkDetection::LINKS_ON, Kind::Text, ""},
        {"@", LinkDetection::LINKS_ON, Kind::Text, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.toStdString());
        const auto w = word(c.text, Kind::Text, c.links);
        EXPECT_EQ(w.type, c.kind);
        EXPECT_EQ(w.link, c.link);
    }
}

TEST_F(TextWordTest, subwords)
{
    const auto bold = word(QStringLiteral("abcdef"), Kind::Text, LinkDetection::LINKS_ON, {{ftype::bold, {2, 2}}});
    ASSERT_EQ(bold.subwords.size(), 3u);
    EXPECT_EQ(bold.subwords[0].getText(), QStringLiteral("ab"));
    EXPECT_EQ(bold.subwords[1].getText(), QStringLiteral("cd"));
    EXPECT_EQ(bold.subwords[2].getText(), QStringLiteral("ef"));
    EXPECT_TRUE(bold.subwords[1].styles & int(ftype::bold));
    EXPECT_FALSE(bold.subwords[0].styles & int(ftype::bold));
    EXPECT_TRUE(bold.styles & int(ftype::bold));
    EXPECT_TRUE(bold.subwords[1].font.bold());
    EXPECT_EQ(bold.getText(), QStringLiteral("abcdef"));

    const auto link = word(QStringLiteral("site.org") + fromPoints({0x1f600}), Kind::Link);
    ASSERT_EQ(link.subwords.size(), 2u);
    EXPECT_EQ(link.subwords[0].getText(), QStringLiteral("site.org"));
    EXPECT_EQ(link.subwords[1].type, Kind::Emoji);
    EXPECT_EQ(link.subwords[1].emojiSizeType, EmojiSizing::EMOJI_NORMAL);

    // a link range with a target makes a Text word a Link word
    const auto ranged =
        word(QStringLiteral("here"), Kind::Text, LinkDetection::LINKS_ON, {{ftype::link, {0, 4}, std::string("https://x.org")}});
    EXPECT_EQ(ranged.type, Kind::Link);
    EXPECT_EQ(ranged.link, QStringLiteral("https://x.org"));
    EXPECT_EQ(ranged.sourceLink, QStringLiteral("https://x.org"));

    const TextWord empty(Data::FStringView(), Emoji::EmojiCode(), TextWord::Space::None, EmojiSizing::EMOJI_NORMAL);
    EXPECT_TRUE(empty.getText().isEmpty());
}

TEST_F(TextWordTest, measuring)
{
    const QString smile = fromPoints({0x1f600});
    auto enlarged = emoji(smile, EmojiSizing::EMOJI_ENLARGED);
    EXPECT_EQ(enlarged.width(MeasureMode::Cached, 1, false), Utils::scaleValue(48));
    auto compact = emoji(smile, EmojiSizing::EMOJI_COMPACT);
    EXPECT_EQ(compact.width(MeasureMode::Cached, 1, false), Utils::scaleValue(39));

    // a measured word answers from its cache; an emoji count measures again
    auto plain = word(QStringLiteral("abcd"));
    const double measured = plain.width(MeasureMode::Again, 0, false);
    EXPECT_GT(measured, 0);
    plain.font.setPixelSize(40); // unseen by the cached width
    EXPECT_EQ(plain.width(MeasureMode::Cached, 0, false), measured);
    EXPECT_GT(plain.width(MeasureMode::Cached, 2, false), measured);

    EXPECT_EQ(enlarged.width(MeasureMode::Cached, 2, false), Utils::scaleValue(40));
    EXPECT_EQ(enlarged.getPosByX(int(enlarged.cachedWidth() / 2)), 1);
    EXPECT_EQ(enlarged.getPosByX(int(enlarged.cachedWidth() / 2) - 1), 0);
}

TEST_F(TextWordTest, wholeCharactersOnly)
{
    const QFont font = monoFont();
    const QString pair = QStringLiteral("a") + fromPoints({0x1d400}) + QStringLiteral("b");
    const QString mark = QStringLiteral("e") + QChar(0x0301) + QStringLiteral("x");
    // positions inside a character: the low surrogate, and before the combining mark
    for (const auto& [text, inside] : {std::pair{pair, 2}, std::pair{mark, 1}})
    {
        auto w = word(text);
        w.width(MeasureMode::Again, 0, false);
        const Data::FString source(text);
        for (int x = 0; x <= int(w.cachedWidth()) + 2; ++x)
        {
            EXPECT_NE(w.getPosByX(x), inside) << "x " << x;
            EXPECT_NE(cutTextToWidth(font, text, x).size(), inside) << "width " << x;
            EXPECT_NE(cutViewToWidth(font, Data::FStringView(source), x).size(), inside) << "width " << x;
        }
    }
    EXPECT_TRUE(cutTextToWidth(font, QStringLiteral("abc"), 2).isEmpty());
    EXPECT_EQ(cutTextToWidth(font, QStringLiteral("abcdef"), int(getTextWidth(font, QStringLiteral("abc")))), QStringLiteral("abc"));
}

TEST_F(TextWordTest, selectionAndHighlight)
{
    auto mention = word(QStringLiteral("@[abc]"));
    ASSERT_TRUE(mention.applyMention({QStringLiteral("abc"), QStringLiteral("Ann")}));
    mention.select(0, 1, true);
    EXPECT_TRUE(mention.isFullSelected());
    mention.select(0, 0, true);
    EXPECT_EQ(mention.selectedFrom, -1);

    auto text = word(QStringLiteral("abcdef"));
    text.select(1, 3, true);
    text.select(3, 3, true);
    EXPECT_EQ(text.selectedFrom, 1);
    EXPECT_EQ(text.selectedTo, 3);

    // a selection is handed down to the sub-words
    auto bold = word(QStringLiteral("abcdef"), Kind::Text, LinkDetection::LINKS_ON, {{ftype::bold, {2, 2}}});
    bold.select(1, 3, true);
    EXPECT_EQ(bold.subwords[0].selectedFrom, 1);
    EXPECT_EQ(bold.subwords[0].selectedTo, 2);
    EXPECT_EQ(bold.subwords[1].selectedFrom, 0);
    EXPECT_EQ(bold.subwords[1].selectedTo, 1);
    // after the range: an empty one at 0
    EXPECT_EQ(bold.subwords[2].selectedFrom, 0);
    EXPECT_EQ(bold.subwords[2].selectedTo, 0);

    auto four = word(QStringLiteral("abcd"));
    four.setHighlighted(5, 99);
    EXPECT_EQ(four.highlightedFrom, 4);
    EXPECT_EQ(four.highlightedTo, 4);

    auto xfoo = word(QStringLiteral("xfoo"));
    xfoo.setHighlighted(std::vector<QString>{QStringLiteral("xfooo"), QStringLiteral("FOO")});
    EXPECT_EQ(xfoo.highlightedFrom, 1);
    EXPECT_EQ(xfoo.highlightedTo, 4);
    EXPECT_TRUE(xfoo.isHighlightedToEnd());
}

TEST_F(TextWordTest, syllablesAndSpellErrors)
{
    auto w = word(QStringLiteral("foo bar"));
    const auto& syllables = w.getSyllables();
    ASSERT_EQ(syllables.size(), 2u);
    EXPECT_EQ(syllables[0].offset, 0);
    EXPECT_EQ(syllables[0].length, 3);
    EXPECT_EQ(syllables[1].offset, 4);
    EXPECT_EQ(syllables[1].length, 3);
    EXPECT_TRUE(w.markAsMisspelled(4, 3));
    EXPECT_FALSE(w.markAsMisspelled(4, 2));

    auto bold = word(QStringLiteral("abcdef"), Kind::Text, LinkDetection::LINKS_ON, {{ftype::bold, {2, 2}}});
    ASSERT_TRUE(bold.markAsMisspelled(0, 6));
    bold.setHasSpellErrors(false); // the stored value: sub-words untouched
    EXPECT_TRUE(bold.subwords[1].getSyllables().size() == 1 && !bold.subwords[1].getSyllables()[0].misspelled);
    bold.setHasSpellErrors(true);
    ASSERT_EQ(bold.subwords[1].getSyllables().size(), 1u);
    EXPECT_TRUE(bold.subwords[1].getSyllables()[0].misspelled);
    EXPECT_EQ(bold.subwords[1].getSyllables()[0].length, 2);
}

TEST_F(TextWordTest, linksAndClicks)
{
    std::vector<OpenedUrl> opened;
    Utils::setOpenUrlObserver([&opened](const QString& _url, Utils::OpenUrlConfirm _confirm) { opened.push_back({_url, _confirm}); });
    testing_support::UrlRecorder browser;
    auto& hub = Utils::InterConnector::instance();
    QSignalSpy hashtags(&hub, &Utils::InterConnector::startSearchHashtag);
    QSignalSpy commands(&hub, &Utils::InterConnector::sendBotCommand);

    // a word that parses as a URL opens without a question
    auto site = word(QStringLiteral("example.com"), Kind::Link);
    EXPECT_FALSE(site.clicked());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back().url, QStringLiteral("http://example.com"));
    EXPECT_EQ(opened.back().confirm, Utils::OpenUrlConfirm::No);

    // the link bit opens anything, after asking (here: declined)
    auto named = word(QStringLiteral("not a url"), Kind::Text, LinkDetection::LINKS_ON, {{ftype::link, {0, 9}}});
    named.link = QStringLiteral("not a url");
    testing_support::while_dialog_runs([](Ui::GeneralDialog* _dialog) { _dialog->reject(); });
    named.openLink();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened.back().url, QStringLiteral("http://not a url"));
    EXPECT_EQ(opened.back().confirm, Utils::OpenUrlConfirm::Yes);
    auto plain = word(QStringLiteral("not a url"));
    plain.openLink();
    EXPECT_EQ(opened.size(), 2u);

    auto command = word(QStringLiteral("/start"));
    const auto send = command.clicked();
    ASSERT_TRUE(send);
    send();
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.front().front().toString(), QStringLiteral("/start"));
    auto linkedCommand = word(QStringLiteral("/start"), Kind::Text, LinkDetection::LINKS_ON, {{ftype::link, {0, 6}}});
    linkedCommand.link = QStringLiteral("/start");
    testing_support::while_dialog_runs([](Ui::GeneralDialog* _dialog) { _dialog->reject(); });
    EXPECT_FALSE(linkedCommand.clicked());
    EXPECT_EQ(opened.size(), 3u);

    auto tag = word(QStringLiteral("#news"), Kind::Hashtag);
    tag.link = QStringLiteral("#news");
    QString handled;
    tag.clicked([&handled](const QString& _tag) { handled = _tag; })();
    EXPECT_EQ(handled, QStringLiteral("news"));
    std::function<void()> search;
    {
        auto gone = word(QStringLiteral("#news"), Kind::Hashtag);
        gone.link = QStringLiteral("#news");
        search = gone.clicked();
    }
    search(); // the word is gone; the action still runs
    ASSERT_EQ(hashtags.size(), 1);
    EXPECT_EQ(hashtags.front().front().toString(), QStringLiteral("#news"));

    auto mentionLink = word(QStringLiteral("Ann"));
    mentionLink.link = QStringLiteral("@[abc]"); // as a phrase-to-link map sets it
    EXPECT_FALSE(mentionLink.clicked());
    EXPECT_EQ(opened.back().url, QStringLiteral("@[abc]"));
    EXPECT_EQ(opened.back().confirm, Utils::OpenUrlConfirm::No);

    Utils::setOpenUrlObserver({});
    EXPECT_TRUE(browser.urls.contains(QUrl(QStringLiteral("http://example.com"))));
}

TEST_F(TextWordTest, linkRecordsMentionsCommands)
{
    auto face = emoji(fromPoints({0x1f600}), EmojiSizing::EMOJI_NORMAL);
    face.link = QStringLiteral("https://x.org");
    EXPECT_TRUE(face.getLink().target.isEmpty());
    face.sourceLink = face.link;
    EXPECT_EQ(face.getLink().target, QStringLiteral("https://x.org"));

    auto ann = word(QStringLiteral("@[abc]"));
    EXPECT_TRUE(ann.applyMention({QStringLiteral("abc"), QStringLiteral("Ann")}));
    EXPECT_EQ(ann.type, Kind::Mention);
    EXPECT_EQ(ann.getText(), QStringLiteral("Ann"));
    EXPECT_EQ(ann.getLink().target, QStringLiteral("@[abc]"));
    for (const auto& other : {QStringLiteral("@[abcd]"), QStringLiteral("@[ABC]")})
    {
        auto w = word(other);
        EXPECT_FALSE(w.applyMention({QStringLiteral("abc"), QStringLiteral("Ann")}));
    }

    auto command = word(QStringLiteral("/start"));
    command.setUnderline(true);
    command.linksStyle = LinkUnderlineMode::Underlined;
    EXPECT_FALSE(command.underline());
    EXPECT_EQ(command.disableCommand(), QStringLiteral("/start"));
    EXPECT_EQ(command.type, Kind::Text);
    EXPECT_FALSE(command.font.underline());
    auto text = word(QStringLiteral("plain"));
    EXPECT_TRUE(text.disableCommand().isEmpty());

    auto nick = word(QStringLiteral("@john"));
    nick.linksStyle = LinkUnderlineMode::ByTheme;
    const auto theme = Styling::getThemesContainer().getCurrentTheme();
    EXPECT_EQ(nick.underline(), theme && theme->isUnderline());
    nick.linksStyle = LinkUnderlineMode::Plain;
    EXPECT_FALSE(nick.underline());
}

TEST_F(TextWordTest, splitByWidth)
{
    const double charWidth = getTextWidth(monoFont(), QStringLiteral("a"));
    EXPECT_TRUE(word(QStringLiteral("abc")).splitByWidth(100).empty());

    auto bold = word(QStringLiteral("abcdef"), Kind::Text, LinkDetection::LINKS_ON, {{ftype::bold, {2, 2}}});
    bold.width(MeasureMode::Again, 0, false);
    const auto whole = bold.splitByWidth(1000);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].getText(), QStringLiteral("abcdef"));

    // cut inside the last sub-word: a leading piece, then the rest
    const auto cut = bold.splitByWidth(int(charWidth * 5));
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].getText(), QStringLiteral("abcde"));
    EXPECT_TRUE(cut[0].subwords.back().isLeadingPiece);
    EXPECT_EQ(cut[1].getText(), QStringLiteral("f"));

    auto link = word(QStringLiteral("abc") + fromPoints({0x1f600}), Kind::Link);
    link.width(MeasureMode::Again, 0, false);
    const auto atEmoji = link.splitByWidth(int(charWidth * 3) + 1);
    ASSERT_EQ(atEmoji.size(), 2u);
    EXPECT_EQ(atEmoji[0].getText(), QStringLiteral("abc"));
    ASSERT_EQ(atEmoji[1].subwords.size(), 1u);
    EXPECT_EQ(atEmoji[1].subwords[0].type, Kind::Emoji);

    // a mention cut in its name: both pieces keep the whole reference
    auto mention = word(QStringLiteral("@[id]"));
    mention.applyMention({QStringLiteral("id"), QStringLiteral("Annabel")});
    std::vector<TextWord> parts;
    parts.push_back(mention);
    parts.back().subwords.clear();
    mention.setSubwords(std::move(parts));
    mention.width(MeasureMode::Again, 0, false);
    const auto names = mention.splitByWidth(int(charWidth * 3));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].subwords[0].getText(), QStringLiteral("Ann"));
    EXPECT_EQ(names[1].subwords[0].getText(), QStringLiteral("abel"));
    EXPECT_EQ(names[0].subwords[0].view.toString(), QStringLiteral("@[id]"));
    EXPECT_EQ(names[1].subwords[0].view.toString(), QStringLiteral("@[id]"));
}
