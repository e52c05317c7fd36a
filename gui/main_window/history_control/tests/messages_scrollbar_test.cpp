#include <QSignalSpy>

#include "gui/controls/TransparentScrollBar.h"
#include "gui/main_window/history_control/MessagesScrollbar.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "gui/styles/StyleSheetContainer.h"
#include "gui/styles/ThemeParameters.h"

namespace messages_scrollbar_test_detail
{
    using history_testing::HistoryTest;
    using Ui::MessagesScrollbar;

    class MessagesScrollbarTest : public HistoryTest
    {
    protected:
        void SetUp() override
        {
            HistoryTest::SetUp();
            host_ = std::make_unique<QWidget>();
            bar_ = new MessagesScrollbar(host_.get());
        }

        std::unique_ptr<QWidget> host_;
        MessagesScrollbar* bar_ = nullptr;
    };

    TEST_F(MessagesScrollbarTest, EndZonesAreTheOuterTenthsOfTheRange)
    {
        struct Case
        {
            int minimum;
            int maximum;
            int value;
            bool newest;
            bool oldest;
        };
        const Case cases[] = {
            {0, 1000, 1000, true, false},
            {0, 1000, 901, true, false},
            {0, 1000, 900, false, false},
            {0, 1000, 99, false, true},
            {0, 1000, 0, false, true},
            {0, 1000, 100, false, false},
            {0, 1000, -1, true, true},
            {0, 1000, 1001, false, false},
            // with nothing to scroll, only the "either end" value is in a zone
            {0, 0, 0, false, false},
            {50, 50, 50, false, false},
            {50, 50, -1, true, true},
            // a range below zero, as the layout's absolute coordinates give
            {-2000, -1000, -1050, true, false},
            {-2000, -1000, -1950, false, true},
        };
        for (const auto& c : cases)
        {
            bar_->setRange(c.minimum, c.maximum);
            EXPECT_EQ(bar_->isInNewestEndZone(c.value), c.newest) << c.minimum << ".." << c.maximum << " at " << c.value;
            EXPECT_EQ(bar_->isInOldestEndZone(c.value), c.oldest) << c.minimum << ".." << c.maximum << " at " << c.value;
        }
    }

    TEST_F(MessagesScrollbarTest, StartsEmptyWithAPageOfHundredAndTheOverlaySheet)
    {
        EXPECT_EQ(bar_->minimum(), 0);
        EXPECT_EQ(bar_->maximum(), 0);
        EXPECT_EQ(bar_->pageStep(), 100);
        EXPECT_EQ(bar_->contextMenuPolicy(), Qt::NoContextMenu);
        // width 4, margin 8, the light colours
        QScrollBar reference;
        Styling::setStyleSheet(&reference, Styling::getParameters().getScrollBarQss(4, 8, false));
        EXPECT_FALSE(bar_->styleSheet().isEmpty());
        EXPECT_EQ(bar_->styleSheet(), reference.styleSheet());
    }

    TEST_F(MessagesScrollbarTest, HoveringAHiddenBarShowsItOpaqueAndReportsOnce)
    {
        host_->show();
        bar_->setVisible(false);
        EXPECT_FALSE(bar_->isShown());
        QSignalSpy hover(bar_, &MessagesScrollbar::hoverChanged);

        controls_testing::hover(bar_, true);
        controls_testing::hover(bar_, true);
        EXPECT_TRUE(bar_->isVisible());
        EXPECT_TRUE(bar_->isShown());
        EXPECT_DOUBLE_EQ(bar_->animation()->opacity(), 1.0);
        ASSERT_EQ(hover.count(), 1);
        EXPECT_TRUE(hover.at(0).at(0).toBool());
        EXPECT_TRUE(bar_->isHovered());

        controls_testing::hover(bar_, false);
        ASSERT_EQ(hover.count(), 2);
        EXPECT_FALSE(hover.at(1).at(0).toBool());
        EXPECT_FALSE(bar_->isHovered());
        // leaving does not hide it; the owner fades it out
        EXPECT_TRUE(bar_->isShown());
    }

    TEST_F(MessagesScrollbarTest, HidingClearsTheOpacityAtOnce)
    {
        host_->show();
        bar_->setVisible(true);
        EXPECT_DOUBLE_EQ(bar_->animation()->opacity(), 1.0);
        bar_->setVisible(false);
        EXPECT_DOUBLE_EQ(bar_->animation()->opacity(), 0.0);
        EXPECT_FALSE(bar_->isShown());
    }
} // namespace messages_scrollbar_test_detail
