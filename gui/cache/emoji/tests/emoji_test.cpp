#include <gtest/gtest.h>

#include <QTextStream>

#include "gui/cache/emoji/Emoji.h"
#include "gui/cache/emoji/emoji_detail.h"
#include "gui/remote_config.h"
#include "gui/utils/text_char.h"
#include "gui/utils/utils.h"

namespace
{
    using Emoji::EmojiCode;

    QString fromPoints(std::initializer_list<char32_t> _points)
    {
        QString text;
        for (const char32_t p : _points)
            text += QString::fromUcs4(&p, 1);
        return text;
    }

    std::string hexOf(const EmojiCode& _code)
    {
        std::string out;
        for (int i = 0; i < _code.size(); ++i)
        {
            char buf[12];
            std::snprintf(buf, sizeof(buf), "%s%x", i ? " " : "", _code.get(i));
            out += buf;
        }
        return out;
    }

    const Emoji::EmojiRecord* rowByIndex(const std::vector<Emoji::EmojiRecord>& _table, int _index)
    {
        for (const auto& r : _table)
        {
            if (r.index == _index)
                return &r;
        }
        return nullptr;
    }

    bool hasInk(const QImage& _image)
    {
        for (int y = 0; y < _image.height(); ++y)
        {
            for (int x = 0; x < _image.width(); ++x)
            {
                if (qAlpha(_image.pixel(x, y)) != 0)
                    return true;
            }
        }
        return false;
    }

    class EmojiCatalogue : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            Emoji::registerEmojiPictures();
            Emoji::initEmojiTables();
        }
    };
} // namespace

// Runs first in this program: nothing is known before the tables are built.
TEST(EmojiBeforeInit, lookupsFindNothing)
{
    EXPECT_FALSE(Emoji::findEmojiRecord(EmojiCode(0x1f600)).isValid());
    EXPECT_FALSE(Emoji::isEmoji(EmojiCode(0x1f600)));
    EXPECT_TRUE(Emoji::getEmojiCategories().isEmpty());
    EXPECT_TRUE(Emoji::getEmojiCategory(QLatin1String("people")).empty());
    EXPECT_TRUE(Emoji::getEmojiByName(QStringLiteral("gb")).isNull());
}

TEST(EmojiTable, rowsAndBlocks)
{
    const auto table = Emoji::buildEmojiTable();
    ASSERT_EQ(table.size(), 3677u);
    int expected = 1;
    int oneCode = 0, oneCodeJoined = 0, shortNames = 0;
    for (const auto& r : table)
    {
        if (expected == 3372)
            ++expected;
        ASSERT_EQ(r.index, expected++);
        const int size = r.fullCode.size();
        EXPECT_TRUE((size >= 1 && size <= 8) || size == 10) << r.name.data();
        if (r.plainCode == r.fullCode)
        {
            ++oneCode;
            oneCodeJoined += r.plainCode.contains(0x200d) || r.plainCode.contains(0xfe0f);
        }
        shortNames += !r.shortName.isEmpty();
    }
    EXPECT_EQ(oneCode, 2126);
    EXPECT_EQ(oneCodeJoined, 30);
    EXPECT_EQ(int(table.size()) - oneCode, 1551);
    EXPECT_EQ(shortNames, 259);

    const struct
    {
        int first;
        int last;
        const char* category;
    } blocks[] = {{1, 2032, "people"},    {2033, 2231, "nature"},   {2232, 2353, "food"},     {2354, 2690, "activity"},
                  {2691, 2817, "travel"}, {2818, 3047, "objects"},  {3048, 3051, "nature"},   {3065, 3374, "symbols"},
                  {3375, 3643, "flags"},  {3644, 3648, "modifier"}, {3649, 3674, "regional"}, {3675, 3678, "flags"}};
    for (const auto& b : blocks)
    {
        for (const int i : {b.first, b.last})
            EXPECT_EQ(rowByIndex(table, i)->category, QLatin1String(b.category)) << i;
    }

    const struct
    {
        int index;
        const char* name;
        const char* shortName;
        EmojiCode full;
    } telling[] = {
        {9, "263a", "", EmojiCode(0x263a, 0xfe0f)},
        {50, "1f62e-1f4a8", "", EmojiCode(0x1f62e, 0x200d, 0x1f4a8)},
        {300, "1f590", "", EmojiCode(0x1f590)},
        {301, "1f590-fe0f", "", EmojiCode(0x1f590, 0xfe0f)},
        {3210, "0030-20e3", "", EmojiCode(0x30, 0xfe0f, 0x20e3)},
        {3358, "0030", "", EmojiCode(0x30, 0xfe0f)},
        {3375, "1f3f3", "waving_white_flag", EmojiCode(0x1f3f3, 0xfe0f)},
        {3379, "1f3f3-1f308", "gay_pride_flag", EmojiCode(0x1f3f3, 0xfe0f, 0x200d, 0x1f308)},
        {3617, "1f1ec-1f1e7", "gb", EmojiCode(0x1f1ec, 0x1f1e7)},
        {3644, "1f3fb", "", EmojiCode(0x1f3fb)},
        {3649, "1f1ff", "", EmojiCode(0x1f1ff)},
        {3676, "1f3f3-fe0f-200d-1f308", "", EmojiCode(0x1f3f3, 0xfe0f, 0x200d, 0x1f308)},
    };
    for (const auto& t : telling)
    {
        SCOPED_TRACE(t.index);
        const auto* r = rowByIndex(table, t.index);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->name, QLatin1String(t.name));
        EXPECT_EQ(r->shortName, QLatin1String(t.shortName));
        EXPECT_EQ(hexOf(r->fullCode), hexOf(t.full));
    }
}

TEST_F(EmojiCatalogue, lookups)
{
    const struct
    {
        const char* what;
        EmojiCode code;
        const char* name; // nullptr: not an emoji
    } cases[] = {
        {"smiling face", EmojiCode(0x263a), "263a"},
        {"smiling face with selector", EmojiCode(0x263a, 0xfe0f), "263a"},
        {"face exhaling", EmojiCode(0x1f62e, 0x1f4a8), "1f62e-1f4a8"},
        {"face exhaling with joiner", EmojiCode(0x1f62e, 0x200d, 0x1f4a8), "1f62e-1f4a8"},
        {"digit", EmojiCode(0x35), nullptr},
        {"digit with selector", EmojiCode(0x35, 0xfe0f), nullptr},
        {"number sign", EmojiCode(0x23), nullptr},
        {"asterisk with selector", EmojiCode(0x2a, 0xfe0f), nullptr},
        {"keycap number sign", EmojiCode(0x23, 0xfe0f, 0x20e3), "0023-20e3"},
        {"rainbow flag", EmojiCode(0x1f3f3, 0xfe0f, 0x200d, 0x1f308), "1f3f3-1f308"},
        {"lifting weights with selector", EmojiCode(0x1f3cb, 0xfe0f), nullptr},
        {"empty", EmojiCode(), nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto& r = Emoji::findEmojiRecord(c.code);
        EXPECT_EQ(Emoji::isEmoji(c.code), c.name != nullptr);
        if (c.name)
            EXPECT_EQ(r.name, QLatin1String(c.name));
        else
            EXPECT_EQ(r.index, -1);
    }
    EXPECT_EQ(Emoji::findEmojiRecord(EmojiCode(0x1f3f3, 0xfe0f, 0x200d, 0x1f308)).index, 3379);

    const auto& gb = Emoji::getEmojiByName(QStringLiteral("GB"));
    EXPECT_EQ(gb, EmojiCode(0x1f1ec, 0x1f1e7));
    EXPECT_EQ(Emoji::getEmojiByName(QStringLiteral("gb")), gb);
    EXPECT_TRUE(Emoji::getEmojiByName(QStringLiteral("gay_pride_flag")).isNull());
    EXPECT_FALSE(Emoji::getEmojiByName(QStringLiteral("waving_white_flag")).isNull());

    // equal sums of slots share a hash and stay apart
    const EmojiCode a(0x1f600, 0x2);
    const EmojiCode b(0x1f601, 0x1);
    EXPECT_EQ(Emoji::hashEmojiCode(a), Emoji::hashEmojiCode(b));
    std::unordered_map<EmojiCode, int, Emoji::EmojiCodeHash> map = {{a, 1}, {b, 2}};
    EXPECT_EQ(map.at(a), 1);
    EXPECT_EQ(map.at(b), 2);
    EXPECT_EQ(Emoji::hashEmojiCode(EmojiCode()), 0x4b95f515u); // FNV-1a of four zero bytes
}

TEST_F(EmojiCatalogue, pickerLists)
{
    const struct
    {
        const char* category;
        size_t count;
    } expected[] = {{"people", 396},  {"nature", 203},  {"food", 125},  {"activity", 104}, {"travel", 130},
                    {"objects", 225}, {"symbols", 296}, {"flags", 267}, {"regional", 26},  {"modifier", 0}};
    size_t total = 0, named = 0;
    for (const auto& e : expected)
    {
        const auto& list = Emoji::getEmojiCategory(QLatin1String(e.category));
        EXPECT_EQ(list.size(), e.count) << e.category;
        total += list.size();
        for (const auto& r : list)
        {
            named += !r.shortName.isEmpty();
            EXPECT_FALSE(r.plainCode.contains(0x1f9d1)) << r.name.data();
            EXPECT_NE(r.plainCode, EmojiCode(0x1f46e));
            for (uint32_t tone = 0x1f3fb; tone <= 0x1f3ff; ++tone)
                EXPECT_FALSE(r.plainCode.contains(tone)) << r.name.data();
        }
    }
    EXPECT_EQ(total, 1772u);
    EXPECT_EQ(named, 258u);
    const QVector<QLatin1String> categories = {QLatin1String("people"),   QLatin1String("nature"), QLatin1String("food"),
                                               QLatin1String("activity"), QLatin1String("travel"), QLatin1String("objects"),
                                               QLatin1String("symbols"),  QLatin1String("flags"),  QLatin1String("regional")};
    EXPECT_EQ(Emoji::getEmojiCategories(), categories);
    EXPECT_TRUE(Emoji::getEmojiCategory(QLatin1String("nonsense")).empty());
    EXPECT_TRUE(Emoji::isEmoji(EmojiCode(0x1f9d1)));
    EXPECT_TRUE(Emoji::isEmoji(EmojiCode(0x1f46e)));
    EXPECT_TRUE(Emoji::isEmoji(EmojiCode(0x1f44d, 0x1f3fd)));
}

TEST_F(EmojiCatalogue, emojiInText)
{
    const QString family = fromPoints({0x1f468, 0x200d, 0x1f469, 0x200d, 0x1f467, 0x200d, 0x1f466});
    const QString england = fromPoints({0x1f3f4, 0xe0067, 0xe0062, 0xe0065, 0xe006e, 0xe0067, 0xe007f});
    const QString kiss = fromPoints({0x1f468, 0x1f3fb, 0x200d, 0x2764, 0xfe0f, 0x200d, 0x1f48b, 0x200d, 0x1f468, 0x1f3fc});
    const struct
    {
        const char* what;
        QString text;
        qsizetype pos;
        std::string code; // empty: none
        qsizetype posAfter;
    } cases[] = {
        {"at the end", "ab", 2, "", 2},
        {"negative", "ab", -1, "", -1},
        {"surrogate pair", "a" + fromPoints({0x1f600}) + "b", 1, "1f600", 3},
        {"family", family, 0, "1f468 200d 1f469 200d 1f467 200d 1f466", 11},
        {"man, joiner, woman", fromPoints({0x1f468, 0x200d, 0x1f469}), 0, "1f468", 2},
        {"lifting weights with selector", fromPoints({0x1f3cb, 0xfe0f}), 0, "1f3cb", 2},
        {"two flags", fromPoints({0x1f1ec, 0x1f1e7, 0x1f1fa, 0x1f1f8}), 0, "1f1ec 1f1e7", 4},
        {"second flag", fromPoints({0x1f1ec, 0x1f1e7, 0x1f1fa, 0x1f1f8}), 4, "1f1fa 1f1f8", 8},
        {"A, A", fromPoints({0x1f1e6, 0x1f1e6}), 0, "1f1e6", 2},
        {"text selector", fromPoints({0x263a, 0xfe0e}), 0, "263a", 1},
        {"digit", "5", 0, "", 0},
        {"digit with selector", fromPoints({0x35, 0xfe0f}), 0, "", 0},
        {"keycap", fromPoints({0x35, 0xfe0f, 0x20e3}), 0, "35 fe0f 20e3", 3},
        {"lone high surrogate", QString(QChar(0xd83d)) + "a", 0, "", 0},
        {"before U+0000", fromPoints({0x1f600}) + QChar(0) + "x", 0, "1f600", 2},
        {"skin tone", fromPoints({0x1f44d, 0x1f3fd}), 0, "1f44d 1f3fd", 4},
        {"lone skin tone", fromPoints({0x1f3fd}), 0, "1f3fd", 2},
        {"England", england, 0, "1f3f4 e0067 e0062 e0065 e006e e0067 e007f", 14},
        {"couple kiss with two tones", kiss, 0, "1f468 1f3fb 200d 2764 fe0f 200d 1f48b 200d 1f468 1f3fc", 15},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        qsizetype pos = c.pos;
        EXPECT_EQ(hexOf(Emoji::getEmojiCodeAt(c.text, pos)), c.code);
        EXPECT_EQ(pos, c.posAfter);
    }
}

TEST_F(EmojiCatalogue, scanningCharacters)
{
    const auto readAll = [](QString _text)
    {
        QTextStream stream(&_text, QIODevice::ReadOnly);
        std::vector<Utils::TextChar> chars;
        while (true)
        {
            const auto peeked = Utils::peekTextChar(stream);
            const auto c = Utils::readTextChar(stream);
            EXPECT_EQ(peeked.main(), c.main());
            chars.push_back(c);
            if (c.isNull())
                break;
        }
        return chars;
    };

    auto chars = readAll("a" + fromPoints({0x1f600}));
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_TRUE(chars[0].is('a'));
    EXPECT_EQ(chars[1].main(), 0x1f600u);
    EXPECT_EQ(chars[1].length(), 2);
    EXPECT_TRUE(chars[1].isEmoji());
    EXPECT_TRUE(chars[2].isNull());
    EXPECT_TRUE(chars[1].toQChar().isNull());
    EXPECT_EQ(chars[0].toQChar(), QChar(u'a'));

    chars = readAll(QString(QChar(0xd83d)) + "b");
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].main(), 0xd83du);
    EXPECT_TRUE(chars[1].is('b'));

    const struct
    {
        const char* what;
        QString text;
        size_t count; // without the null character
    } pairs[] = {
        {"flag", fromPoints({0x1f1ec, 0x1f1e7}), 1},
        {"keycap", fromPoints({0x31, 0x20e3}), 1},
        {"not a pair", fromPoints({0x1f600, 0x1f601}), 2},
    };
    for (const auto& p : pairs)
    {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(readAll(p.text).size() - 1, p.count);
    }
    EXPECT_EQ(readAll(fromPoints({0x1f1ec, 0x1f1e7})).front().toString(), fromPoints({0x1f1ec, 0x1f1e7}));

    EXPECT_TRUE(Utils::TextChar(0xa0).isSpace());
    EXPECT_TRUE(Utils::TextChar(' ').isSpace());
    EXPECT_FALSE(Utils::TextChar('x').isSpace());
    EXPECT_TRUE(Utils::TextChar('<').isAngleBracket());
    EXPECT_FALSE(Utils::TextChar('<', 0x20e3).isAngleBracket());
}

TEST_F(EmojiCatalogue, pictureSizesAndCache)
{
    using Emoji::emoji_detail::emojiSizeForPercent;
    using Emoji::emoji_detail::textEmojiSizeForPercent;
    const struct
    {
        int percent;
        int text;
        int standard;
    } sizes[] = {{100, 22, 32}, {125, 27, 40}, {150, 32, 48}, {200, 44, 64}, {250, 55, 80}, {300, 66, 96}, {175, 0, 32}};
    for (const auto& s : sizes)
    {
        EXPECT_EQ(textEmojiSizeForPercent(s.percent), s.text) << s.percent;
        EXPECT_EQ(emojiSizeForPercent(s.percent), s.standard) << s.percent;
    }

    const EmojiCode grinning(0x1f600);
    Utils::setScaleCoefficient(1.25);
    EXPECT_EQ(Emoji::getEmojiSize(), 40);
    EXPECT_EQ(Emoji::GetEmojiImage(grinning, 21).width(), 27);
    Emoji::emoji_detail::overrideScalePercent(175);
    EXPECT_EQ(Emoji::GetEmojiImage(grinning, 21).width(), 0);
    Emoji::emoji_detail::overrideScalePercent(std::nullopt);
    Utils::setScaleCoefficient(1.0);

    Emoji::clearEmojiImageCache();
    const auto first = Emoji::GetEmoji(grinning, 48);
    const auto again = Emoji::GetEmoji(grinning, 48);
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
    EXPECT_TRUE(hasInk(first));
    const auto other = Emoji::GetEmoji(grinning, 30);
    EXPECT_NE(other.cacheKey(), first.cacheKey());
    EXPECT_EQ(other.size(), QSize(30, 30));
    const auto index = quint64(Emoji::findEmojiRecord(grinning).index);
    EXPECT_TRUE(Emoji::getEmojiImageCache().contains(index | (quint64(48) << 32)));
    EXPECT_TRUE(Emoji::getEmojiImageCache().contains(index | (quint64(30) << 32)));
    EXPECT_TRUE(Emoji::GetEmoji(EmojiCode(0x35), 30).isNull());

    // no larger picture than 104: a 200-pixel request reads it, scaled
    EXPECT_TRUE(Emoji::getEmojiPath(QLatin1String("1f600"), 200, true).endsWith(QLatin1String("1f600_104.png")));
    const auto big = Emoji::GetEmoji(grinning, 200);
    EXPECT_EQ(big.size(), QSize(200, 200));
    EXPECT_TRUE(hasInk(big));
    Emoji::clearEmojiImageCache();
    EXPECT_TRUE(Emoji::getEmojiImageCache().isEmpty());

    // the form other programs send draws the picture of its plain sibling
    EXPECT_FALSE(Emoji::hasEmojiImage(QLatin1String("1f590-fe0f")));
    EXPECT_TRUE(hasInk(Emoji::GetEmoji(EmojiCode(0x1f590, 0xfe0f), 32)));
    EXPECT_TRUE(hasInk(Emoji::renderEmoji(EmojiCode(0x1f590), 32)));
}

TEST_F(EmojiCatalogue, svgSet)
{
    Logic::updateRemoteConfigText(R"({"use_apple_emoji": false})");
    EXPECT_TRUE(Emoji::hasEmojiImage(QLatin1String("1f600")));
    EXPECT_FALSE(Emoji::hasEmojiImage(QLatin1String("1f601")));
    EXPECT_EQ(Emoji::getEmojiPath(QLatin1String("1f601"), 32, false), QStringLiteral(":/emoji/default.svg"));
    const auto own = Emoji::loadEmojiImage(QLatin1String("1f600"), 16);
    const auto fallback = Emoji::loadEmojiImage(QLatin1String("1f601"), 16);
    EXPECT_EQ(QColor(own.pixel(8, 8)), QColor(Qt::blue));
    EXPECT_EQ(QColor(fallback.pixel(8, 8)), QColor(Qt::red));
    Logic::updateRemoteConfigText("{}");
}
