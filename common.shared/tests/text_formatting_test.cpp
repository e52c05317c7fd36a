#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "common.shared/message_processing/text_formatting.h"

using namespace core::data;

namespace
{
    format read(const char* _json)
    {
        rapidjson::Document doc;
        doc.Parse(_json);
        return format(doc);
    }

    std::string write(const format& _f)
    {
        rapidjson::Document doc;
        auto value = _f.to_json(doc.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        value.Accept(writer);
        return buffer.GetString();
    }

    range_format rf(format_type _t, int32_t _offset, int32_t _length, int32_t _start = 1)
    {
        return {_t, {_offset, _length, _start}};
    }

    std::vector<range> ranges_of(const format& _f)
    {
        std::vector<range> result;
        for (const auto& r : _f)
            result.push_back(r.range);
        return result;
    }
} // namespace

TEST(FormatTypes, WireNames)
{
    EXPECT_EQ(format_type_to_string(format_type::inline_code), "inline_code");
    EXPECT_EQ(format_type_to_string(format_type::unordered_list), "unordered_list");
    EXPECT_EQ(format_type_to_string(format_type::none), "none");
    EXPECT_EQ(format_type_to_string(static_cast<format_type>(3)), "");
    EXPECT_EQ(format_type_from_string("quote"), format_type::quote);
    EXPECT_EQ(format_type_from_string("none"), format_type::none);
    EXPECT_EQ(format_type_from_string("Bold"), format_type::none);
}

TEST(FormatEdits, InsertMovesOrGrows)
{
    format f{rf(format_type::bold, 10, 5), rf(format_type::italic, 4, 6), rf(format_type::link, 0, 3)};
    f.on_insert(10, 3);
    EXPECT_EQ(ranges_of(f), (std::vector<range>{{13, 5, 1}, {4, 9, 1}, {0, 3, 1}}));
    f.on_insert_char(0);
    EXPECT_EQ(ranges_of(f), (std::vector<range>{{14, 5, 1}, {5, 9, 1}, {1, 3, 1}}));
}

TEST(FormatEdits, RemoveSpanBeforePosition)
{
    format f{rf(format_type::bold, 8, 6), rf(format_type::bold, 2, 5), rf(format_type::bold, 12, 2), rf(format_type::bold, 0, 2)};
    f.on_remove(10, 4); // removes [6, 10)
    EXPECT_EQ(ranges_of(f), (std::vector<range>{{6, 4, 1}, {2, 4, 1}, {8, 2, 1}, {0, 2, 1}}));

    format unchanged{rf(format_type::bold, 8, 6)};
    unchanged.on_remove(10, 11);
    EXPECT_EQ(ranges_of(unchanged), (std::vector<range>{{8, 6, 1}}));
}

TEST(FormatEdits, ClipKeepsEntriesAndSorts)
{
    format f{rf(format_type::bold, 7, 2), rf(format_type::link, 3, 4), rf(format_type::italic, 0, 2)};
    f[1].data = "https://example.org";
    f.clip_to_length(5);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0], rf(format_type::bold, 0, 0));
    EXPECT_EQ(f[0].range, (range{0, 0, 1}));
    EXPECT_EQ(f[1], rf(format_type::italic, 0, 2));
    EXPECT_EQ(f[2].range, (range{3, 2, 1}));
    EXPECT_EQ(f[2].data, std::optional<std::string>("https://example.org"));
}

TEST(FormatEdits, EditsOfHugeRangesDoNotOverflow)
{
    format f{rf(format_type::bold, 0, INT32_MAX), rf(format_type::bold, INT32_MAX - 1, 5)};
    f.on_insert(5, 100);
    EXPECT_EQ(f[0].range, (range{0, INT32_MAX, 1}));
    EXPECT_EQ(f[1].range, (range{INT32_MAX, 5, 1}));
    f.on_remove(20, 10);
    EXPECT_EQ(f[0].range, (range{0, INT32_MAX - 10, 1}));
    EXPECT_EQ(f[1].range, (range{INT32_MAX - 10, 5, 1}));
    f.clip_to_length(50);
    EXPECT_EQ(ranges_of(f), (std::vector<range>{{0, 0, 1}, {0, 50, 1}}));
}

TEST(FormatRanges, SingleRangeOperations)
{
    const range r{5, 10, 1};
    EXPECT_EQ(r.intersect(8, 4), (range{8, 4, 1}));
    EXPECT_EQ(r.intersect(0, 7), (range{5, 2, 1}));
    EXPECT_EQ(r.intersect(15, 3), (range{0, 0, 1}));

    range a{5, 10, 1};
    a.advance(3);
    EXPECT_EQ(a, (range{8, 7, 1}));
    a.advance(20);
    EXPECT_EQ(a, (range{15, 0, 1}));
    a.advance(-2);
    EXPECT_EQ(a, (range{15, 0, 1}));

    range l{5, 10, 3};
    l.limit_length(4);
    EXPECT_EQ(l, (range{5, 4, 3}));
    l.limit_length(0);
    EXPECT_EQ(l.length, 0);
}

TEST(FormatList, SetOrAddOrderedStartAndRemove)
{
    format f;
    range_format link = rf(format_type::link, 1, 2);
    link.data = "u";
    f.set_or_add(link);
    f.set_or_add(rf(format_type::link, 5, 6, 4));
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].range, (range{5, 6, 4}));
    EXPECT_EQ(f[0].data, std::optional<std::string>("u"));

    f.push_back(rf(format_type::ordered_list, 0, 9));
    f.push_back(rf(format_type::ordered_list, 10, 9));
    f.set_ordered_list_start(7);
    EXPECT_EQ(f[1].range.start_index, 7);
    EXPECT_EQ(f[2].range.start_index, 1);

    f.remove_if([](format_type _t) { return _t == format_type::link; });
    EXPECT_EQ(f.size(), 2u);
    f.remove_if([](const range_format& _r) { return _r.range.offset == 10; });
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].range.offset, 0);
}

TEST(FormatList, OrderingAndEquality)
{
    range_format absent = rf(format_type::link, 1, 1);
    range_format ab = absent;
    ab.data = "ab";
    range_format a = absent;
    a.data = "a";
    range_format high = absent;
    high.data = "\xc3\xa9"; // bytes above 0x7f order after ASCII
    format f{high, rf(format_type::bold, 1, 1), ab, rf(format_type::bold, 0, 5), a, absent};
    f.sort();
    EXPECT_EQ(f, (format{rf(format_type::bold, 0, 5), rf(format_type::bold, 1, 1), absent, a, ab, high}));

    EXPECT_EQ((format{rf(format_type::ordered_list, 0, 1, 3)}), (format{rf(format_type::ordered_list, 0, 1, 1)}));
    EXPECT_NE((format{absent}), (format{a}));
    EXPECT_NE((format{absent}), (format{absent, absent}));
}

TEST(FormatJson, ReadsKindsInDocumentOrder)
{
    const auto f = read(R"({"bold":[{"offset":2,"length":3}],"sparkle":[{"offset":1,"length":1}]})");
    EXPECT_EQ(f, (format{rf(format_type::bold, 2, 3), rf(format_type::none, 1, 1)}));
}

TEST(FormatJson, MalformedPartsFallBack)
{
    EXPECT_TRUE(read(R"([1,2])").empty());
    EXPECT_TRUE(read(R"({"bold":{"offset":1}})").empty());
    EXPECT_TRUE(read(R"({"bold":"x"})").empty());

    const auto f = read(R"({"bold":[{"offset":2.5,"length":"3","startIndex":4}, 7, {"offset":4294967296}],
                           "link":[{"offset":1,"length":2,"url":""},{"url":5}]})");
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0].range, (range{0, 0, 4}));
    EXPECT_EQ(f[1].range, (range{0, 0, 1}));
    EXPECT_EQ(f[2].range, (range{0, 0, 1}));
    EXPECT_EQ(f[3].range, (range{1, 2, 1}));
    EXPECT_FALSE(f[3].data.has_value());
    EXPECT_FALSE(f[4].data.has_value());
}

TEST(FormatJson, WritesStartIndexOnlyAboveOne)
{
    EXPECT_EQ(write(format{rf(format_type::ordered_list, 0, 4, 1)}), R"({"ordered_list":[{"offset":0,"length":4}]})");
    EXPECT_EQ(write(format{rf(format_type::ordered_list, 0, 4, 3)}), R"({"ordered_list":[{"offset":0,"length":4,"startIndex":3}]})");
}

TEST(FormatJson, GroupsByKindAndRoundTrips)
{
    range_format link = rf(format_type::link, 10, 4);
    link.data = "https://example.org/?q=\"x\"";
    const format f{rf(format_type::bold, 0, 3), link, rf(format_type::bold, 5, 2), rf(format_type::ordered_list, 20, 5, 2)};
    const auto json = write(f);
    EXPECT_EQ(json, R"({"bold":[{"offset":0,"length":3},{"offset":5,"length":2}],)"
                    R"("link":[{"offset":10,"length":4,"url":"https://example.org/?q=\"x\""}],)"
                    R"("ordered_list":[{"offset":20,"length":5,"startIndex":2}]})");

    auto back = read(json.c_str());
    back.sort();
    auto expected = f;
    expected.sort();
    EXPECT_EQ(back, expected);
    EXPECT_EQ(back[3].range.start_index, 2);
}

TEST(FormatJson, PreLanguage)
{
    // The language is written under "lang" and read from "pre" or "lang", so stored records keep it.
    const auto under_pre = read(R"({"pre":[{"offset":0,"length":9,"pre":"cpp"}]})");
    const auto under_lang = read(R"({"pre":[{"offset":0,"length":9,"lang":"go"}]})");
    EXPECT_EQ(under_pre[0].data, std::optional<std::string>("cpp"));
    EXPECT_EQ(under_lang[0].data, std::optional<std::string>("go"));
    EXPECT_EQ(write(under_pre), R"({"pre":[{"offset":0,"length":9,"lang":"cpp"}]})");
    EXPECT_EQ(read(write(under_lang).c_str()), under_lang);

    // Data on any other kind is not written.
    range_format bold = rf(format_type::bold, 0, 1);
    bold.data = "x";
    EXPECT_EQ(write(format{bold}), R"({"bold":[{"offset":0,"length":1}]})");
}
