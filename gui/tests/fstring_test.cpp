#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "gui/types/fstring.h"

namespace
{
    using ft = core::data::format_type;
    using core::data::range_format;

    range_format bold(int _offset, int _length)
    {
        return {ft::bold, {_offset, _length, 1}};
    }

    range_format link(int _offset, int _length, std::string _url)
    {
        return {ft::link, {_offset, _length, 1}, std::move(_url)};
    }

    range_format mention(int _offset, int _length, std::string _id)
    {
        return {ft::mention, {_offset, _length, 1}, std::move(_id)};
    }

    std::string describe(const core::data::format& _f)
    {
        std::string out;
        for (const auto& r : _f)
        {
            out += std::to_string(uint32_t(r.type)) + "{" + std::to_string(r.range.offset) + "," + std::to_string(r.range.length) + "," +
                   std::to_string(r.range.start_index) + (r.data ? "," + *r.data : std::string()) + "}";
        }
        return out;
    }

    struct EditCase
    {
        const char* name;
        QString text;
        core::data::format before;
        std::function<void(Data::FString&)> edit;
        QString textAfter;
        core::data::format after;
    };
} // namespace

TEST(FString, editsKeepRangesInStep)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, two code units
    const EditCase cases[] = {
        {"join bold with bold", "a", {bold(0, 1)}, [](Data::FString& s) { s += Data::FString("b", ft::bold); }, "ab", {bold(0, 2)}},
        {"touching links stay apart",
         "a",
         {link(0, 1, "x")},
         [](Data::FString& s) { s += Data::FString("b", ft::link, std::string("y")); },
         "ab",
         {link(0, 1, "x"), link(1, 1, "y")}},
        {"+= of a QString is unformatted", "ab", {bold(0, 2)}, [](Data::FString& s) { s += QStringLiteral("cd"); }, "abcd", {bold(0, 2)}},
        {"insert at the end of a range takes its format",
         "ab",
         {bold(0, 2)},
         [](Data::FString& s) { s.insert(2, QStringLiteral("cd")); },
         "abcd",
         {bold(0, 4)}},
        {"insert before a range moves it", "ab", {bold(1, 1)}, [](Data::FString& s) { s.insert(0, QChar(u'x')); }, "xab", {bold(2, 1)}},
        {"replace 3 by 2 shrinks from the front",
         "0123456",
         {bold(2, 5)},
         [](Data::FString& s) { s.replace(2, 3, QStringLiteral("xy")); },
         "01xy56",
         {bold(2, 4)}},
        {"replace 1 by 3 grows",
         "abcd",
         {bold(0, 3)},
         [](Data::FString& s) { s.replace(2, 1, QStringLiteral("xyz")); },
         "abxyzd",
         {bold(0, 5)}},
        {"replace at a negative position does nothing",
         "abc",
         {bold(0, 3)},
         [](Data::FString& s) { s.replace(-1, 1, QStringLiteral("x")); },
         "abc",
         {bold(0, 3)}},
        {"replace past the end does nothing",
         "abc",
         {bold(0, 3)},
         [](Data::FString& s) { s.replace(4, 1, QStringLiteral("x")); },
         "abc",
         {bold(0, 3)}},
        {"replace clamps the count",
         "abc",
         {bold(0, 3)},
         [](Data::FString& s) { s.replace(1, 10, QStringLiteral("x")); },
         "ax",
         {bold(0, 2)}},
        {"chop more than the length",
         "abc",
         {bold(0, 3), link(1, 1, "u")},
         [](Data::FString& s) { s.chop(10); },
         "",
         {range_format(ft::bold, {0, 0, 1}), range_format(ft::link, {0, 0, 1}, std::string("u"))}},
        {"chop -1 changes nothing", "abc", {bold(0, 3)}, [](Data::FString& s) { s.chop(-1); }, "abc", {bold(0, 3)}},
        {"chop cuts ranges", "abcd", {bold(1, 3)}, [](Data::FString& s) { s.chop(2); }, "ab", {bold(1, 1)}},
        {"insert before an emoji range moves it by its units",
         smile,
         {bold(0, 2)},
         [](Data::FString& s) { s.insert(0, QStringLiteral("ab")); },
         "ab" + smile,
         {bold(2, 2)}},
        {"removing the emoji leaves an empty range",
         "a" + smile,
         {bold(1, 2)},
         [](Data::FString& s) { s.remove(1, 2); },
         "a",
         {bold(1, 0)}},
        {"remove inside a range", "abcdef", {bold(1, 4)}, [](Data::FString& s) { s.remove(2, 2); }, "abef", {bold(1, 2)}},
        {"addFormat covers the whole text, sorted",
         "abc",
         {link(1, 1, "u")},
         [](Data::FString& s) { s.addFormat(ft::bold); },
         "abc",
         {bold(0, 3), link(1, 1, "u")}},
        {"setFormat takes over the first of its type and keeps its data",
         "abc",
         {link(1, 1, "u"), link(2, 1, "v")},
         [](Data::FString& s) { s.setFormat(ft::link); },
         "abc",
         {link(0, 3, "u"), link(2, 1, "v")}},
        {"setFormatting cuts at the length", "ab", {}, [](Data::FString& s) { s.setFormatting({bold(1, 5)}); }, "ab", {bold(1, 1)}},
        {"removeBlockFormats keeps inline ones in order",
         "ab",
         {link(0, 1, "u"), range_format(ft::quote, {0, 2, 1}), bold(1, 1)},
         [](Data::FString& s) { s.removeBlockFormats(); },
         "ab",
         {link(0, 1, "u"), bold(1, 1)}},
        {"join to itself", "a", {bold(0, 1)}, [](Data::FString& s) { s += s; }, "aa", {bold(0, 2)}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Data::FString s(c.text, c.before);
        c.edit(s);
        EXPECT_EQ(s.string(), c.textAfter);
        EXPECT_EQ(describe(s.formatting()), describe(c.after));
    }
}

TEST(FString, equalityAndCopies)
{
    auto withStart = bold(0, 1);
    withStart.range.start_index = 7;
    EXPECT_EQ(Data::FString("a", {withStart}), Data::FString("a", {bold(0, 1)}));
    EXPECT_NE(Data::FString("ab", {bold(0, 1), link(1, 1, "u")}), Data::FString("ab", {link(1, 1, "u"), bold(0, 1)}));
    EXPECT_NE(Data::FString("a", {link(0, 1, "u")}), Data::FString("a", {range_format(ft::link, {0, 1, 1})}));

    Data::FString first("abc", {bold(0, 3)});
    const Data::FStringView view(first, 1, 2);
    Data::FString copy = first;
    copy.insert(0, QStringLiteral("xx"));
    copy.clearFormat();
    EXPECT_EQ(first.string(), QStringLiteral("abc"));
    EXPECT_EQ(describe(first.formatting()), describe({bold(0, 3)}));
    EXPECT_EQ(view.toString(), QStringLiteral("bc"));
    EXPECT_TRUE(view.hasFormatting());

    copy = first;
    EXPECT_EQ(copy, first);
    copy = copy;
    EXPECT_EQ(copy.string(), QStringLiteral("abc"));
}

TEST(FString, rangeQueries)
{
    const Data::FString s("ab", {bold(0, 1), link(1, 1, "u")});
    EXPECT_TRUE(s.containsFormat(ft::link));
    EXPECT_FALSE(s.containsFormat(ft::italic));
    EXPECT_FALSE(s.containsAnyFormatExceptFor(ft(uint32_t(ft::bold) | uint32_t(ft::link))));
    EXPECT_TRUE(s.containsAnyFormatExceptFor(ft::bold));
    EXPECT_TRUE(Data::FString("a", {range_format(ft::none, {0, 1, 1})}).containsAnyFormatExceptFor(ft::bold));
    EXPECT_FALSE(Data::FString("a", {range_format(ft::none, {0, 1, 1})}).containsAnyFormatExceptFor(ft::none));

    const auto absent = s.getFormat(ft::pre);
    EXPECT_EQ(absent.type, ft::none);
    EXPECT_EQ(absent.range, (core::data::range{0, 0, 1}));
    EXPECT_FALSE(absent.data);
    EXPECT_EQ(s.getFormat(ft::link).data, std::optional<std::string>("u"));

    EXPECT_TRUE(Data::FString("@[1] x", {mention(0, 4, "1"), link(5, 1, "http://x")}).areMentionsAndLinksValid());
    EXPECT_FALSE(Data::FString("a", {link(0, 1, "@[1]")}).areMentionsAndLinksValid());
    EXPECT_FALSE(Data::FString("a", {range_format(ft::link, {0, 1, 1})}).areMentionsAndLinksValid());
    EXPECT_FALSE(Data::FString("Ann", {mention(0, 3, "1")}).areMentionsAndLinksValid());
    EXPECT_FALSE(Data::FString("@[1", {mention(0, 10, "1")}).areMentionsAndLinksValid());
}

TEST(FString, fromPartsSkipsRepeatedMentions)
{
    using Parts = std::vector<Data::FString::Part>;
    const Data::FString ann("@[1]", {mention(0, 4, "1")});
    const Data::FString bob("@[2]", {mention(0, 4, "2")});
    const Data::FString plain("x", {bold(0, 1)});

    struct Case
    {
        const char* name;
        Parts parts;
        QString text;
    } cases[] = {
        {"two whole mentions of one user", {ann, ann}, "@[1]"},
        {"with a QString between them", {ann, QStringLiteral(", "), ann}, "@[1], "},
        {"a part that is no mention resets", {ann, plain, ann}, "@[1]x@[1]"},
        {"different users", {ann, bob}, "@[1]@[2]"},
        {"views take part as text", {ann, Data::FStringView(ann), ann}, "@[1]@[1]"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Data::FString::fromParts(c.parts, true).string(), c.text);
    }
    EXPECT_EQ(Data::FString::fromParts({ann, ann}).string(), QStringLiteral("@[1]@[1]"));
    EXPECT_EQ(describe(Data::FString::fromParts({ann, QStringLiteral(" "), plain}).formatting()),
              describe({mention(0, 4, "1"), bold(5, 1)}));
}

TEST(FStringView, windows)
{
    const Data::FString s("hello", {bold(1, 3)});
    struct Case
    {
        const char* name;
        Data::FStringView view;
        int offset;
        int size;
    } cases[] = {
        {"to the end", Data::FStringView(s, 2), 2, 3},
        {"past the end", Data::FStringView(s, 3, 10), 0, 0},
        {"negative offset", Data::FStringView(s, -1, 2), 0, 0},
        {"negative size", Data::FStringView(s, 1, -2), 0, 0},
        {"mid stays inside", Data::FStringView(s, 1, 3).mid(1, 100), 2, 2},
        {"mid with a negative count", Data::FStringView(s, 1, 3).mid(2, -5), 0, 0},
        {"mid before the start", Data::FStringView(s, 1, 3).mid(-3, 4), 1, 1},
        {"left", Data::FStringView(s, 1, 3).left(2), 1, 2},
        {"right", Data::FStringView(s, 1, 3).right(2), 2, 2},
        {"default", Data::FStringView(), 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.view.getRange().offset, c.offset);
        EXPECT_EQ(c.view.size(), c.size);
    }

    Data::FStringView chopped(s, 1, 3);
    chopped.chop(10);
    EXPECT_EQ(chopped.size(), 0);

    const Data::FString spaced("  ab c \n");
    EXPECT_EQ(Data::FStringView(spaced).trimmed().toString(), QStringLiteral("ab c"));
    const auto blank = Data::FStringView(spaced, 0, 2).trimmed();
    EXPECT_EQ(blank.size(), 0);
    EXPECT_EQ(blank.getRange().offset, 2);

    EXPECT_EQ(Data::FStringView(s, 1).rangeOf(QStringLiteral("ll")), (core::data::range{2, 2, 1}));
    EXPECT_EQ(Data::FStringView(s, 1).rangeOf(QStringLiteral("x")), (core::data::range{0, 0, 1}));
    EXPECT_EQ(Data::FStringView(s, 1, 2).getFullView().toString(), QStringLiteral("hello"));
}

TEST(FStringView, deadBaseReadsEmpty)
{
    auto s = std::make_unique<Data::FString>("hello");
    Data::FStringView view(*s, 1, 3);
    EXPECT_EQ(view.size(), 3);
    s.reset();
    EXPECT_EQ(view.size(), 3); // the own fields until a read finds the base gone
    EXPECT_TRUE(view.isEmpty());
    EXPECT_TRUE(view.string().isEmpty());
    EXPECT_EQ(view.size(), 0);
    EXPECT_FALSE(view.hasFormatting());

    Data::FString shrinking("hello");
    const Data::FStringView tail(shrinking, 3, 2);
    shrinking.chop(3);
    EXPECT_TRUE(tail.string().isEmpty());
}

TEST(FStringView, formattingClipsAndSorts)
{
    const Data::FString s("abcdefgh", {link(4, 4, "u"), bold(0, 3), range_format(ft::italic, {2, 0, 1})});
    const Data::FStringView view(s, 2, 4);
    EXPECT_EQ(describe(view.getFormatting()), describe({bold(0, 1), link(2, 2, "u")}));
    EXPECT_EQ(describe(view.getFormattingUnsorted()), describe({link(2, 2, "u"), bold(0, 1)}));
    EXPECT_TRUE(view.containsFormat(ft::link));
    EXPECT_FALSE(view.containsFormat(ft::italic));
    EXPECT_FALSE(Data::FStringView(s, 3, 1).hasFormatting());
    EXPECT_EQ(describe(view.toFString().formatting()), describe({bold(0, 1), link(2, 2, "u")}));

    EXPECT_TRUE(Data::FStringView(s, 4, 2).isFullyFormatted(ft::link));
    EXPECT_FALSE(Data::FStringView(s, 3, 2).isFullyFormatted(ft::link));
    EXPECT_TRUE(Data::FStringView(s, 0, 2).isFullyFormatted(ft(uint32_t(ft::bold) | uint32_t(ft::italic))));
    EXPECT_FALSE(Data::FStringView(s, 0, 2).isFullyFormatted(ft::none));
}

TEST(FStringView, replaceByAndLists)
{
    const Data::FString s("x@[7]y", {bold(0, 6), mention(1, 4, "7"), link(1, 2, "u")});
    const Data::FStringView marker(s, 1, 4);
    EXPECT_EQ(describe(marker.replaceBy(u"Ann").formatting()), describe({bold(0, 3)}));
    EXPECT_EQ(describe(marker.replaceBy(u"Ann", true).formatting()), describe({bold(0, 3), mention(0, 3, "@[7]")}));

    Data::FString list("a\nb", {range_format(ft::bold, {0, 1, 1}), range_format(ft::ordered_list, {0, 3, 1})});
    Data::FStringView(list, 2, 1).setOrderedListStartIndex(5);
    EXPECT_EQ(list.getFormat(ft::ordered_list).range.start_index, 5);
    Data::FString noList("ab", {bold(0, 2)});
    Data::FStringView(noList).setOrderedListStartIndex(5);
    EXPECT_EQ(noList.getFormat(ft::bold).range.start_index, 1);
}

TEST(FStringView, tryToAppend)
{
    const Data::FString s("ab \n\r cd\tef");
    const Data::FString same("ab \n\r cd\tef");
    struct Case
    {
        const char* name;
        Data::FStringView view;
        Data::FStringView other;
        bool ok;
        int size;
    } cases[] = {
        {"over spaces and line breaks", Data::FStringView(s, 0, 2), Data::FStringView(s, 6, 2), true, 8},
        {"over a tab", Data::FStringView(s, 6, 2), Data::FStringView(s, 9, 2), false, 2},
        {"another string of the same text", Data::FStringView(s, 0, 2), Data::FStringView(same, 6, 2), true, 8},
        {"starting before the end", Data::FStringView(s, 0, 3), Data::FStringView(s, 2, 2), false, 3},
        {"into an empty view", Data::FStringView(), Data::FStringView(s, 6, 2), true, 2},
        {"of an empty view", Data::FStringView(s, 0, 2), Data::FStringView(), true, 2},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.view.tryToAppend(c.other), c.ok);
        EXPECT_EQ(c.view.size(), c.size);
    }

    Data::FStringView v(s, 0, 1);
    EXPECT_TRUE(v.tryToAppend(QChar(u'b')));
    EXPECT_FALSE(v.tryToAppend(QChar(u'x')));
    EXPECT_TRUE(v.tryToAppend(QStringView(u" \n")));
    EXPECT_FALSE(v.tryToAppend(QStringView(u"\r\t")));
    EXPECT_EQ(v.toString(), QStringLiteral("ab \n"));
    Data::FStringView end(s, 9, 2);
    EXPECT_FALSE(end.tryToAppend(QChar(u'x')));
    EXPECT_FALSE(end.tryToAppend(QStringView(u"x")));
}
