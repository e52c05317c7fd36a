#include "gui/app_config.h"
#include "gui/gui_settings.h"
#include "gui/main_window/history_control/complex_message/CodeBlock.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItemBuilder.h"
#include "gui/main_window/history_control/complex_message/DebugTextBlock.h"
#include "gui/main_window/history_control/complex_message/QuoteBlock.h"
#include "gui/main_window/history_control/complex_message/TextBlock.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "gui/my_info.h"

namespace item_builder_test_detail
{
    using history_testing::HistoryTest;
    using namespace Ui::ComplexMessage;
    using core::data::format_type;

    const QString peer = QStringLiteral("peer@uin");

    class ItemBuilderTest : public HistoryTest
    {
    protected:
        void SetUp() override
        {
            HistoryTest::SetUp();
            host_ = std::make_unique<QWidget>();
        }

        void TearDown() override
        {
            host_.reset();
            Ui::getGuiSettings()->setBoolValue("allow_big_emoji", true);
            setShowIds(false);
            HistoryTest::TearDown();
        }

        static void setShowIds(bool _on)
        {
            core::coll_helper c(testing_support::collection_from_json({{"dev/show_message_ids", _on}}), true);
            Ui::setAppConfig(std::make_unique<Ui::AppConfig>(c));
        }

        static Data::MessageBuddy message(const Data::FString& _text)
        {
            Data::MessageBuddy msg;
            msg.aimId = peer;
            msg.id = 77;
            msg.text = _text;
            return msg;
        }

        ComplexMessageItem* build(const Data::MessageBuddy& _msg) { return makeComplexItem(host_.get(), _msg); }

        static std::vector<int> types(const ComplexMessageItem* _item)
        {
            std::vector<int> t;
            for (auto b : _item->getBlocks())
                t.push_back(b->getContentType());
            return t;
        }

        std::unique_ptr<QWidget> host_;
    };

    TEST_F(ItemBuilderTest, BlocksOfMessages)
    {
        const auto code = Data::FString(QStringLiteral("look:\nint a;\nend"), core::data::format{{format_type::pre, {6, 7, 1}}});
        struct Case
        {
            const char* name;
            Data::FString text;
            std::vector<int> types;
        };
        const Case cases[] = {
            {"blanks and line breaks only", Data::FString(QStringLiteral("  \n \n  ")), {}},
            {"plain text", Data::FString(QStringLiteral("hello")), {blockText}},
            {"text, code and text", code, {blockText, blockCode, blockText}},
            {"image link refused as a snippet stays text", Data::FString(QStringLiteral("x https://example.com/a.png")), {blockText}},
            {"a file link makes no block yet", Data::FString(QStringLiteral("https://fs.palvex.invalid/files/0abcdef")), {}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(types(build(message(c.text))), c.types);
        }
    }

    TEST_F(ItemBuilderTest, TrailingPageLinkStaysInTheText)
    {
        auto item = build(message(Data::FString(QStringLiteral("read https://example.com/page"))));
        ASSERT_EQ(item->getBlocks().size(), 1u);
        EXPECT_EQ(item->getBlocks()[0]->getSourceText().string(), QStringLiteral("read https://example.com/page"));
    }

    TEST_F(ItemBuilderTest, ReplyQuoteComesFirstAndPointsAtTheReply)
    {
        auto msg = message(Data::FString(QStringLiteral("my answer")));
        Data::Quote q;
        q.text = Data::FString(QStringLiteral("> quoted line https://example.com/page"));
        q.msgId = 5;
        msg.quotes.push_back(q);
        auto item = build(msg);
        ASSERT_EQ(types(item), (std::vector<int>{blockQuote, blockText}));
        auto quote = static_cast<QuoteBlock*>(item->getBlocks()[0]);
        EXPECT_EQ(quote->getReplyBlock(), item->getBlocks()[1]);
        EXPECT_TRUE(quote->isReplyQuote());
        EXPECT_EQ(quote->formatRecentsText(), QStringLiteral("my answer"));
        // a text starting with ">" stays one part
        ASSERT_EQ(quote->getInnerBlocks().size(), 1u);
        EXPECT_EQ(quote->getInnerBlocks()[0]->getSourceText().string(), q.text.string().trimmed());

        // the row's own source text joins the quote's and the answer's
        EXPECT_EQ(item->getQuotesCount(), 1);
        EXPECT_TRUE(item->getSourceText().string().contains(QStringLiteral("quoted line")));
        EXPECT_TRUE(item->getSourceText().string().contains(QStringLiteral("my answer")));
    }

    TEST_F(ItemBuilderTest, BigEmojiFollowTheSettingAndNeverInQuotes)
    {
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        auto textOf = [](IItemBlock* _b) { return static_cast<TextBlock*>(_b); };

        auto own = build(message(Data::FString(emoji)));
        EXPECT_TRUE(textOf(own->getBlocks()[0])->isBigEmojiAllowed());

        Ui::getGuiSettings()->setBoolValue("allow_big_emoji", false);
        auto off = build(message(Data::FString(emoji)));
        EXPECT_FALSE(textOf(off->getBlocks()[0])->isBigEmojiAllowed());

        Ui::getGuiSettings()->setBoolValue("allow_big_emoji", true);
        auto msg = message(Data::FString(QStringLiteral("re")));
        Data::Quote q;
        q.text = Data::FString(emoji);
        msg.quotes.push_back(q);
        auto quoted = static_cast<QuoteBlock*>(build(msg)->getBlocks()[0]);
        EXPECT_FALSE(textOf(quoted->getInnerBlocks()[0])->isBigEmojiAllowed());
    }

    TEST_F(ItemBuilderTest, DebugBlockStandsFirst)
    {
        setShowIds(true);
        auto msg = message(Data::FString(QStringLiteral("text")));
        Data::Quote q;
        q.text = Data::FString(QStringLiteral("quoted"));
        msg.quotes.push_back(q);
        auto item = build(msg);
        ASSERT_EQ(types(item), (std::vector<int>{blockDebugText, blockQuote, blockText}));
        EXPECT_EQ(static_cast<DebugTextBlock*>(item->getBlocks()[0])->getId(), 77);
    }

    TEST_F(ItemBuilderTest, LinkMediaKind)
    {
        const std::pair<const char*, int> cases[] = {
            {"https://example.com/v.mp4", 1}, {"https://example.com/a.png", 0}, {"https://example.com/a.gif", 2},
            {"https://example.com/a.pdf", 3}, {"https://example.com/page", 3},  {"https://example.com/V.MOV?x=1", 1},
        };
        for (const auto& [url, kind] : cases)
        {
            SCOPED_TRACE(url);
            EXPECT_EQ(linkMediaKind(QString::fromLatin1(url)), kind);
        }
    }

    TEST_F(ItemBuilderTest, OrderedListGoesOnCountingAfterCode)
    {
        // "1. a 2. b" as a list, then code, then a list again
        const QString text = QStringLiteral("a\nb\ncode\nc");
        Data::FString f(text, core::data::format{{format_type::ordered_list, {0, 3, 1}},
                                                 {format_type::pre, {4, 4, 1}},
                                                 {format_type::ordered_list, {9, 1, 1}}});
        auto item = build(message(f));
        ASSERT_EQ(types(item), (std::vector<int>{blockText, blockCode, blockText}));
        auto first = static_cast<TextBlock*>(item->getBlocks()[0]);
        auto last = static_cast<TextBlock*>(item->getBlocks()[2]);
        EXPECT_EQ(first->getLastListNumber(), 2);
        EXPECT_EQ(last->getLastListNumber(), 3);
    }

    TEST_F(ItemBuilderTest, FormatPartsTextNamesMedia)
    {
        const QString fs = QStringLiteral("https://fs.palvex.invalid/files/");
        struct Case
        {
            QString id;
            QString word;
        };
        const Case cases[] = {
            {QStringLiteral("0abc"), QStringLiteral("Photo")},         {QStringLiteral("2abc"), QStringLiteral("Sticker")},
            {QStringLiteral("4abc"), QStringLiteral("GIF")},           {QStringLiteral("8abc"), QStringLiteral("Video")},
            {QStringLiteral("Iabc"), QStringLiteral("Voice message")}, {QStringLiteral("zabc"), QStringLiteral("File")},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.word.toStdString());
            EXPECT_EQ(formatPartsText(QStringLiteral("Look ") + fs + c.id), QStringLiteral("Look ") + c.word);
        }
        EXPECT_EQ(formatPartsText(QStringLiteral("see https://example.com/page")), QStringLiteral("see https://example.com/page"));
    }
} // namespace item_builder_test_detail
