#include <QWidget>

#include "gui/main_window/history_control/complex_message/GenericBlockLayout.h"
#include "gui/main_window/history_control/tests/history_fixture.h"

namespace block_layout_test_detail
{
    using history_testing::HistoryTest;
    using Ui::ComplexMessage::GenericBlockLayout;

    // A block whose content has a size the test sets.
    class FixedLayout : public GenericBlockLayout
    {
    public:
        QSize content;
        int passes = 0;

    protected:
        QSize setBlockGeometryInternal(const QRect&) override
        {
            ++passes;
            return content;
        }
    };

    class BlockLayoutTest : public HistoryTest
    {
    protected:
        void SetUp() override
        {
            HistoryTest::SetUp();
            layout_ = new FixedLayout();
            block_.setLayout(layout_);
        }

        QWidget block_;
        FixedLayout* layout_ = nullptr;
    };

    TEST_F(BlockLayoutTest, NeverPlacedBlockKeepsItsState)
    {
        layout_->content = QSize(100, 40);
        EXPECT_FALSE(layout_->onBlockContentChanged());
        EXPECT_FALSE(layout_->currentSize().isValid());

        layout_->shiftHorizontally(20);
        EXPECT_TRUE(layout_->getBlockGeometry().isNull());

        // Qt's own pass over the widget sits at the origin and places nothing
        const QRect returned = layout_->setBlockGeometry(QRect(0, 0, 300, 50));
        EXPECT_EQ(layout_->passes, 0);
        EXPECT_TRUE(layout_->getBlockGeometry().isNull());
        EXPECT_EQ(returned.topLeft(), QPoint(0, 0));
        EXPECT_EQ(returned.size(), layout_->currentSize());
    }

    TEST_F(BlockLayoutTest, SizeHintIsNeverBelowTheMinimumHeight)
    {
        EXPECT_EQ(layout_->blockSizeHint(), QSize(-1, 36));
        layout_->content = QSize(100, 10);
        layout_->setBlockGeometry(QRect(10, 20, 300, 50));
        EXPECT_EQ(layout_->sizeHint(), QSize(-1, 36));
        layout_->content = QSize(100, 80);
        layout_->setBlockGeometry(QRect(10, 20, 300, 50));
        EXPECT_EQ(layout_->blockSizeHint(), QSize(-1, 80));
    }

    TEST_F(BlockLayoutTest, PlacedBlockAnswersContentChanges)
    {
        layout_->content = QSize(100, 40);
        EXPECT_EQ(layout_->setBlockGeometry(QRect(10, 20, 300, 50)), QRect(10, 20, 100, 40));
        EXPECT_EQ(layout_->getBlockGeometry(), QRect(10, 20, 100, 40));

        EXPECT_FALSE(layout_->onBlockContentChanged());
        layout_->content = QSize(100, 50);
        EXPECT_TRUE(layout_->onBlockContentChanged());
        EXPECT_EQ(layout_->currentSize(), QSize(100, 50));
        EXPECT_FALSE(layout_->onBlockContentChanged());

        layout_->shiftHorizontally(-4);
        EXPECT_EQ(layout_->getBlockGeometry().topLeft(), QPoint(6, 20));
    }

    TEST_F(BlockLayoutTest, AnInvalidContentSizeKeepsThePreviousPlace)
    {
        layout_->content = QSize(100, 40);
        layout_->setBlockGeometry(QRect(10, 20, 300, 50));
        layout_->content = QSize();
        layout_->setBlockGeometry(QRect(30, 40, 300, 50));
        EXPECT_EQ(layout_->getBlockGeometry(), QRect(10, 20, 100, 40));
    }
} // namespace block_layout_test_detail
