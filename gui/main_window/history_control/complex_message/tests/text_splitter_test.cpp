#include "gui/gui_settings.h"
#include "gui/main_window/history_control/SnippetCache.h"
#include "gui/main_window/history_control/complex_message/TextSplitter.h"
#include "gui/main_window/history_control/tests/history_fixture.h"

namespace text_splitter_test_detail
{
    using history_testing::HistoryTest;
    using namespace Ui::ComplexMessage;
    using core::data::format_type;

    class TextSplitterTest : public HistoryTest
    {
    protected:
        void TearDown() override
        {
            setSplitterPrefixes({});
            Ui::SnippetCache::instance().clearRemovedForTests();
            Ui::getGuiSettings()->setBoolValue("show_video_and_images", true);
            HistoryTest::TearDown();
        }
    };

    Data::FString formatted(const QString& _text, format_type _type, int _offset, int _length)
    {
        return Data::FString(_text, core::data::format{{_type, {_offset, _length, 1}}});
    }

    // The part that holds _needle.
    const MessagePart* partWith(const SplitResult& _r, const QString& _needle)
    {
        for (const auto& p : _r.parts)
        {
            if (p.text.string().contains(_needle))
                return &p;
        }
        return nullptr;
    }

    TEST_F(TextSplitterTest, PartTypesAndPlacement)
    {
        const QString fsImage = QStringLiteral("https://fs.palvex.invalid/files/0abcdef");
        const QString fsSticker = QStringLiteral("https://fs.palvex.invalid/files/2abcdef");
        const QString fsGif = QStringLiteral("https://fs.palvex.invalid/files/4abcdef");
        const QString fsVideo = QStringLiteral("https://fs.palvex.invalid/files/8abcdef");
        const QString fsVoice = QStringLiteral("https://fs.palvex.invalid/files/Iabcdef");
        const QString fsLottie = QStringLiteral("https://fs.palvex.invalid/files/Labcdef");
        const QString fsFile = QStringLiteral("https://fs.palvex.invalid/files/zabcdef");
        const QString bold = QStringLiteral("see ") + fsImage + QStringLiteral(" now");
        const QString list = QStringLiteral("one\n") + fsImage + QStringLiteral(" two");

        struct Case
        {
            const char* name;
            Data::FString text;
            QString needle;
            int type;
            int placement;
        };
        const Case cases[] = {
            {"file-sharing image", Data::FString(QStringLiteral("a ") + fsImage + QStringLiteral(" b")), fsImage, partImage, 0},
            {"file-sharing sticker", Data::FString(QStringLiteral("a ") + fsSticker + QStringLiteral(" b")), fsSticker, partImageSticker,
             0},
            {"gif", Data::FString(QStringLiteral("a ") + fsGif + QStringLiteral(" b")), fsGif, partGif, 0},
            {"video", Data::FString(QStringLiteral("a ") + fsVideo + QStringLiteral(" b")), fsVideo, partVideo, 0},
            {"voice", Data::FString(QStringLiteral("a ") + fsVoice + QStringLiteral(" b")), fsVoice, partVoice, 0},
            {"animated sticker", Data::FString(QStringLiteral("a ") + fsLottie + QStringLiteral(" b")), fsLottie, partLottieSticker, 0},
            {"other file", Data::FString(QStringLiteral("a ") + fsFile + QStringLiteral(" b")), fsFile, partFile, 0},
            {"profile link", Data::FString(QStringLiteral("meet https://profiles.palvex.invalid/profile/ann here")), QStringLiteral("/ann"),
             partProfile, 0},
            {"e-mail", Data::FString(QStringLiteral("mail ann@example.com please")), QStringLiteral("ann@"), partText, 0},
            {"e-mail in bold", formatted(QStringLiteral("mail ann@example.com"), format_type::bold, 0, 20), QStringLiteral("ann@"),
             partFormattedText, 0},
            {"code block", formatted(QStringLiteral("x\nint a;\ny"), format_type::pre, 2, 6), QStringLiteral("int a;"), partCode, 0},
            {"image web link", Data::FString(QStringLiteral("look https://example.com/a.png here")), QStringLiteral("a.png"),
             partLinkPreview, 0},
            {"inline file link in bold", formatted(bold, format_type::bold, 0, bold.size()), fsImage, partImage, 24},
            {"non-inline file link in an ordered list", formatted(list, format_type::ordered_list, 0, list.size()), fsImage, partImage, 21},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            const auto r = splitText(c.text, true, false);
            const auto p = partWith(r, c.needle);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->type, c.type);
            EXPECT_EQ(p->placement, c.placement);
            for (const auto& part : r.parts)
                EXPECT_LE(part.position + part.text.size(), c.text.size());
        }
    }

    TEST_F(TextSplitterTest, InlineOnlyInsideALine)
    {
        const QString link = QStringLiteral("https://fs.palvex.invalid/files/0abcdef");
        struct Case
        {
            const char* name;
            QString before;
            int placement;
        };
        // bold all over: 21 + 2 when inline + 1 without a list
        const Case cases[] = {
            {"at the very start", QString(), 22},
            {"after a line break and a blank", QStringLiteral("a\n "), 22},
            {"after two blanks", QStringLiteral("a  "), 22},
            {"after a word", QStringLiteral("a "), 24},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            const QString text = c.before + link + QStringLiteral(" z");
            const auto r = splitText(formatted(text, format_type::bold, 0, text.size()), true, false);
            const auto p = partWith(r, link);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->placement, c.placement);
        }
    }

    TEST_F(TextSplitterTest, PreviewsAndPrefixes)
    {
        setSplitterPrefixes({{QStringLiteral("https://intra.example.org/")}, {QStringLiteral("https://cloud.example.org/")}});
        const auto typeOf = [](const QString& _text, const QString& _needle, bool _previews)
        {
            const auto r = splitText(Data::FString(QStringLiteral("x ") + _text + QStringLiteral(" y")), _previews, false);
            const auto p = partWith(r, _needle);
            return p ? p->type : -1;
        };
        EXPECT_EQ(typeOf(QStringLiteral("https://example.com/v.mp4"), QStringLiteral("v.mp4"), true), partLinkPreview);
        EXPECT_EQ(typeOf(QStringLiteral("https://example.com/v.mp4"), QStringLiteral("v.mp4"), false), partLink);
        EXPECT_EQ(typeOf(QStringLiteral("https://cloud.example.org/a.png"), QStringLiteral("a.png"), true), partLink);
        // an internal service link stays in the text
        const auto r = splitText(Data::FString(QStringLiteral("x https://intra.example.org/a.png y")), true, false);
        ASSERT_EQ(r.parts.size(), 1u);
        EXPECT_EQ(r.parts[0].type, partText);
    }

    TEST_F(TextSplitterTest, TrailingSingleLinkIsLeftForASnippet)
    {
        const auto r = splitText(Data::FString(QStringLiteral("read this https://example.com/page")), true, false);
        ASSERT_EQ(r.parts.size(), 1u);
        EXPECT_EQ(r.parts[0].type, partText);
        EXPECT_EQ(r.parts[0].text.string(), QStringLiteral("read this "));
        EXPECT_EQ(r.linkCount, 1);
        EXPECT_EQ(r.singleLink, QStringLiteral("https://example.com/page"));
        ASSERT_TRUE(r.droppedLink);

        // with a media part before it, it stays
        const auto withMedia = splitText(Data::FString(QStringLiteral("https://example.com/a.png https://example.com/page")), true, false);
        EXPECT_NE(partWith(withMedia, QStringLiteral("/page")), nullptr);
    }

    TEST_F(TextSplitterTest, HiddenMediaSettingKeepsImagesAndWebLinks)
    {
        Ui::getGuiSettings()->setBoolValue("show_video_and_images", false);
        const QString fsImage = QStringLiteral("https://fs.palvex.invalid/files/0abcdef");
        const QString fsFile = QStringLiteral("https://fs.palvex.invalid/files/zabcdef");
        const auto r = splitText(Data::FString(QStringLiteral("a ") + fsImage +
                                               QStringLiteral(" https://example.com/a.png https://example.com/v.mp4 ") + fsFile +
                                               QStringLiteral(" b")),
                                 true, false);
        EXPECT_EQ(partWith(r, fsImage)->type, partImage);
        EXPECT_EQ(partWith(r, QStringLiteral("a.png"))->type, partLinkPreview);
        EXPECT_EQ(partWith(r, QStringLiteral("v.mp4"))->type, partLinkPreview);
        EXPECT_EQ(partWith(r, fsFile)->type, partText);
    }

    TEST_F(TextSplitterTest, LinksWithRemovedPreviewsStayInTheText)
    {
        const QString fsFile = QStringLiteral("https://fs.palvex.invalid/files/zabcdef");
        const QString profile = QStringLiteral("https://profiles.palvex.invalid/profile/ann");
        struct Case
        {
            const char* name;
            QString removed;
            QString needle;
            int type;
        };
        const Case cases[] = {
            {"nothing removed", QString(), fsFile, partFile},
            {"the file link removed", fsFile, fsFile, partText},
            {"another link removed", QStringLiteral("https://fs.palvex.invalid/files/zzzzzzz"), fsFile, partFile},
            {"the profile link removed", profile, QStringLiteral("/ann"), partText},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            Ui::SnippetCache::instance().clearRemovedForTests();
            if (!c.removed.isEmpty())
                Ui::SnippetCache::instance().markRemoved(c.removed);
            const auto r = splitText(Data::FString(QStringLiteral("a ") + fsFile + QStringLiteral(" b ") + profile + QStringLiteral(" c")),
                                     true, false);
            const auto p = partWith(r, c.needle);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->type, c.type);
        }
    }

    TEST_F(TextSplitterTest, CodePartsAreNeverMerged)
    {
        const QString text = QStringLiteral("ab");
        Data::FString two(text, core::data::format{{format_type::pre, {0, 1, 1}}, {format_type::pre, {1, 1, 1}}});
        const auto r = splitText(two, true, false);
        ASSERT_EQ(r.parts.size(), 2u);
        EXPECT_EQ(r.parts[0].type, partCode);
        EXPECT_EQ(r.parts[1].type, partCode);
    }

    TEST_F(TextSplitterTest, FormatRangesFromOutsideAreMadeSafe)
    {
        const QString text = QStringLiteral("hello world");
        Data::FString bad(text, core::data::format{{format_type::bold, {6, 100, 1}},
                                                   {format_type::italic, {-3, 4, 1}},
                                                   {format_type::pre, {2, 0, 1}},
                                                   {format_type::underline, {50, 2, 1}}});
        const auto safe = sanitizeFormats(bad);
        ASSERT_EQ(safe.formatting().size(), 1u);
        EXPECT_EQ(safe.formatting()[0].range.offset, 6);
        EXPECT_EQ(safe.formatting()[0].range.length, 5);

        const auto r = splitText(bad, true, false);
        QString joined;
        for (const auto& p : r.parts)
            joined += p.text.string();
        EXPECT_EQ(joined, text);
    }

    TEST_F(TextSplitterTest, OverlappingWholeRangesGiveTheTextOnce)
    {
        const QString text = QStringLiteral("see https://a.example/x and bob");
        using F = core::data::range_format;
        struct Case
        {
            const char* name;
            core::data::format format;
        };
        const Case cases[] = {
            {"the same link range three times",
             {F(format_type::link, {0, 31, 1}), F(format_type::link, {0, 31, 1}), F(format_type::link, {0, 31, 1})}},
            {"a link and a mention over the same text", {F(format_type::link, {4, 17, 1}), F(format_type::mention, {4, 17, 1})}},
            {"ranges out of order", {F(format_type::mention, {28, 3, 1}), F(format_type::link, {4, 17, 1})}},
            {"code inside a link", {F(format_type::link, {0, 21, 1}), F(format_type::pre, {4, 5, 1}), F(format_type::bold, {0, 3, 1})}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            const auto r = splitText(Data::FString(text, c.format), true, false);
            QString joined;
            int end = 0;
            for (const auto& p : r.parts)
            {
                EXPECT_EQ(p.position, end);
                end = p.position + p.text.size();
                joined += p.text.string();
            }
            EXPECT_EQ(joined, text);
        }
    }
} // namespace text_splitter_test_detail
