#include <QImage>

#include "gui/app_config.h"
#include "gui/main_window/history_control/MessageTimeWidget.h"
#include "gui/main_window/history_control/SnippetCache.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/DebugTextBlock.h"
#include "gui/main_window/history_control/complex_message/GenericBlock.h"
#include "gui/main_window/history_control/complex_message/QuoteBlock.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "gui/my_info.h"
#include "tests/gui_support/collection_json.h"

namespace complex_item_update_test_detail
{
    using history_testing::HistoryTest;
    using namespace Ui::ComplexMessage;

    // A block of a chosen content type that counts the updates it takes over.
    class TypedBlock : public GenericBlock
    {
    public:
        TypedBlock(ComplexMessageItem* _item, int _type, const QString& _text = QStringLiteral("text"))
            : GenericBlock(_item, Data::FString(_text), MenuFlagNone, false), type_(_type)
        {
        }

        int getContentType() const override { return type_; }
        int getPinPreviewType() const override { return previewKind; }
        void requestPinPreview() override { ++previewRequests; }
        // the merge of neighbouring texts hands the joined text over
        void setText(const Data::FString& _text) override { setSourceText(_text); }
        Data::FString getSelectedText(bool, TextDestination) const override { return getSourceText(); }
        bool isAllSelected() const override { return isSelected(); }
        void updateStyle() override {}
        IItemBlockLayout* getBlockLayout() const override { return nullptr; }
        bool updateWith(IItemBlock* _other) override
        {
            ++updates;
            return GenericBlock::updateWith(_other);
        }

        int updates = 0;
        int previewKind = 0;
        int previewRequests = 0;

    protected:
        void drawBlock(QPainter&, const QRect&, const QColor&) override {}
        void initialize() override {}

    private:
        int type_;
    };

    std::vector<QString> criticalLines;
    void recordCritical(QtMsgType _type, const QMessageLogContext&, const QString& _msg)
    {
        if (_type == QtCriticalMsg)
            criticalLines.push_back(_msg);
    }

    class ComplexItemUpdateTest : public HistoryTest
    {
    protected:
        void SetUp() override
        {
            HistoryTest::SetUp();
            Ui::getMyInfo()->setAimId(QStringLiteral("me@uin"));
            criticalLines.clear();
            Ui::SnippetCache::instance().clearRemovedForTests();
        }

        void TearDown() override
        {
            setShowIds(false);
            HistoryTest::TearDown();
        }

        static void setShowIds(bool _on)
        {
            core::coll_helper c(testing_support::collection_from_json({{"dev/show_message_ids", _on}}), true);
            Ui::setAppConfig(std::make_unique<Ui::AppConfig>(c));
        }

        static Data::MessageBuddy record(int64_t _id, const QString& _internalId = QStringLiteral("int-1"))
        {
            Data::MessageBuddy msg;
            msg.aimId = QStringLiteral("friend@uin");
            msg.id = _id;
            msg.prev = _id == -1 ? -1 : _id - 1;
            msg.internalId = _internalId;
            msg.setOutgoing(true);
            return msg;
        }

        // An item of the record with one block per type, each with its text when given.
        static std::unique_ptr<ComplexMessageItem> makeItem(const Data::MessageBuddy& _msg, const std::vector<int>& _types,
                                                            const std::vector<QString>& _texts = {})
        {
            auto item = std::make_unique<ComplexMessageItem>(nullptr, _msg);
            std::vector<IItemBlock*> blocks;
            for (size_t i = 0; i < _types.size(); ++i)
                blocks.push_back(i < _texts.size() ? new TypedBlock(item.get(), _types[i], _texts[i])
                                                   : new TypedBlock(item.get(), _types[i]));
            item->setBlocks(std::move(blocks));
            item->setTime(100);
            item->setFixedWidth(600);
            return item;
        }

        static std::vector<int> types(const ComplexMessageItem& _item)
        {
            std::vector<int> result;
            for (auto b : _item.getBlocks())
                result.push_back(b->getContentType());
            return result;
        }

        static std::vector<QString> texts(const ComplexMessageItem& _item)
        {
            std::vector<QString> result;
            for (auto b : _item.getBlocks())
                result.push_back(b->getSourceText().string());
            return result;
        }

        static void paint(ComplexMessageItem& _item)
        {
            QImage image(600, 200, QImage::Format_ARGB32_Premultiplied);
            _item.render(&image);
        }
    };

    TEST_F(ComplexItemUpdateTest, BlockListsOfThePairSettleAsExpected)
    {
        struct Case
        {
            const char* name;
            std::vector<int> mine;
            std::vector<int> other;
            std::vector<int> expected;
            bool logsMismatch;
        };
        const std::vector<Case> cases = {
            {"same blocks", {blockText, blockQuote}, {blockText, blockQuote}, {blockText, blockQuote}, false},
            {"extra snippet appended", {blockText}, {blockText, blockLinkSnippet}, {blockText, blockLinkSnippet}, false},
            {"snippet gone", {blockText, blockLinkSnippet}, {blockText}, {blockText}, false},
            {"snippet skipped mid-list",
             {blockText, blockLinkSnippet, blockQuote},
             {blockText, blockQuote},
             {blockText, blockLinkSnippet, blockQuote},
             false},
            {"mismatch of equal lengths", {blockText, blockFileSharing}, {blockText, blockSticker}, {blockText, blockFileSharing}, true},
            {"mismatch, longer copy",
             {blockText, blockFileSharing},
             {blockText, blockQuote, blockText},
             {blockText, blockFileSharing, blockQuote, blockText},
             true},
            {"mismatch, shorter copy", {blockText, blockFileSharing, blockText}, {blockSticker}, {}, true},
        };

        const auto previous = qInstallMessageHandler(recordCritical);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            criticalLines.clear();
            auto mine = makeItem(record(7), c.mine);
            auto other = makeItem(record(7), c.other);
            mine->updateWith(other.get());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(types(*mine), c.expected);
            if (c.logsMismatch)
                EXPECT_EQ(criticalLines, std::vector<QString>{QStringLiteral("wrong update message view for message 7")});
            else
                EXPECT_TRUE(criticalLines.empty());
            // what moved over now belongs to this row
            for (auto b : mine->getBlocks())
                EXPECT_EQ(b->getParentComplexMessage(), mine.get());
        }
        qInstallMessageHandler(previous);
    }

    TEST_F(ComplexItemUpdateTest, PendingRowTakesOverTheServerIdAndKeepsItsWidgets)
    {
        auto pending = makeItem(record(-1, QStringLiteral("int-9")), {blockText, blockQuote});
        const auto before = pending->getBlocks();
        auto sent = makeItem(record(42, QStringLiteral("int-9")), {blockText, blockQuote});

        pending->updateWith(sent.get());

        EXPECT_EQ(pending->getId(), 42);
        EXPECT_EQ(pending->getPrevId(), 41);
        EXPECT_EQ(pending->getInternalId(), QStringLiteral("int-9"));
        EXPECT_EQ(pending->getBlocks(), before);
        EXPECT_EQ(static_cast<TypedBlock*>(before.front())->updates, 1);
        EXPECT_EQ(pending->getTimeWidget()->property("automationName").toString(), QStringLiteral("AS HistoryPage messageTime 42"));
    }

    TEST_F(ComplexItemUpdateTest, UnsentCopyNeverOverwritesASentRow)
    {
        auto sent = makeItem(record(42), {blockText});
        auto unsent = makeItem(record(-1, QStringLiteral("other")), {blockText, blockLinkSnippet});

        sent->updateWith(unsent.get());

        EXPECT_EQ(sent->getId(), 42);
        EXPECT_EQ(sent->getInternalId(), QStringLiteral("int-1"));
        EXPECT_EQ(types(*sent), std::vector<int>{blockText});
        EXPECT_EQ(static_cast<TypedBlock*>(sent->getBlocks().front())->updates, 0);
    }

    TEST_F(ComplexItemUpdateTest, AnEditShowsTheEditedMarkAndRelayouts)
    {
        auto item = makeItem(record(5), {blockText});
        const int plainWidth = item->getTimeWidget()->width();
        auto edited = record(5);
        edited.edited = true;
        auto copy = makeItem(edited, {blockText});
        copy->setEdited(true);

        item->updateWith(copy.get());

        EXPECT_TRUE(item->isEdited());
        EXPECT_GT(item->getTimeWidget()->width(), plainWidth);
        EXPECT_TRUE(item->buddy().isEdited());
    }

    TEST_F(ComplexItemUpdateTest, ButtonsAreCappedAndRebuiltIdle)
    {
        std::vector<std::vector<Data::ButtonInfo>> rows(15, std::vector<Data::ButtonInfo>(9));
        rows[0][0].text = QStringLiteral("Go");
        rows[0][0].callbackData = QStringLiteral("cb");
        auto item = makeItem(record(5), {blockText});
        item->setButtons(rows);
        ASSERT_EQ(item->getButtons().size(), 14u);
        for (const auto& row : item->getButtons())
            EXPECT_EQ(row.size(), 8u);

        // a request runs on the old button when the bot changes the buttons
        auto& running = item->getButtons()[0][0];
        running.requestSeq = 77;
        running.requestId = QStringLiteral("req");
        running.requestTime = QDateTime::currentDateTime();
        running.loading = true;
        auto copy = makeItem(record(5), {blockText});
        copy->setButtons({{Data::ButtonInfo{QStringLiteral("New"), {}, QStringLiteral("cb2")}}});

        item->updateWith(copy.get());

        ASSERT_EQ(item->getButtons().size(), 1u);
        const auto& fresh = item->getButtons()[0][0];
        EXPECT_EQ(fresh.info.text, QStringLiteral("New"));
        EXPECT_EQ(fresh.info.callbackData, QStringLiteral("cb2"));
        EXPECT_EQ(fresh.requestSeq, -1);
        EXPECT_TRUE(fresh.requestId.isEmpty());
        EXPECT_FALSE(fresh.requestTime.isValid());
        EXPECT_FALSE(fresh.loading);
    }

    TEST_F(ComplexItemUpdateTest, FailedLinkMetadataAnswersEndTheirRequests)
    {
        auto item = makeItem(record(5), {blockText, blockLinkSnippet});
        auto placeholder = item->getBlocks()[1];
        item->addSnippetRequestForTests(1, SnippetRequest{QStringLiteral("https://a.example/"), nullptr, 1, true, 3});
        item->addSnippetRequestForTests(2, SnippetRequest{QStringLiteral("https://b.example/"), placeholder, 1, false, 3});
        int layoutChanges = 0;
        QObject::connect(item.get(), &ComplexMessageItem::layoutChanged, [&layoutChanges]() { ++layoutChanges; });

        const auto answer = [&item](int64_t _seq)
        {
            QMetaObject::invokeMethod(item.get(), "onLinkMetainfoMetaDownloaded", Qt::DirectConnection, Q_ARG(int64_t, _seq),
                                      Q_ARG(bool, false), Q_ARG(Data::LinkMetadata, Data::LinkMetadata()));
        };
        answer(1);
        EXPECT_EQ(item->getSnippetRequests().count(1), 0u);
        EXPECT_EQ(types(*item), (std::vector<int>{blockText, blockLinkSnippet}));

        answer(2);
        EXPECT_TRUE(item->getSnippetRequests().empty());
        EXPECT_EQ(item->getBlocks()[1], placeholder);
        EXPECT_EQ(layoutChanges, 2);

        // an answer nobody waits for changes nothing
        answer(3);
        EXPECT_EQ(layoutChanges, 2);
    }

    TEST_F(ComplexItemUpdateTest, MessageIdBlockFollowsTheOptionAtTheNextPaint)
    {
        auto item = makeItem(record(-5), {blockQuote, blockText});
        paint(*item);
        EXPECT_EQ(types(*item), (std::vector<int>{blockQuote, blockText}));

        setShowIds(true);
        paint(*item);
        ASSERT_EQ(types(*item), (std::vector<int>{blockDebugText, blockQuote, blockText}));
        auto debug = dynamic_cast<DebugTextBlock*>(item->getBlocks().front());
        ASSERT_NE(debug, nullptr);
        EXPECT_EQ(debug->getId(), -5);
        EXPECT_EQ(debug->property("automationName").toString(), QStringLiteral("AS HistoryPage debugMessageText -5"));

        // a second paint keeps the one block
        paint(*item);
        EXPECT_EQ(item->countBlocks(blockDebugText), 1);

        // the id changes: the block shows the new one in its place
        auto sent = makeItem(record(8), {blockQuote, blockText});
        paint(*sent);
        item->updateWith(sent.get());
        paint(*item);
        ASSERT_EQ(item->countBlocks(blockDebugText), 1);
        EXPECT_EQ(dynamic_cast<DebugTextBlock*>(item->getBlocks().front())->getId(), 8);

        setShowIds(false);
        paint(*item);
        EXPECT_EQ(types(*item), (std::vector<int>{blockQuote, blockText}));
    }

    TEST_F(ComplexItemUpdateTest, RemovedBlocksLeaveTheRowOrTheirQuote)
    {
        auto item = std::make_unique<ComplexMessageItem>(nullptr, record(5));
        auto quote = new QuoteBlock(item.get(), Data::Quote());
        auto inner = new TypedBlock(item.get(), blockLinkSnippet);
        quote->addBlock(inner);
        auto text = new TypedBlock(item.get(), blockText);
        auto tail = new TypedBlock(item.get(), blockFileSharing);
        item->setBlocks({quote, text, tail});
        int layoutChanges = 0;
        QObject::connect(item.get(), &ComplexMessageItem::layoutChanged, [&layoutChanges]() { ++layoutChanges; });

        item->removeBlock(inner);
        EXPECT_TRUE(quote->getInnerBlocks().empty());
        EXPECT_EQ(types(*item), (std::vector<int>{blockQuote, blockText, blockFileSharing}));
        EXPECT_EQ(layoutChanges, 1);

        item->removeBlocks(1, 3);
        EXPECT_EQ(types(*item), std::vector<int>{blockQuote});
        EXPECT_EQ(layoutChanges, 3);

        // a block that is already gone only signals
        item->removeBlock(text);
        EXPECT_EQ(types(*item), std::vector<int>{blockQuote});
        EXPECT_EQ(layoutChanges, 4);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(item->getBlocks().size(), 1u);
    }

    TEST_F(ComplexItemUpdateTest, LinksWhosePreviewWasRemovedShowAsTextInOtherRows)
    {
        const QString link = QStringLiteral("https://example.com/page");
        // one row gives up the preview of the link
        auto first = makeItem(record(3), {blockText, blockLinkSnippet}, {QStringLiteral("see "), link});
        EXPECT_TRUE(first->replaceBlockWithSourceText(first->getBlocks()[1], true));
        EXPECT_TRUE(Ui::SnippetCache::instance().isRemoved(link));
        EXPECT_EQ(texts(*first), std::vector<QString>{QStringLiteral("see ") + link});

        struct Case
        {
            const char* name;
            std::vector<int> types;
            std::vector<QString> texts;
            std::vector<int> expectedTypes;
            std::vector<QString> expectedTexts;
        };
        const QString other = QStringLiteral("https://example.com/other");
        const std::vector<Case> cases = {
            {"snippet alone", {blockLinkSnippet}, {link}, {blockText}, {link}},
            {"file block after text",
             {blockText, blockFileSharing},
             {QStringLiteral("a "), link},
             {blockText},
             {QStringLiteral("a ") + link}},
            {"between quotes",
             {blockQuote, blockLinkSnippet, blockQuote},
             {QStringLiteral("q"), link, QStringLiteral("r")},
             {blockQuote, blockText, blockQuote},
             {QStringLiteral("q"), link, QStringLiteral("r")}},
            {"another link", {blockLinkSnippet}, {other}, {blockLinkSnippet}, {other}},
            {"a text of the link stays", {blockText}, {link}, {blockText}, {link}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            auto item = makeItem(record(4), c.types, c.texts);
            const auto before = item->getBlocks();
            ComplexMessageItem::dropRemovedSnippets(item.get());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(types(*item), c.expectedTypes);
            EXPECT_EQ(texts(*item), c.expectedTexts);
            if (c.expectedTypes == c.types)
                EXPECT_EQ(item->getBlocks(), before);
        }

        // an update in place drops the snippet the newly built copy still has
        auto shown = makeItem(record(5), {blockText, blockLinkSnippet}, {QStringLiteral("see "), link});
        auto copy = makeItem(record(5), {blockText, blockLinkSnippet}, {QStringLiteral("see "), link});
        shown->updateWith(copy.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(types(*shown), std::vector<int>{blockText});
        EXPECT_EQ(texts(*shown), std::vector<QString>{QStringLiteral("see ") + link});
    }

    TEST_F(ComplexItemUpdateTest, ActivatePreviewOpensTheFirstBlockOfThatKind)
    {
        const std::vector<int> kinds = {0, 4, 2, 2, 7};
        struct Case
        {
            int kind;
            std::vector<int> expected;
        };
        const Case cases[] = {
            {0, {0, 0, 0, 0, 0}}, {4, {0, 0, 0, 0, 0}}, {2, {0, 0, 1, 0, 0}}, {7, {0, 0, 0, 0, 1}}, {5, {0, 0, 0, 0, 0}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.kind);
            auto item = makeItem(record(5), std::vector<int>(kinds.size(), blockFileSharing));
            for (size_t i = 0; i < kinds.size(); ++i)
                static_cast<TypedBlock*>(item->getBlocks()[i])->previewKind = kinds[i];
            item->activatePreview(c.kind);
            std::vector<int> requests;
            for (auto b : item->getBlocks())
                requests.push_back(static_cast<TypedBlock*>(b)->previewRequests);
            EXPECT_EQ(requests, c.expected);
        }
    }
} // namespace complex_item_update_test_detail
