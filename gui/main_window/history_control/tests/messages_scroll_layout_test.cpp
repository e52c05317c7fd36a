#include <algorithm>

#include <QSignalSpy>

#include "gui/main_window/history_control/tests/messages_scroll_fixture.h"

namespace messages_scroll_layout_test_detail
{
    using messages_scroll_testing::baseTime;
    using messages_scroll_testing::record;
    using messages_scroll_testing::Row;
    using messages_scroll_testing::ScrollAreaTest;

    class ScrollLayoutTest : public ScrollAreaTest
    {
    };

    // ---- insertion ----

    TEST_F(ScrollLayoutTest, ColumnIsCentredAndCappedAtTheHistoryWidth)
    {
        struct Case
        {
            int width;
            int x;
            int w;
        };
        for (const auto& c : {Case{800, 0, 800}, Case{1100, 0, 1100}, Case{1300, 100, 1100}, Case{1301, 100, 1100}})
        {
            layout()->setGeometry(QRect(0, 0, c.width, 600));
            EXPECT_EQ(layout()->contentColumn(), std::make_pair(c.x, c.w)) << c.width;
        }
        layout()->setGeometry(QRect(0, 0, 1300, 600));
        auto row = add(1, 70);
        EXPECT_EQ(abs(row), QRect(100, -70, 1100, 70));
        EXPECT_EQ(row->width(), 1100);
    }

    TEST_F(ScrollLayoutTest, FirstRowSitsAboveZeroAndOlderRowsStackAboveWithoutSliding)
    {
        auto first = add(10, 70);
        EXPECT_EQ(abs(first), QRect(0, -70, 800, 70));
        auto older = add(5, 40);
        EXPECT_EQ(abs(older), QRect(0, -110, 800, 40));
        EXPECT_EQ(abs(first), QRect(0, -70, 800, 70));
        auto newer = add(20, 30);
        EXPECT_EQ(abs(newer), QRect(0, 0, 800, 30));
        EXPECT_EQ(abs(first), QRect(0, -70, 800, 70));
    }

    TEST_F(ScrollLayoutTest, InsertionBetweenRowsMovesOnlyTheFarSideOfTheViewportMiddle)
    {
        struct Case
        {
            qint64 id;
            int height;
            // how the rows older and newer than the new one move
            int olderShift;
            int newerShift;
        };
        // ten rows of 100 (ids 10..100), the viewport at the bottom: its middle is at -304
        const Case cases[] = {
            {35, 50, -50, 0}, // the row below the gap (40) starts at -700, above the middle
            {95, 50, 0, 50},  // the row below the gap (100) starts at -100, below it
            {35, 0, 0, 0},    // nothing to slide
            {95, 0, 0, 0},
        };
        for (const auto& c : cases)
        {
            resetArea();
            std::vector<Row*> rows;
            for (qint64 id = 100; id >= 10; id -= 10)
                rows.push_back(add(id));
            ASSERT_TRUE(layout()->isViewportAtBottom());
            std::vector<QRect> before;
            for (auto r : rows)
                before.push_back(abs(r));

            auto inserted = add(c.id, c.height);
            for (size_t i = 0; i < rows.size(); ++i)
            {
                const bool older = rows[i]->getId() < c.id;
                const int shift = older ? c.olderShift : c.newerShift;
                EXPECT_EQ(abs(rows[i]), before[i].translated(0, shift)) << "insert " << c.id << " row " << rows[i]->getId();
            }
            // the new row fills the gap between its neighbours
            const auto olderRow = std::find_if(rows.begin(), rows.end(), [&c](Row* r) { return r->getId() < c.id; });
            EXPECT_EQ(abs(inserted).top(), abs(*olderRow).bottom() + 1) << c.id;
            EXPECT_EQ(abs(inserted).height(), c.height);
        }
    }

    TEST_F(ScrollLayoutTest, WidgetAlreadyInTheLayoutIsNotTakenAgain)
    {
        auto row = add(1);
        Ui::WidgetsInsertion batch;
        batch.widgets.push_back({record(2).toKey(), row});
        layout()->insertWidgets(batch);
        EXPECT_EQ(batch.widgets[0].widget, row);
        EXPECT_EQ(layout()->getItemsCount(), 1);
        EXPECT_EQ(layout()->getWidgetsCount(), 1);
    }

    TEST_F(ScrollLayoutTest, RemovingTheNewestRowAtTheBottomKeepsTheBottom)
    {
        auto rows = addRange(1, 10);
        ASSERT_TRUE(layout()->isViewportAtBottom());
        area_->removeWidget(rows.back());
        EXPECT_TRUE(layout()->isViewportAtBottom());
        EXPECT_EQ(layout()->getItemsCount(), 9);
        EXPECT_EQ(rows[8]->geometry().bottom(), 600 + 16 - 12 - 1);
    }

    TEST_F(ScrollLayoutTest, BottomScrollModes)
    {
        struct Case
        {
            bool startAtBottom;
            int mode;
            bool enabled;
            bool endsAtBottom;
        };
        const Case cases[] = {
            {true, 1, true, true},   {false, 1, true, false},
            {false, 2, true, true},  {true, 1, false, false}, // not enabled: the new row lands below the view
            {false, 0, true, false},
        };
        for (const auto& c : cases)
        {
            resetArea();
            addRange(1, 20);
            if (!c.startAtBottom)
                layout()->setViewportAbsY(layout()->getViewportAbsY() - 300);
            ASSERT_EQ(layout()->isViewportAtBottom(), c.startAtBottom);
            const int y = layout()->getViewportAbsY();

            Ui::WidgetsInsertion batch;
            batch.widgets.push_back({record(21).toKey(), makeRow(record(21), 100)});
            batch.bottomScrollMode = c.mode;
            batch.bottomScrollEnabled = c.enabled;
            area_->insertWidgets(batch);
            EXPECT_EQ(layout()->isViewportAtBottom(), c.endsAtBottom) << c.mode << " " << c.startAtBottom << " " << c.enabled;
            if (!c.endsAtBottom)
                EXPECT_EQ(layout()->getViewportAbsY(), y);
        }
    }

    TEST_F(ScrollLayoutTest, KeptAnchorBecomesAShiftTargetWhenTheRestFits)
    {
        struct Case
        {
            int newRows;
            bool fits;
        };
        for (const auto& c : {Case{2, true}, Case{10, false}})
        {
            resetArea();
            addRange(1, 20);
            Ui::WidgetsInsertion batch;
            for (int i = 0; i < c.newRows; ++i)
                batch.widgets.push_back({record(21 + i).toKey(), makeRow(record(21 + i), 100)});
            batch.anchorId = 20;
            batch.keepAnchorVisible = true;
            batch.bottomScrollEnabled = true;
            batch.bottomScrollMode = 1;
            const QRect anchor = abs(layout()->getItemByKey(record(20).toKey()));
            area_->insertWidgets(batch);
            if (c.fits)
            {
                EXPECT_EQ(layout()->shiftMode(), 4);
                EXPECT_EQ(layout()->shiftMessageId(), std::optional<qint64>(20));
                EXPECT_FALSE(layout()->isBottomLocked());
            }
            else
            {
                EXPECT_EQ(layout()->shiftMode(), 0);
                EXPECT_EQ(layout()->getViewportAbsY(), anchor.bottom() - 50);
            }
        }
    }

    TEST_F(ScrollLayoutTest, DateSeparatorsAreRebuiltWithEveryBatch)
    {
        int made = 0;
        layout()->setDateItemMaker(
            [&made](const Logic::MessageKey& _key, int, QWidget* _parent)
            {
                ++made;
                auto row = new Row(_parent, 20);
                auto msg = hist::DateInserter(messages_scroll_testing::groupChat, nullptr).makeDateRecord(_key);
                msg.type = Data::MessageContentType::serviceItem;
                row->setBuddy(msg);
                row->service = true;
                return row;
            });
        const int32_t day = 24 * 3600;
        add(record(10, baseTime));
        add(record(11, baseTime + 60));
        auto dateKeys = [this]
        {
            QVector<qint64> ids;
            for (const auto& k : layout()->getKeys())
            {
                if (k.isDateItem())
                    ids.push_back(k.getId());
            }
            return ids;
        };
        EXPECT_EQ(dateKeys(), QVector<qint64>({10}));

        // older messages of the previous day go above: a new separator over the new oldest one
        Ui::WidgetsInsertion batch;
        batch.widgets.push_back({record(8, baseTime - day).toKey(), makeRow(record(8, baseTime - day), 100)});
        batch.widgets.push_back({record(9, baseTime - day + 60).toKey(), makeRow(record(9, baseTime - day + 60), 100)});
        area_->insertWidgets(batch);
        EXPECT_EQ(dateKeys(), QVector<qint64>({10, 8}));
        EXPECT_EQ(made, 4); // one, then one again, then two
        // each separator sits right above its message
        const auto keys = layout()->getKeys();
        for (int i = 1; i < keys.size(); ++i)
        {
            if (keys[i].isDateItem())
                EXPECT_EQ(keys[i - 1].getId(), keys[i].getId());
        }
        EXPECT_EQ(layout()->getItemsCount(), 6);
    }

    TEST_F(ScrollLayoutTest, ThreadGetsOneRepliesPlateUnderItsFirstMessage)
    {
        auto insert = [this](std::vector<Data::MessageBuddy> _msgs)
        {
            Ui::WidgetsInsertion batch;
            for (const auto& m : _msgs)
                batch.widgets.push_back({m.toKey(), makeRow(m, 100)});
            batch.withThreadPlate = true;
            layout()->insertWidgets(batch);
        };
        auto plates = [this]
        {
            QVector<qint64> ids;
            for (const auto& k : layout()->getKeys())
            {
                if (k.getControlType() == 2)
                    ids.push_back(k.getId());
            }
            return ids;
        };
        auto first = record(5);
        first.prev = -1;
        insert({first});
        EXPECT_TRUE(plates().isEmpty()); // nothing below it yet

        insert({record(6), record(7)});
        EXPECT_EQ(plates(), QVector<qint64>({5}));
        const auto keys = layout()->getKeys();
        EXPECT_EQ(keys.back().getId(), 5); // the plate lies right under the first message
        EXPECT_EQ(keys[keys.size() - 2].getControlType(), 2);

        insert({record(8)});
        EXPECT_EQ(plates(), QVector<qint64>({5}));
    }

    // ---- neighbour pass ----

    TEST_F(ScrollLayoutTest, NeighbourPassJoinsAndGroupsAdjacentRecords)
    {
        struct Case
        {
            const char* name;
            Data::MessageBuddy upper;
            Data::MessageBuddy lower;
            bool joined;
            bool upperEndsGroup;
            bool lowerStartsGroup;
            bool lowerEndsGroup;
        };
        auto deleted = record(2, baseTime + 60);
        deleted.setDeleted(true);
        auto event = record(2, baseTime + 60);
        event.type = Data::MessageContentType::chatEvent;
        const Case cases[] = {
            {"one sender", record(1), record(2, baseTime + 599), true, false, false, true},
            {"ten minutes", record(1), record(2, baseTime + 600), false, true, true, true},
            {"other sender", record(1), record(2, baseTime + 60, QStringLiteral("bob@uin")), false, true, true, true},
            {"own reply", record(1), record(2, baseTime + 60, QStringLiteral("me@uin"), true), false, true, false, false},
            // a deleted row is no group member: it neither ends a group nor gets an avatar
            {"deleted", record(1), deleted, false, true, false, false},
        };
        for (const auto& c : cases)
        {
            resetArea();
            auto upper = add(c.upper);
            auto lower = add(c.lower);
            EXPECT_EQ(upper->isChainedToNext(), c.joined) << c.name;
            EXPECT_EQ(lower->isChainedToPrev(), c.joined) << c.name;
            EXPECT_EQ(upper->buddy().isChainedToNext(), c.joined) << c.name;
            EXPECT_EQ(upper->nextMessageKey(), c.lower.toKey()) << c.name;
            EXPECT_EQ(lower->prevMessageKey(), c.upper.toKey()) << c.name;
            EXPECT_EQ(upper->hasAvatar(), c.upperEndsGroup) << c.name;
            EXPECT_TRUE(upper->hasSenderName()) << c.name; // the oldest starts a group
            EXPECT_EQ(lower->hasSenderName(), c.lowerStartsGroup) << c.name;
            EXPECT_EQ(lower->hasAvatar(), c.lowerEndsGroup) << c.name; // the newest incoming row ends its group
        }

        resetArea();
        // a chat event between two rows ends the group and joins nothing
        auto a = add(record(1));
        auto ev = add(event);
        auto b = add(record(3, baseTime + 120));
        EXPECT_TRUE(a->hasAvatar());
        EXPECT_FALSE(a->isChainedToNext());
        EXPECT_FALSE(ev->isChainedToPrev());
        EXPECT_FALSE(b->isChainedToPrev());
        EXPECT_TRUE(b->hasSenderName());
        EXPECT_TRUE(a->isNextServiceItem() || !ev->buddy().isChatEvent());
    }

    TEST_F(ScrollLayoutTest, DateSeparatorBetweenRowsEndsTheGroup)
    {
        layout()->setDateItemMaker(
            [](const Logic::MessageKey& _key, int, QWidget* _parent)
            {
                auto row = new Row(_parent, 20);
                auto msg = hist::DateInserter(messages_scroll_testing::groupChat, nullptr).makeDateRecord(_key);
                msg.type = Data::MessageContentType::serviceItem;
                row->setBuddy(msg);
                row->service = true;
                return row;
            });
        // two minutes apart across midnight
        const int32_t beforeMidnight = baseTime + 12 * 3600 - 60;
        auto a = add(record(1, beforeMidnight));
        auto b = add(record(2, beforeMidnight + 120));
        EXPECT_TRUE(a->hasAvatar());
        EXPECT_FALSE(a->isChainedToNext());
        EXPECT_FALSE(b->isChainedToPrev());
        EXPECT_TRUE(b->hasSenderName());
        EXPECT_TRUE(a->isNextServiceItem());
    }

    TEST_F(ScrollLayoutTest, NeighbourPassWithEqualValuesRelayoutsNothing)
    {
        auto rows = addRange(1, 4);
        std::vector<int> before;
        for (auto r : rows)
            before.push_back(r->relayouts);
        layout()->updateItemsProps();
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i]->relayouts, before[i]) << i;
    }

    TEST_F(ScrollLayoutTest, WidthChangeResizesRowsAndSlidesByHeightChanges)
    {
        auto rows = addRange(1, 10);
        for (auto r : rows)
        {
            r->narrowBelow = 700;
            r->narrowExtra = 10;
        }
        ASSERT_TRUE(layout()->isViewportAtBottom());
        layout()->setGeometry(QRect(0, 0, 600, 600));
        for (auto r : rows)
        {
            EXPECT_EQ(r->width(), 600);
            EXPECT_EQ(abs(r).height(), 110);
        }
        // rows still touch each other and the view stays at the bottom
        for (size_t i = 1; i < rows.size(); ++i)
            EXPECT_EQ(abs(rows[i]).top(), abs(rows[i - 1]).bottom() + 1) << i;
        EXPECT_TRUE(layout()->isViewportAtBottom());
    }

    // ---- viewport and shifting ----

    TEST_F(ScrollLayoutTest, ViewportBoundsAndBottom)
    {
        // the first geometry shows the bottom
        EXPECT_EQ(layout()->getViewportAbsY(), -600);
        EXPECT_TRUE(layout()->isViewportAtBottom());

        auto short1 = add(1, 100);
        const auto [min1, max1] = layout()->getViewportScrollBounds();
        EXPECT_EQ(min1, max1);
        EXPECT_TRUE(layout()->isViewportAtBottom());
        // the rows end 12 below the newest one, less its 16 of top spacing, inclusive
        EXPECT_EQ(layout()->getItemsBounds(), std::make_pair(-100, abs(short1).bottom() + 12 - 16 + 1));

        addRange(2, 10);
        const auto [min, max] = layout()->getViewportScrollBounds();
        // newer rows went below: 0..899
        EXPECT_EQ(min, -100);
        EXPECT_EQ(max, 896 - 600);
        EXPECT_TRUE(layout()->isViewportAtBottom());
        EXPECT_FALSE(layout()->setViewportAbsY(max + 50)); // clamped to where it is
        EXPECT_TRUE(layout()->setViewportAbsY(max - 1));
        EXPECT_FALSE(layout()->isViewportAtBottom()); // no tolerance
        EXPECT_TRUE(layout()->setViewportAbsY(min - 500));
        EXPECT_EQ(layout()->getViewportAbsY(), min);
    }

    TEST_F(ScrollLayoutTest, HeightChangesKeepWhatTheUserSees)
    {
        // at the bottom, the newest row grows: the bottom stays in view
        auto rows = addRange(1, 10);
        rows.back()->rowHeight = 140;
        area_->relayout();
        EXPECT_TRUE(layout()->isViewportAtBottom());
        EXPECT_EQ(abs(rows.back()).height(), 140);
        EXPECT_EQ(rows.back()->geometry().bottom(), 600 + 16 - 12 - 1);

        // away from the bottom, a row above the middle grows: only rows above it move
        layout()->setViewportAbsY(layout()->getViewportAbsY() - 200);
        const int y = layout()->getViewportAbsY();
        std::vector<QRect> before;
        for (auto r : rows)
            before.push_back(abs(r));
        rows[3]->rowHeight = 140; // top -700: above the middle
        area_->relayout();
        EXPECT_EQ(layout()->getViewportAbsY(), y);
        for (size_t i = 0; i < rows.size(); ++i)
        {
            if (i < 3)
                EXPECT_EQ(abs(rows[i]), before[i].translated(0, -40)) << i;
            else if (i > 3)
                EXPECT_EQ(abs(rows[i]), before[i]) << i;
        }
        EXPECT_EQ(abs(rows[3]).bottom(), before[3].bottom());
    }

    TEST_F(ScrollLayoutTest, JumpToAShortMessageNearTheEndGoesToTheBottom)
    {
        auto rows = addRange(1, 20);
        layout()->setViewportAbsY(-2000);
        // the newest but one lies within the last half viewport and is short
        area_->scrollTo(record(19).toKey(), 1);
        EXPECT_TRUE(layout()->isViewportAtBottom());

        // a message further up ends at the viewport's bottom
        layout()->setViewportAbsY(-2000);
        area_->scrollTo(record(10).toKey(), 1);
        EXPECT_EQ(layout()->getViewportAbsY() + 600 - 1, abs(rows[9]).bottom());
    }

    TEST_F(ScrollLayoutTest, UserInputEndsAJump)
    {
        const std::pair<const char*, std::function<void(QWidget*)>> inputs[] = {
            {"key",
             [](QWidget* _w)
             {
                 QKeyEvent e(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                 QApplication::sendEvent(_w, &e);
             }},
            {"click", [](QWidget* _w) { controls_testing::press(_w); }},
            {"wheel",
             [](QWidget* _w)
             {
                 QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                               false);
                 QApplication::sendEvent(_w, &e);
             }},
        };
        for (const auto& [name, input] : inputs)
        {
            resetArea();
            auto rows = addRange(1, 20);
            area_->scrollTo(record(10).toKey(), 1);
            ASSERT_FALSE(layout()->isBottomLocked());
            input(area_);
            EXPECT_TRUE(layout()->isBottomLocked()) << name;
            EXPECT_FALSE(layout()->shiftMessageId()) << name;
            // a later height change does not re-centre the target
            const int y = layout()->getViewportAbsY();
            rows[15]->rowHeight = 300;
            area_->relayout();
            EXPECT_EQ(layout()->getViewportAbsY(), y) << name;
        }
    }

    TEST_F(ScrollLayoutTest, UnreadAnchorSitsBelowTheViewportTop)
    {
        struct Case
        {
            bool withPlate;
            int margin;
        };
        for (const auto& c : {Case{true, 50}, Case{false, 82}})
        {
            resetArea();
            Ui::WidgetsInsertion batch;
            for (int id = 1; id <= 20; ++id)
                batch.widgets.push_back({record(id).toKey(), makeRow(record(id), 100)});
            Logic::MessageKey plateKey = record(10).toKey();
            Row* plate = nullptr;
            if (c.withPlate)
            {
                // the plate sorts right below message 10
                plateKey = Logic::MessageKey(10, 3);
                plateKey.prev = 9;
                plate = makeRow(record(10), 32);
                batch.widgets.push_back({plateKey, plate});
            }
            batch.shiftTarget = 10;
            batch.shiftMode = 2;
            area_->insertWidgets(batch);
            // the anchor: the plate, or the message after the last read one
            const QRect anchor = c.withPlate ? abs(plate) : abs(layout()->getItemByKey(record(11).toKey()));
            EXPECT_EQ(anchor.top() - layout()->getViewportAbsY(), c.margin) << c.withPlate;
        }
    }

    // ---- readability ----

    TEST_F(ScrollLayoutTest, ReadabilityByVisiblePart)
    {
        struct Case
        {
            const char* name;
            int height;
            bool singleMedia;
            int visiblePx; // of the row, at the viewport's top edge
            bool readable;
        };
        const Case cases[] = {
            {"media half shown", 400, true, 200, false},
            {"media 0.7 shown", 400, true, 281, true},
            {"tall media 90 % of a screen", 1000, true, 541, true},
            {"tall media less", 1000, true, 540, false},
            {"text 2 %", 100, false, 2, true},
            {"text 1 %", 100, false, 1, false},
        };
        for (const auto& c : cases)
        {
            resetArea();
            userInput();
            addRange(1, 10);
            auto row = add(record(11), c.height);
            row->singleMedia = c.singleMedia;
            addRange(12, 30);
            QSignalSpy reads(area_, &Ui::MessagesScrollArea::itemRead);
            // the row's bottom visiblePx at the top of the viewport
            ASSERT_TRUE(layout()->setViewportAbsY(abs(row).bottom() + 1 - c.visiblePx));
            area_->updateItemsVisibility();
            bool readable = false;
            for (const auto& r : reads)
            {
                if (r.at(0).toLongLong() == 11)
                    readable = r.at(1).toBool();
            }
            EXPECT_EQ(readable, c.readable) << c.name;
            EXPECT_EQ(row->visible.height(), c.visiblePx) << c.name;
        }
    }

    TEST_F(ScrollLayoutTest, ReadsNeedAnActiveWindowForVisibilityAndRecentInput)
    {
        QSignalSpy reads(area_, &Ui::MessagesScrollArea::itemRead);
        auto row = add(1);
        // no input yet: nothing is read
        EXPECT_EQ(reads.count(), 0);
        // the last rows end 4 px under the viewport's bottom
        EXPECT_EQ(row->visible, QRect(0, 0, 800, 96));

        userInput();
        area_->updateItemsVisibility();
        ASSERT_EQ(reads.count(), 1);
        EXPECT_EQ(reads.takeFirst(), QList<QVariant>({qlonglong(1), true}));

        // a second later the user counts as away
        controls_testing::fire(layout()->userActivityTimer());
        area_->updateItemsVisibility();
        ASSERT_EQ(reads.count(), 1);
        EXPECT_EQ(reads.takeFirst(), QList<QVariant>({qlonglong(1), false}));

        // an inactive window shows no row
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        area_->updateItemsVisibility();
        EXPECT_TRUE(row->visible.isEmpty());
    }

    TEST_F(ScrollLayoutTest, NewestRowAtTheBottomIsReadable)
    {
        userInput();
        auto rows = addRange(1, 10);
        QSignalSpy reads(area_, &Ui::MessagesScrollArea::itemRead);
        area_->notifyReadItems();
        QSet<qlonglong> ids;
        for (const auto& r : reads)
            ids.insert(r.at(0).toLongLong());
        EXPECT_TRUE(ids.contains(10));
        EXPECT_FALSE(ids.contains(1)); // out of view
        EXPECT_EQ(layout()->getFirstReadableKey(), record(10).toKey());
    }

    TEST_F(ScrollLayoutTest, RowsFarFromTheViewportAreInactive)
    {
        auto rows = addRange(1, 60); // -100..5899, the viewport at the bottom
        ASSERT_TRUE(layout()->setViewportAbsY(2500));
        area_->updateItemsVisibility();
        std::vector<size_t> told;
        for (auto r : rows)
            told.push_back(r->activity.size());
        area_->updateItemsVisibility(); // nothing new to tell

        const QRect band(0, 2500 - 1900, 800, 600 + 2 * 1900);
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const auto& a = rows[i]->activity;
            EXPECT_EQ(a.size(), told[i]) << i;
            EXPECT_EQ(std::adjacent_find(a.begin(), a.end()), a.end()) << i; // only changes are told
            const bool inBand = abs(rows[i]).intersects(band);
            EXPECT_EQ(!a.empty() && a.back(), inBand) << i;
        }
        EXPECT_EQ(rows.back()->activity, std::vector<bool>({true, false}));
    }
} // namespace messages_scroll_layout_test_detail
