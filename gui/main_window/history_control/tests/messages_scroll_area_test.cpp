#include <cmath>

#include <QSignalSpy>
#include <QTest>

#include "gui/controls/TransparentScrollBar.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/main_window/history_control/MessagesScrollbar.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/tests/messages_scroll_fixture.h"
#include "gui/utils/InterConnector.h"

namespace messages_scroll_area_test_detail
{
    using messages_scroll_testing::record;
    using messages_scroll_testing::Row;
    using messages_scroll_testing::ScrollAreaTest;

    class MessagesScrollAreaTest : public ScrollAreaTest
    {
    protected:
        void SetUp() override
        {
            ScrollAreaTest::SetUp();
            clock_ = 1000000;
            area_->setClockForTests([this] { return clock_; });
        }

        void wheel(QPoint _angle, QPoint _pixels = QPoint())
        {
            QWheelEvent e(QPointF(5, 5), QPointF(5, 5), _pixels, _angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(area_, &e);
        }

        void tick(int _ms = 10)
        {
            clock_ += _ms;
            area_->onAnimationTimer();
        }

        void leftDragTo(int _y)
        {
            QMouseEvent e(QEvent::MouseMove, QPointF(100, _y), area_->mapToGlobal(QPoint(100, _y)), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(area_, &e);
        }

        qint64 clock_ = 0;
    };

    // ---- scroll input ----

    TEST_F(MessagesScrollAreaTest, WheelAddsToTheSpeed)
    {
        struct Case
        {
            const char* name;
            QPoint angle;
            double speed;
        };
        const Case cases[] = {
            {"notch up", {0, 120}, -45}, {"notch down", {0, -120}, 45},       {"two notches", {0, 240}, -90},
            {"touchpad", {0, 7}, -7},    {"mostly horizontal", {120, 30}, 0},
        };
        for (const auto& c : cases)
        {
            resetArea();
            wheel(c.angle);
            EXPECT_EQ(area_->scrollSpeed(), c.speed) << c.name;
        }
    }

    TEST_F(MessagesScrollAreaTest, WheelReversalResetsTheSpeedFirst)
    {
        wheel({0, 120});
        wheel({0, 120});
        EXPECT_EQ(area_->scrollSpeed(), -90);
        // the sum of the last three turns positive
        wheel({0, -100});
        EXPECT_EQ(area_->scrollSpeed(), 100);
    }

    TEST_F(MessagesScrollAreaTest, SpeedIsLimited)
    {
        for (int i = 0; i < 300; ++i)
            wheel({0, -1200});
        EXPECT_EQ(area_->scrollSpeed(), 10000);
        area_->scroll(false, 30000);
        EXPECT_EQ(area_->scrollSpeed(), -10000);
    }

    TEST_F(MessagesScrollAreaTest, VelocityGrowsFromTheMinimumTowardsTheLimit)
    {
        EXPECT_DOUBLE_EQ(Ui::MessagesScrollArea::velocityFor(1), 100 + 9900 * (1 - std::pow(2.0, -0.001)));
        EXPECT_DOUBLE_EQ(Ui::MessagesScrollArea::velocityFor(10000), 100 + 9900 * (1 - std::pow(2.0, -10)));
        EXPECT_DOUBLE_EQ(Ui::MessagesScrollArea::velocityFor(-10000), -(100 + 9900 * (1 - std::pow(2.0, -10))));
    }

    TEST_F(MessagesScrollAreaTest, ScrollAddsItsStep)
    {
        area_->scroll(true, 0);
        EXPECT_FALSE(area_->isScrolling());
        area_->scroll(true, 20);
        EXPECT_EQ(area_->scrollSpeed(), 20);
        area_->scroll(false, 20);
        area_->scroll(false, 20);
        EXPECT_EQ(area_->scrollSpeed(), -20);
        EXPECT_TRUE(area_->isScrolling());
    }

    TEST_F(MessagesScrollAreaTest, AnimationMovesTheViewportAndSlowsDown)
    {
        addRange(1, 30);
        const int y = layout()->getViewportAbsY();
        area_->scroll(false, 200);
        tick(); // 10 ms at the speed's velocity
        const double step = 10 * Ui::MessagesScrollArea::velocityFor(-200) / 1000;
        EXPECT_EQ(layout()->getViewportAbsY(), y + int(step));
        EXPECT_DOUBLE_EQ(area_->scrollSpeed(), -200 - step);
        // it runs down to a stop
        for (int i = 0; i < 1000 && area_->isScrolling(); ++i)
            tick();
        EXPECT_FALSE(area_->isScrolling());
        EXPECT_EQ(area_->scrollSpeed(), 0);
    }

    TEST_F(MessagesScrollAreaTest, FlingGoesOnAcrossPositionZeroAndStopsAtABound)
    {
        // rows from -1000 to 2000
        for (qint64 id = 100; id >= 91; --id)
            add(id);
        addRange(101, 120);
        layout()->setViewportAbsY(-700);
        area_->scroll(true, 3000);
        bool crossed = false;
        for (int i = 0; i < 200 && area_->isScrolling(); ++i)
        {
            tick();
            crossed = crossed || layout()->getViewportAbsY() > 0;
            if (layout()->getViewportAbsY() > 200)
                break;
        }
        EXPECT_TRUE(crossed);
        EXPECT_TRUE(area_->isScrolling());

        // held at the bottom bound, the next tick stops it
        area_->scroll(true, 10000);
        for (int i = 0; i < 500 && area_->isScrolling(); ++i)
            tick();
        EXPECT_FALSE(area_->isScrolling());
        EXPECT_TRUE(layout()->isViewportAtBottom());
    }

    TEST_F(MessagesScrollAreaTest, SelectionDragBeyondTheEdgeHoldsItsSpeed)
    {
        addRange(1, 30);
        layout()->setViewportAbsY(-2000);
        leftDragTo(630);
        EXPECT_EQ(area_->scrollSpeed(), 30);
        EXPECT_EQ(area_->scrollMode(), 2);
        const int y = layout()->getViewportAbsY();
        tick(100);
        tick(100);
        EXPECT_GT(layout()->getViewportAbsY(), y);
        EXPECT_EQ(area_->scrollSpeed(), 30);
        leftDragTo(300);
        EXPECT_FALSE(area_->isScrolling());
        EXPECT_EQ(area_->scrollSpeed(), 0);

        leftDragTo(-12);
        EXPECT_EQ(area_->scrollSpeed(), -12);
    }

    TEST_F(MessagesScrollAreaTest, TouchDragSetsTheSpeed)
    {
        auto device = QTest::createTouchDevice();
        // sent straight to the area, so that no real animation tick runs in between
        auto touch = [this, device](QEvent::Type _type, Qt::TouchPointState _state, int _y)
        {
            QTouchEvent::TouchPoint point(0);
            point.setState(_state);
            point.setPos(QPointF(100, _y));
            QTouchEvent e(_type, device, Qt::NoModifier, _state, {point});
            QApplication::sendEvent(area_, &e);
        };
        touch(QEvent::TouchBegin, Qt::TouchPointPressed, 300);
        touch(QEvent::TouchUpdate, Qt::TouchPointMoved, 280);
        EXPECT_EQ(area_->scrollSpeed(), 20);
        touch(QEvent::TouchUpdate, Qt::TouchPointMoved, 270);
        EXPECT_EQ(area_->scrollSpeed(), 30);
        // turning back starts again from the new delta
        touch(QEvent::TouchUpdate, Qt::TouchPointMoved, 290);
        EXPECT_EQ(area_->scrollSpeed(), -20);
        // a point that did not move changes nothing
        touch(QEvent::TouchUpdate, Qt::TouchPointStationary, 250);
        EXPECT_EQ(area_->scrollSpeed(), -20);
        touch(QEvent::TouchEnd, Qt::TouchPointReleased, 290);
    }

    // ---- scroll bar and fetching ----

    TEST_F(MessagesScrollAreaTest, FetchRequestsNearEitherEnd)
    {
        addRange(1, 100); // 10000 px, a range of 9404
        QSignalSpy fetch(area_, &Ui::MessagesScrollArea::fetchRequestedEvent);
        const auto [min, max] = layout()->getViewportScrollBounds();
        const int range = max - min;
        auto moveTo = [this](int _y)
        {
            layout()->setViewportAbsY(_y);
            area_->updateScrollbar();
        };
        moveTo(min + range / 2);
        fetch.clear();

        moveTo(max - range / 20); // down into the last tenth
        ASSERT_EQ(fetch.count(), 1);
        EXPECT_FALSE(fetch.takeFirst().at(0).toBool());
        moveTo(max - range / 40); // further down: once per change
        EXPECT_EQ(fetch.count(), 1);
        fetch.clear();
        area_->updateScrollbar(); // the same value
        EXPECT_EQ(fetch.count(), 0);

        moveTo(min + range / 20); // up into the first tenth
        ASSERT_EQ(fetch.count(), 1);
        EXPECT_TRUE(fetch.takeFirst().at(0).toBool());
        moveTo(min + range / 2);
        EXPECT_EQ(fetch.count(), 0);
        EXPECT_FALSE(area_->isNearNewestEnd());
        EXPECT_FALSE(area_->isNearOldestEnd());
        moveTo(max);
        EXPECT_TRUE(area_->isNearNewestEnd());
    }

    TEST_F(MessagesScrollAreaTest, NothingToScroll)
    {
        add(1);
        area_->updateScrollbar();
        EXPECT_FALSE(area_->scrollbar()->isVisible());
        EXPECT_FALSE(area_->isScrollable());
        EXPECT_TRUE(area_->isNearNewestEnd());
        EXPECT_TRUE(area_->isNearOldestEnd());
    }

    TEST_F(MessagesScrollAreaTest, ScrollToBottomAsksForNothing)
    {
        addRange(1, 30);
        layout()->setViewportAbsY(-2500);
        area_->updateScrollbar();
        QSignalSpy fetch(area_, &Ui::MessagesScrollArea::fetchRequestedEvent);
        area_->scroll(false, 100);
        area_->scrollToBottom();
        EXPECT_TRUE(area_->isViewportAtBottom());
        EXPECT_FALSE(area_->isScrolling());
        EXPECT_EQ(fetch.count(), 0);
    }

    TEST_F(MessagesScrollAreaTest, ScrollbarFadesOutUnlessHoveredOrScrolling)
    {
        addRange(1, 30);
        area_->updateScrollbar();
        ASSERT_TRUE(area_->scrollbar()->isVisible());
        EXPECT_TRUE(area_->hideScrollbarTimer()->isActive());
        QSignalSpy fades(area_->scrollbar()->animation(), &Ui::TransparentAnimation::fadeOutStarted);

        area_->scroll(true, 50);
        controls_testing::fire(area_->hideScrollbarTimer());
        EXPECT_EQ(fades.count(), 0);
        area_->scrollToBottom();

        controls_testing::hover(area_->scrollbar(), true);
        controls_testing::fire(area_->hideScrollbarTimer());
        EXPECT_EQ(fades.count(), 0);
        controls_testing::hover(area_->scrollbar(), false);

        controls_testing::fire(area_->hideScrollbarTimer());
        EXPECT_EQ(fades.count(), 1);
    }

    // ---- unloading ----

    TEST_F(MessagesScrollAreaTest, UnloadingOffersRowsBeyondTwoAndAHalfScreens)
    {
        struct Case
        {
            double screensBelow;
            int offered;
        };
        // rows of 100; H is 600: 3 screens leave 0.5 screen (300 px) to drop, 3 rows
        for (const auto& c : {Case{2.7, 0}, Case{2.8, 1}, Case{3.0, 3}})
        {
            resetArea();
            addRange(1, 60);
            const auto [top, bottom] = layout()->getItemsBounds();
            layout()->setViewportAbsY(bottom - 600 - int(600 * c.screensBelow));
            EXPECT_EQ(area_->itemsFarBelow().size(), c.offered) << c.screensBelow;

            layout()->setViewportAbsY(top + int(600 * c.screensBelow));
            EXPECT_EQ(area_->itemsFarAbove().size(), c.offered) << c.screensBelow;
        }
        // the offered rows are the newest ones
        const auto keys = area_->itemsFarBelow();
        EXPECT_TRUE(keys.isEmpty() || keys.front().getId() == 60);
    }

    TEST_F(MessagesScrollAreaTest, NoRowsNothingToUnload)
    {
        EXPECT_TRUE(area_->itemsFarBelow().isEmpty());
        EXPECT_TRUE(area_->itemsFarAbove().isEmpty());
    }

    // ---- small operations ----

    TEST_F(MessagesScrollAreaTest, VoiceProgressIsKeptOnlyForChatsWithAPage)
    {
        const Utils::FileSharingId file(QStringLiteral("f1"));
        area_->updatePttProgress(5, file, 40);
        EXPECT_TRUE(area_->pttProgress().empty());

        Ui::HistoryControlPage page(messages_scroll_testing::groupChat);
        area_->updatePttProgress(5, Utils::FileSharingId(QStringLiteral("f0")), 0); // no entry: nothing
        EXPECT_TRUE(area_->pttProgress().empty());
        area_->updatePttProgress(5, file, 40);
        area_->updatePttProgress(6, file, 10);
        area_->updatePttProgress(5, file, 60);
        ASSERT_EQ(area_->pttProgress().size(), 2u);
        EXPECT_EQ(area_->pttProgress()[0].progress, 60);
        area_->updatePttProgress(5, Utils::FileSharingId(QStringLiteral("f1"), QStringLiteral("src")), 0); // another file
        EXPECT_EQ(area_->pttProgress().size(), 2u);
        area_->updatePttProgress(5, file, 0);
        ASSERT_EQ(area_->pttProgress().size(), 1u);
        EXPECT_EQ(area_->pttProgress()[0].id, 6);
    }

    TEST_F(MessagesScrollAreaTest, EditLastOwnMessage)
    {
        EXPECT_FALSE(area_->editLastOwnMessage());
        auto own = add(record(1, messages_scroll_testing::baseTime, QString(), true));
        add(record(2)); // newer, not ours
        QSignalSpy edits(own, &Ui::HistoryControlPageItem::edit);
        EXPECT_TRUE(area_->editLastOwnMessage());
        EXPECT_EQ(edits.count(), 1);

        own->editable = false;
        EXPECT_FALSE(area_->editLastOwnMessage());
        EXPECT_EQ(edits.count(), 1);
    }

    TEST_F(MessagesScrollAreaTest, EqualKeysInOneBatchKeepTheLaterWidget)
    {
        QPointer<Row> earlier = makeRow(record(1), 100);
        QPointer<Row> later = makeRow(record(1), 50);
        Ui::WidgetsInsertion batch;
        batch.widgets.push_back({record(1).toKey(), earlier});
        batch.widgets.push_back({record(1).toKey(), later});
        area_->insertWidgets(batch);
        EXPECT_EQ(area_->getItemByKey(record(1).toKey()), later.data());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(earlier.isNull());
        EXPECT_FALSE(later.isNull());
    }

    TEST_F(MessagesScrollAreaTest, InsertedMessagesKeepTheirSendersAvatarsInUse)
    {
        auto msg = record(1);
        msg.hasChatSender = true;
        auto item = new Ui::ComplexMessage::ComplexMessageItem(area_, msg);
        area_->insertWidget(msg.toKey(), std::unique_ptr<QWidget>(item));
        // no selection or voice progress is needed for it
        EXPECT_TRUE(area_->hasAvatarSender(QStringLiteral("ann@uin")));
        area_->removeWidget(item);
        EXPECT_FALSE(area_->hasAvatarSender(QStringLiteral("ann@uin")));
    }

    TEST_F(MessagesScrollAreaTest, RemovalAndReplacement)
    {
        auto rows = addRange(1, 5);
        QSignalSpy removed(area_, &Ui::MessagesScrollArea::widgetRemoved);
        area_->removeWidgets({record(2).toKey(), record(3).toKey(), record(99).toKey()});
        EXPECT_EQ(removed.count(), 1);
        EXPECT_EQ(layout()->getItemsCount(), 3);
        // what is left closes the gap
        EXPECT_EQ(abs(rows[3]).top(), abs(rows[0]).bottom() + 1);

        auto replacement = makeRow(record(4), 30);
        area_->replaceWidget(record(4).toKey(), std::unique_ptr<QWidget>(replacement));
        EXPECT_EQ(area_->getItemByKey(record(4).toKey()), replacement);
        EXPECT_EQ(abs(replacement).height(), 30);

        auto taken = area_->takeItemByKey(record(5).toKey());
        EXPECT_EQ(taken, rows[4]);
        EXPECT_EQ(layout()->getItemsCount(), 2);
        delete taken;
    }
} // namespace messages_scroll_area_test_detail
