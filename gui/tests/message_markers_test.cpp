#include <gtest/gtest.h>

#include <QVariantMap>

#include "gui/types/fstring.h"
#include "gui/url_config.h"
#include "gui/utils/message_markers.h"

namespace
{
    using ft = core::data::format_type;
    using core::data::range_format;

    std::string describe(const Data::FString& _s)
    {
        std::string out = _s.string().toStdString() + "|";
        for (const auto& r : _s.formatting())
        {
            out += std::to_string(uint32_t(r.type)) + ":" + std::to_string(r.range.offset) + ":" + std::to_string(r.range.length) +
                   (r.data ? ":" + *r.data : std::string()) + " ";
        }
        return out;
    }

    void setFilesHost(const QString& _host)
    {
        Ui::getUrlConfig().updateUrls({{QStringLiteral("files"), _host}});
    }

    const QString id33 = QString(33, u'x');
} // namespace

TEST(MentionMarkers, plainText)
{
    const std::map<QString, QString> names = {{"42", "Ann"}, {"", "Nobody"}};
    struct Case
    {
        QString text;
        QString expected;
    } cases[] = {
        {"Hi @[42] and @[7]", "Hi Ann and @[7]"},
        {"Hi @[42", "Hi @[42"},
        {"@[]", "Nobody"},
        {"@[42]@[42]!", "AnnAnn!"},
        {"no markers", "no markers"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Utils::convertMentions(c.text, names), c.expected);
    }
    EXPECT_EQ(Utils::convertMentions(QStringLiteral("@[42]"), {}), QStringLiteral("@[42]"));
    // a result that would be empty gives the text back
    EXPECT_EQ(Utils::convertMentions(QStringLiteral("@[9]"), {{"9", ""}}), QStringLiteral("@[9]"));
}

TEST(MentionMarkers, formattedText)
{
    const std::map<QString, QString> names = {{"42", "Ann"}, {"7", "Bo"}};
    struct Case
    {
        const char* name;
        Data::FString text;
        std::string expected;
    } cases[] = {
        {"no ranges: as plain text", Data::FString("Hi @[42]"), "Hi Ann|"},
        {"only mention ranges are replaced", Data::FString("@[42] @[7]", {range_format(ft::mention, {0, 5, 1}, std::string("42"))}),
         "Ann @[7]|"},
        {"other ranges move with the text",
         Data::FString("x @[42] y", {range_format(ft::mention, {2, 5, 1}, std::string("42")), range_format(ft::bold, {8, 1, 1})}),
         "x Ann y|1:6:1 "},
        {"a range over the whole marker keeps its bold",
         Data::FString("@[7]", {range_format(ft::bold, {0, 4, 1}), range_format(ft::mention, {0, 4, 1})}), "Bo|1:0:2 "},
        {"unknown id keeps the range", Data::FString("@[9]", {range_format(ft::mention, {0, 4, 1})}), "@[9]|64:0:4 "},
        // a mention range over text that is no marker is not cut by its length
        {"range over no marker stays", Data::FString("Ann[42]x", {range_format(ft::mention, {0, 7, 1})}), "Ann[42]x|64:0:7 "},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Utils::convertMentions(c.text, names);
        EXPECT_EQ(describe(c.text), c.expected);
    }
}

TEST(FilePlaceholders, linksOnLinesOfTheirOwn)
{
    setFilesHost(QStringLiteral("files.example.org"));
    const std::map<QString, QString> files = {{"L", "[Photo: P]"}};
    const QString link33 = "https://files.example.org/" + id33;
    struct Case
    {
        const char* name;
        QString text;
        QString expected;
    } cases[] = {
        {"glued to words", "see[Photo: P]now", "see\nL\nnow"},
        {"between spaces", "see [Photo: P] now", "see L now"},
        {"33 characters not in the map", "a [Photo: " + id33 + "] b", "a " + link33 + " b"},
        {"32 characters", "[Photo: " + QString(32, u'x') + "]", "[Photo: " + QString(32, u'x') + "]"},
        {"a space inside", "[Photo: " + QString(16, u'x') + " " + QString(16, u'x') + "]",
         "[Photo: " + QString(16, u'x') + " " + QString(16, u'x') + "]"},
        {"unknown prefix", "[Image: " + id33 + "]", "[Image: " + id33 + "]"},
        {"twice", "[Photo: P][Photo: P]", "L\nL"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utils::convertFilesPlaceholders(c.text, files), c.expected);
    }

    // the formatted form keeps the ranges in step
    Data::FString formatted("see[Photo: P] now", {range_format(ft::bold, {14, 3, 1})});
    Utils::convertFilesPlaceholders(formatted, files);
    EXPECT_EQ(describe(formatted), "see\nL now|1:6:3 ");
}

TEST(FilePlaceholders, faults)
{
    // a link that holds its own placeholder is not replaced for ever
    Data::FString text("a [P] b");
    Utils::replacePlaceholdersWithLinks(text, {{"[P]", "x[P]"}});
    EXPECT_EQ(text.string(), QStringLiteral("a x[P] b"));

    // without a files host no link is made from a scanned placeholder; the files map still applies
    setFilesHost(QString());
    const auto map = Utils::makeFilesPlaceholderMap("[Photo: " + id33 + "] [File: Q]", {{"K", "[File: Q]"}});
    EXPECT_EQ(map, (std::map<QString, QString>{{"[File: Q]", "K"}}));
    setFilesHost(QStringLiteral("h"));
    EXPECT_EQ(Utils::makeFilesPlaceholderMap("[Photo: " + id33 + "]", {}).at("[Photo: " + id33 + "]"), "https://h/" + id33);
}

TEST(FilePlaceholders, bracketsAndMapKeys)
{
    const std::map<QString, QString> map = {{"[k]", "V"}};
    EXPECT_EQ(Utils::convertBracketedPlaceholdersPlain(QStringLiteral("a[k]b[x]"), map), QStringLiteral("aVb[x]"));
    EXPECT_EQ(Utils::convertBracketedPlaceholdersPlain(QStringLiteral("a[k]"), {}), QStringLiteral("a[k]"));

    Data::FString formatted("a[k]b [k]", {range_format(ft::bold, {6, 3, 1})});
    Utils::convertBracketedPlaceholders(formatted, map);
    // the first span becomes its value on a line of its own, the bold one stays
    EXPECT_EQ(describe(formatted), "a\nV\nb [k]|1:6:3 ");

    const Data::FString withRanges("ab", {range_format(ft::bold, {0, 1, 1})});
    EXPECT_EQ(Utils::replaceMapKeys(withRanges, {{"a", "z"}}), withRanges);
    EXPECT_EQ(Utils::replaceMapKeys(Data::FString("abab"), {{"a", "z"}, {"b", "y"}}).string(), QStringLiteral("zyzy"));
}

TEST(CodeMarkers, modes)
{
    const auto bold = range_format(ft::bold, {0, 1, 1});
    const auto mention = range_format(ft::mention, {0, 4, 1}, std::string("@[1]"));
    struct Case
    {
        const char* name;
        Data::FString text;
        int mode;
        std::string expected;
    } cases[] = {
        {"block", Data::FString("a ```x``` b"), 3, "a x b|256:2:1 "},
        {"block with a bold range stays", Data::FString("a ```x``` b", {bold}), 3, "a ```x``` b|1:0:1 "},
        {"six grave accents, mode 1", Data::FString("``````"), 1, "``````|"},
        {"six grave accents, mode 2", Data::FString("``````"), 2, "``````|"},
        {"six grave accents, mode 3", Data::FString("``````"), 3, "``````|"},
        {"unpaired block marker", Data::FString("a ```x"), 3, "a ```x|"},
        {"two inline pieces", Data::FString("`a` and `b`"), 3, "a and b|16:0:1 16:6:1 "},
        {"inline in mode 2", Data::FString("`a` and `b`"), 2, "`a` and `b`|"},
        {"inline inside a block", Data::FString("```x `y` z```"), 3, "x `y` z|256:0:7 "},
        {"with a mention", Data::FString("@[1] `c`", {mention}), 3, "@[1] c|64:0:4:@[1] 16:5:1 "},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Utils::insertCodeMarkers(c.text, c.mode);
        EXPECT_EQ(describe(c.text), c.expected);
    }
    EXPECT_EQ(describe(Utils::getFormattedText(QStringLiteral("```a```"))), "a|256:0:1 ");
    EXPECT_EQ(describe(Utils::getFormattedText(QStringLiteral("`a`"))), "`a`|");
}

TEST(CodeMarkers, aimIdFromMention)
{
    struct Case
    {
        QString marker;
        QString id;
    } cases[] = {
        {"@[12345]", "12345"}, {"@[]", ""}, {"@[", ""}, {"ab", ""}, {"x[12]", ""}, {"@[12", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.marker.toStdString());
        EXPECT_EQ(Utils::getAimIdFromMention(c.marker).toString(), c.id);
    }
}
