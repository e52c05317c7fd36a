#include <QTimer>

#include "gui/cache/emoji/Emoji.h"
#include "gui/gui_settings.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/MessageTimeWidget.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/DebugTextBlock.h"
#include "gui/main_window/history_control/complex_message/TextBlock.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "gui/my_info.h"
#include "gui/remote_config.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/features.h"
#include "libspellcheck/src/SpellCheckEngine.h"
#include "tests/gui_support/gui_test_support.h"

namespace text_block_test_detail
{
    using history_testing::HistoryTest;
    using namespace Ui::ComplexMessage;

    const QString me = QStringLiteral("me@uin");
    const QString person = QStringLiteral("person@uin");
    const QString bot = QStringLiteral("helper_bot");
    const QString group = QStringLiteral("team@chat.agent");

    class TextBlockTest : public HistoryTest
    {
    protected:
        void SetUp() override
        {
            HistoryTest::SetUp();
            Emoji::initEmojiTables();
            Ui::getMyInfo()->setAimId(me);
            host_ = std::make_unique<QWidget>();
        }

        void TearDown() override
        {
            host_.reset();
            Logic::updateRemoteConfigText("{}");
            Utils::InterConnector::instance().onConfigChanged();
            HistoryTest::TearDown();
        }

        // An item in a parent widget holding text blocks of _texts, with the time widget 40 wide
        // when asked for.
        ComplexMessageItem* makeItem(const std::vector<Data::FString>& _texts, bool _time = true, const QString& _chat = person,
                                     bool _outgoing = false)
        {
            Data::MessageBuddy msg;
            msg.aimId = _chat;
            msg.id = 42;
            msg.setOutgoing(_outgoing);
            auto item = new ComplexMessageItem(host_.get(), msg);
            std::vector<IItemBlock*> blocks;
            for (const auto& t : _texts)
                blocks.push_back(new TextBlock(item, Data::FStringView(t), true));
            item->setBlocks(std::move(blocks));
            if (_time)
            {
                item->setTime(1000);
                item->getTimeWidget()->setFixedSize(40, 16);
            }
            return item;
        }

        static TextBlock* block(ComplexMessageItem* _item, size_t _i = 0) { return static_cast<TextBlock*>(_item->getBlocks().at(_i)); }

        // The block's size for a width, through its layout as the item places it.
        static QSize measure(TextBlock* _b, int _width)
        {
            _b->getBlockLayout()->resetCache();
            return _b->setBlockGeometry(QRect(10, 10, _width, 0)).size();
        }

        std::unique_ptr<QWidget> host_;
    };

    Data::FString pre(const QString& _text)
    {
        return Data::FString(_text, core::data::format_type::pre);
    }

    TEST_F(TextBlockTest, MeasuringMakesRoomForTheTime)
    {
        const int timeWidth = 48;
        const int timeLine = 16 + 4;
        const QString twoEqualLines = QStringLiteral("wwwwwwwwwwwwwwww wwwwwwwwwwwwwwww");
        struct Case
        {
            const char* name;
            std::vector<Data::FString> texts;
            bool time;
            int width;
            // what is added to the unit's (widest line or desired width, height)
            int extraWidth;
            int extraHeight;
            bool desiredWidth;
        };
        const Case cases[] = {
            {"not the last block", {Data::FString(QStringLiteral("short")), Data::FString(QStringLiteral("next"))}, true, 400, 0, 0, false},
            {"no time widget", {Data::FString(QStringLiteral("short"))}, false, 400, 0, 0, false},
            {"one line with room for the time", {Data::FString(QStringLiteral("short"))}, true, 400, timeWidth, 0, true},
            {"pre-formatted text", {pre(QStringLiteral("int x = 1;"))}, true, 400, 0, timeLine, false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            auto item = makeItem(c.texts, c.time);
            auto b = block(item);
            const auto size = measure(b, c.width);
            auto unit = b->textUnit();
            ASSERT_NE(unit, nullptr);
            const int baseWidth = c.desiredWidth ? unit->desiredWidth() : unit->getMaxLineWidth();
            EXPECT_EQ(size, QSize(baseWidth + c.extraWidth, unit->cachedSize().height() + c.extraHeight));
        }

        // a full last line leaves no room: the time goes below it
        auto item = makeItem({Data::FString(twoEqualLines)});
        auto b = block(item);
        auto unit = b->textUnit();
        const int oneWord = unit->desiredWidth() / 2 + 10;
        const auto size = measure(b, oneWord);
        ASSERT_EQ(unit->getLinesCount(), 2);
        EXPECT_EQ(size.height(), unit->cachedSize().height() + timeLine);
    }

    TEST_F(TextBlockTest, MeasuredZeroComesBackAsOne)
    {
        auto item = makeItem({Data::FString(QString())}, false);
        EXPECT_EQ(measure(block(item), 300), QSize(1, 1));

        // lines without any width: only the width is raised
        auto breaks = makeItem({Data::FString(QStringLiteral("\n\n"))}, false);
        auto b = block(breaks);
        const auto size = measure(b, 300);
        ASSERT_EQ(b->textUnit()->getMaxLineWidth(), 0);
        ASSERT_GT(b->textUnit()->cachedSize().height(), 1);
        EXPECT_EQ(size, QSize(1, b->textUnit()->cachedSize().height()));
    }

    TEST_F(TextBlockTest, SameWidthMeasuresOnceUntilResetCache)
    {
        auto item = makeItem({Data::FString(QStringLiteral("some text"))});
        auto b = block(item);
        auto layout = static_cast<TextBlockLayout*>(b->getBlockLayout());
        layout->resetCache();
        const int before = layout->measureCount();
        b->setBlockGeometry(QRect(10, 10, 333, 0));
        b->setBlockGeometry(QRect(10, 10, 333, 0));
        EXPECT_EQ(layout->measureCount(), before + 1);
        layout->resetCache();
        b->setBlockGeometry(QRect(10, 10, 333, 0));
        EXPECT_EQ(layout->measureCount(), before + 2);
    }

    TEST_F(TextBlockTest, DesiredWidthHoldsForItsWidthOnly)
    {
        auto item = makeItem({Data::FString(QStringLiteral("hello there"))});
        auto b = block(item);
        EXPECT_EQ(b->getMinWidth(), 0);
        const int wide = b->desiredWidth(400);
        EXPECT_EQ(wide, b->textUnit()->desiredWidth() + 48);
        // a later narrow ask is not answered from the wide one either
        EXPECT_EQ(b->getMinWidth(), 0);
        EXPECT_EQ(b->desiredWidth(400), wide);
    }

    TEST_F(TextBlockTest, ThreeBigEmojiMakeRoomForTheTime)
    {
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
        auto item = makeItem({Data::FString(emoji)});
        auto b = block(item);
        measure(b, 400);
        ASSERT_TRUE(b->textUnit()->isBigEmojiOnly());
        EXPECT_GE(b->desiredWidth(400), 48);
    }

    TEST_F(TextBlockTest, UnitParametersAndName)
    {
        auto item = makeItem({Data::FString(QStringLiteral("x"))});
        auto b = block(item);
        auto unit = b->textUnit();
        EXPECT_EQ(unit->getFont().pixelSize(), 15);
        EXPECT_EQ(unit->getColorKey(), Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID));
        EXPECT_EQ(unit->getLinkColorKey(), Styling::ThemeColorKey(Styling::StyleVariable::TEXT_PRIMARY));
        EXPECT_EQ(b->property("automationName").toString(), QStringLiteral("AS HistoryPage messageText 42"));
    }

    TEST_F(TextBlockTest, BotCommandsClickableOnlyWhereTheyWork)
    {
        auto model = Logic::GetContactListModel();
        Logic::ContactListModel::Kind botKind;
        botKind.isBot = true;
        model->setKind(bot, botKind);
        Logic::ContactListModel::Kind groupKind;
        groupKind.isChat = true;
        model->setKind(group, groupKind);

        const auto links = [this](const QString& _chat)
        { return block(makeItem({Data::FString(QStringLiteral("/start"))}, false, _chat))->getLinks(); };
        EXPECT_EQ(links(bot), QStringList{QStringLiteral("/start")});
        EXPECT_TRUE(links(person).isEmpty());

        auto b = block(makeItem({Data::FString(QStringLiteral("/start"))}, false, group));
        EXPECT_EQ(b->getLinks(), QStringList{QStringLiteral("/start")});
        Logic::updateRemoteConfigText(QStringLiteral(R"({"bots_commands_disabled": "%1"})").arg(group).toStdString());
        Utils::InterConnector::instance().onConfigChanged();
        EXPECT_TRUE(b->getLinks().isEmpty());
    }

    TEST_F(TextBlockTest, TripleClickSelectsTheWholeText)
    {
        host_->resize(600, 200);
        const auto placed = [this]()
        {
            auto item = makeItem({Data::FString(QStringLiteral("alpha beta gamma"))});
            item->setGeometry(0, 0, 600, 100);
            auto b = block(item);
            measure(b, 400);
            b->resize(400, 40);
            return b;
        };
        struct Case
        {
            const char* name;
            bool intervalOver;
            bool pressResult;
            bool allSelected;
        };
        const Case cases[] = {
            {"third click within the interval", false, true, true},
            {"third click after it", true, false, false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            auto b = placed();
            const auto word = b->mapToGlobal(QPoint(3, 8));
            bool selected = false;
            b->doubleClicked(word, [&selected](bool _r) { selected = _r; });
            ASSERT_TRUE(selected);
            ASSERT_NE(b->tripleClickTimer(), nullptr);
            ASSERT_TRUE(b->tripleClickTimer()->isActive());
            EXPECT_FALSE(b->isAllSelected());
            if (c.intervalOver)
                b->tripleClickTimer()->stop();
            EXPECT_EQ(b->pressed(word), c.pressResult);
            EXPECT_EQ(b->isAllSelected(), c.allSelected);
        }
    }

    TEST_F(TextBlockTest, LinkTooltips)
    {
        const QString ann = QStringLiteral("ann@uin");
        struct Case
        {
            const char* name;
            Data::FString text;
            int kind;
            QString tooltip;
        };
        const Case cases[] = {
            {"a mention shows the person", Data::FString(QStringLiteral("@[ann@uin] hi")), 1, ann},
            {"without the closing bracket, the link",
             Data::FString(QStringLiteral("open here"), core::data::format{{core::data::format_type::link, {0, 4, 1}, "@[ann@uin"}}), 0,
             QStringLiteral("@[ann@uin")},
        };
        host_->resize(600, 200);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            Data::MessageBuddy msg;
            msg.aimId = person;
            msg.id = 1;
            msg.mentions[ann] = QStringLiteral("Ann");
            auto item = new ComplexMessageItem(host_.get(), msg);
            auto b = new TextBlock(item, Data::FStringView(c.text), true);
            item->setBlocks({b});
            item->setGeometry(0, 0, 600, 100);
            measure(b, 400);
            b->resize(400, 40);
            const QPoint at(4, 8);
            QMouseEvent move(QEvent::MouseMove, at, b->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(b, &move);
            EXPECT_EQ(b->lastTooltipKind(), c.kind);
            EXPECT_EQ(b->lastTooltipText(), c.tooltip);
        }
    }

    TEST_F(TextBlockTest, AllowBigEmojiBeforeTheUnitIsForgotten)
    {
        TextBlock orphan(nullptr, QStringLiteral("x"), true);
        ASSERT_EQ(orphan.textUnit(), nullptr);
        orphan.setAllowBigEmoji(false);
        EXPECT_TRUE(orphan.isBigEmojiAllowed());
    }

    TEST_F(TextBlockTest, SpellCheckOnlyForOwnMessages)
    {
        auto theirs = block(makeItem({Data::FString(QStringLiteral("wrod"))}, true, person, false));
        theirs->startSpellChecking();
        EXPECT_FALSE(theirs->isSpellCheckOn());

        auto mine = block(makeItem({Data::FString(QStringLiteral("wrod"))}, true, person, true));
        mine->startSpellChecking();
        EXPECT_TRUE(mine->isSpellCheckOn());
    }

    TEST_F(TextBlockTest, MisspelledRangeIsMarkedOnlyOnExactMatch)
    {
        auto b = block(makeItem({Data::FString(QStringLiteral("good wrod"))}, true, person, true));
        const auto misspelledWords = [b]()
        {
            int n = 0;
            for (const auto& blk : b->textUnit()->getBlocks())
            {
                for (const auto& w : blk->getWords())
                    n += w.hasSpellErrors ? 1 : 0;
            }
            return n;
        };
        b->onMisspelled(b, QStringLiteral("Wrod"), 1);
        EXPECT_EQ(misspelledWords(), 0);
        b->onMisspelled(b, QStringLiteral("wrod"), 0);
        EXPECT_EQ(misspelledWords(), 0);
        b->onMisspelled(nullptr, QStringLiteral("wrod"), 1);
        EXPECT_EQ(misspelledWords(), 0);
        b->onMisspelled(b, QStringLiteral("wrod"), 1);
        EXPECT_EQ(misspelledWords(), 1);
    }

    // A whole batch through the real engine: the ranges are numbered from 0 and the batch ends with
    // the empty word, whose answer is completed(); with "settings_spell_check" off nothing is asked
    // and the word gets no spelling menu. The engine answers in order, so a later batch of another
    // asker tells when this block's answers are all in.
    TEST_F(TextBlockTest, SpellCheckBatchFollowsTheSetting)
    {
        auto engine = SpellChecking::SpellCheckEngine::instance();
        if (!Utils::isSpellCheckEnabled())
            GTEST_SKIP() << "no spell checker in this build";
        struct Case
        {
            const char* name;
            bool setting;
            bool answered; // "wrod" comes back with its number
            bool completed;
            bool menuFlag;
        };
        const Case cases[] = {
            {"setting on", true, true, true, true},
            {"setting off", false, false, false, false},
        };
        host_->resize(600, 200);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            Ui::getGuiSettings()->setBoolValue("settings_spell_check", c.setting);
            auto item = makeItem({Data::FString(QStringLiteral("wrod good"))}, true, person, true);
            item->setGeometry(0, 0, 600, 100);
            auto b = block(item);
            measure(b, 400);
            b->resize(400, 40);

            QObject sentinel;
            QStringList answers;
            bool completed = false;
            bool sentinelDone = false;
            QObject::connect(engine, &SpellChecking::SpellCheckEngine::misspelled, &sentinel,
                             [&](QObject* _r, const QString& _w, int _offset, bool)
                             {
                                 if (_r == b)
                                     answers.push_back(_w + QLatin1Char(':') + QString::number(_offset));
                             });
            QObject::connect(engine, &SpellChecking::SpellCheckEngine::completed, &sentinel,
                             [&](QObject* _r)
                             {
                                 completed = completed || _r == b;
                                 sentinelDone = sentinelDone || _r == &sentinel;
                             });
            b->startSpellChecking();
            engine->spellCheck(QString(), -1, &sentinel);
            ASSERT_TRUE(testing_support::wait_until([&] { return sentinelDone; }));
            EXPECT_EQ(answers.contains(QStringLiteral("wrod:0")), c.answered) << answers.join(' ').toStdString();
            // whatever the dictionary thinks of "good", each answer carries its own word's number
            for (const auto& a : answers)
                EXPECT_TRUE(a == QStringLiteral("wrod:0") || a == QStringLiteral("good:1")) << a.toStdString();
            EXPECT_EQ(completed, c.completed);
            const int flags = b->getMenuFlags(b->mapToGlobal(QPoint(3, 8)));
            EXPECT_EQ((flags & MenuFlagSpellItems) != 0, c.menuFlag);
        }
        Ui::getGuiSettings()->setBoolValue("settings_spell_check", true);
    }

    TEST_F(TextBlockTest, DebugBlockShowsTheIdAndStaysOutOfCopies)
    {
        Data::MessageBuddy msg;
        msg.aimId = person;
        msg.id = -5;
        auto item = new ComplexMessageItem(host_.get(), msg);
        auto debug = new DebugTextBlock(item, -5, 1);
        item->setBlocks({debug});
        EXPECT_EQ(debug->getContentType(), 64);
        EXPECT_EQ(debug->textUnit()->getText(), QStringLiteral("-5"));
        EXPECT_EQ(debug->property("automationName").toString(), QStringLiteral("AS HistoryPage debugMessageText -5"));
        EXPECT_TRUE(debug->getSourceText().isEmpty());
        EXPECT_TRUE(debug->getTextForCopy().isEmpty());
        EXPECT_TRUE(debug->isAllSelected());
        debug->updateStyle();
        EXPECT_EQ(debug->textUnit()->getText(), QStringLiteral("-5"));
    }
} // namespace text_block_test_detail
