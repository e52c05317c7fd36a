#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QVariantAnimation>
#include <QWheelEvent>

#include "gui/controls/AbstractWidgetWithScrollBar.h"
#include "gui/controls/TransparentScrollBar.h"
#include "gui/controls/tests/controls_fixture.h"
#include "gui/main_window/contact_list/CustomAbstractListModel.h"
#include "gui/utils/wheel_utils.h"

using namespace controls_testing;

namespace
{
    // A list of 100 rows of 20 pixels, 200 high, scrolled per pixel.
    class ListViewsTest : public ControlsTest
    {
    protected:
        void SetUp() override
        {
            ControlsTest::SetUp();
            QApplication::setWheelScrollLines(3);
            QStringList rows;
            for (int i = 0; i < 100; ++i)
                rows << QStringLiteral("row %1").arg(i);
            model_.setStringList(rows);
        }

        Ui::ListViewWithTrScrollBar* makeList()
        {
            auto view = Ui::createListViewWithTrScrollBarV(&page_);
            view->setModel(&model_);
            view->setUniformItemSizes(true);
            view->setItemDelegate(new FixedRows(view));
            view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
            view->setGeometry(0, 0, 200, 200);
            page_.resize(200, 200);
            page_.show();
            view->doItemsLayout();
            QApplication::processEvents();
            return view;
        }

        struct FixedRows : QStyledItemDelegate
        {
            using QStyledItemDelegate::QStyledItemDelegate;
            QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(200, 20); }
        };

        QWidget page_;
        QStringListModel model_;
    };

    void wheel(QWidget* _viewport, QPoint _angle, QPoint _pixels = QPoint())
    {
        QWheelEvent e(QPointF(10, 10), _viewport->mapToGlobal(QPoint(10, 10)), _pixels, _angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(_viewport, &e);
    }

    void mouseOn(QWidget* _viewport, QEvent::Type _type, QPoint _pos, Qt::MouseButtons _held, Qt::MouseButton _button = Qt::NoButton)
    {
        QMouseEvent e(_type, _pos, _viewport->mapToGlobal(_pos), _button, _held, Qt::NoModifier);
        QApplication::sendEvent(_viewport, &e);
    }

    // Counts the item layouts.
    class CountingList : public Ui::FocusableListView
    {
    public:
        using FocusableListView::FocusableListView;
        int layouts = 0;
        void doItemsLayout() override
        {
            ++layouts;
            FocusableListView::doItemsLayout();
        }
    };
} // namespace

TEST_F(ListViewsTest, wheelDeltaInPixelsAndWheelKinds)
{
    EXPECT_EQ(Utils::wheelDeltaInPixels(QPoint(0, -120)), QPoint(0, -45));
    EXPECT_EQ(Utils::wheelDeltaInPixels(QPoint(240, 50)), QPoint(90, 50));
    QWheelEvent notch(QPointF(), QPointF(), QPoint(), QPoint(10, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QWheelEvent pad(QPointF(), QPointF(), QPoint(0, -7), QPoint(0, -7), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QWheelEvent synthesized(QPointF(), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false,
                            Qt::MouseEventSynthesizedBySystem);
    EXPECT_TRUE(Utils::isMouseWheelEvent(&notch));
    EXPECT_FALSE(Utils::isMouseWheelEvent(&pad));
    EXPECT_FALSE(Utils::isMouseWheelEvent(&synthesized));
}

TEST_F(ListViewsTest, factoryMakesAFocuslessListWithItsOverlayBar)
{
    auto view = makeList();
    EXPECT_EQ(view->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(view->verticalScrollBar()->property("RequireCustomWheelEvent").toBool());
    ASSERT_NE(view->getScrollBarV(), nullptr);
    EXPECT_EQ(view->getScrollBarV()->view(), view);
    EXPECT_EQ(view->getScrollBarV()->getDefaultScrollBar(), view->verticalScrollBar());
    EXPECT_EQ(view->contentSize().height(), 2000);
    EXPECT_TRUE(view->getScrollBarV()->isVisible());
}

TEST_F(ListViewsTest, wheelNotchesAnimateAndAccumulate)
{
    auto view = makeList();
    auto animation = view->getScrollAnimation();
    wheel(view->viewport(), QPoint(0, -120));
    EXPECT_EQ(animation->state(), QAbstractAnimation::Running);
    EXPECT_EQ(animation->startValue().toInt(), 0);
    EXPECT_EQ(animation->endValue().toInt(), 45);
    EXPECT_EQ(animation->duration(), 250);

    // a second notch the same way ends two steps from the start
    wheel(view->viewport(), QPoint(0, -120));
    EXPECT_EQ(animation->endValue().toInt(), 90);
    animation->setCurrentTime(250);
    EXPECT_EQ(view->verticalScrollBar()->value(), 90);
}

TEST_F(ListViewsTest, anOppositeNotchStartsFromTheCurrentValue)
{
    auto view = makeList();
    view->verticalScrollBar()->setValue(100);
    auto animation = view->getScrollAnimation();
    wheel(view->viewport(), QPoint(0, -120));
    animation->setCurrentTime(100);
    const int reached = view->verticalScrollBar()->value();
    ASSERT_GT(reached, 100);
    ASSERT_LT(reached, 145);
    wheel(view->viewport(), QPoint(0, 120));
    EXPECT_EQ(animation->startValue().toInt(), reached);
    EXPECT_EQ(animation->endValue().toInt(), reached - 45);
}

TEST_F(ListViewsTest, aTouchpadDeltaStopsTheAnimationAndScrollsAtOnce)
{
    auto view = makeList();
    auto animation = view->getScrollAnimation();
    wheel(view->viewport(), QPoint(0, -120));
    ASSERT_EQ(animation->state(), QAbstractAnimation::Running);
    const int before = view->verticalScrollBar()->value();
    wheel(view->viewport(), QPoint(0, -100), QPoint(0, -100));
    EXPECT_NE(animation->state(), QAbstractAnimation::Running);
    EXPECT_GT(view->verticalScrollBar()->value(), before);
}

TEST_F(ListViewsTest, hoverSelectsAndLeavingClearsWithoutSignals)
{
    auto view = makeList();
    view->setSelectByMouseHover(true);
    QSignalSpy positions(view, &Ui::FocusableListView::mousePosChanged);
    mouseOn(view->viewport(), QEvent::MouseMove, QPoint(10, 45), Qt::NoButton);
    EXPECT_EQ(view->selectionModel()->currentIndex().row(), 2);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(2, QModelIndex()));
    ASSERT_EQ(positions.count(), 1);

    QSignalSpy selection(view->selectionModel(), &QItemSelectionModel::selectionChanged);
    QSignalSpy current(view->selectionModel(), &QItemSelectionModel::currentChanged);
    leave(view);
    EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_FALSE(view->selectionModel()->currentIndex().isValid());
    EXPECT_EQ(selection.count(), 0);
    EXPECT_EQ(current.count(), 0);
}

TEST_F(ListViewsTest, clicksAndDragsNeverChangeTheSelection)
{
    for (const bool hover : {false, true})
    {
        SCOPED_TRACE(hover);
        auto view = makeList();
        view->setSelectByMouseHover(hover);
        view->selectionModel()->select(model_.index(7), QItemSelectionModel::ClearAndSelect);
        const QPoint row1(10, 25), row4(10, 85);
        mouseOn(view->viewport(), QEvent::MouseButtonPress, row1, Qt::LeftButton, Qt::LeftButton);
        mouseOn(view->viewport(), QEvent::MouseMove, row4, Qt::LeftButton);
        mouseOn(view->viewport(), QEvent::MouseButtonRelease, row4, Qt::NoButton, Qt::LeftButton);
        const auto selected = view->selectionModel()->selectedRows();
        if (hover)
        {
            // only the hover over row 4 moved it
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected.front().row(), 4);
        }
        else
        {
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected.front().row(), 7);
        }
        delete view;
    }
}

TEST_F(ListViewsTest, aSeriesOfResizesLaysOutOnceAfterTheTimer)
{
    CountingList view(&page_);
    view.setModel(&model_);
    view.resize(200, 200);
    page_.show();
    QApplication::processEvents();
    view.layouts = 0;
    for (int i = 1; i <= 10; ++i)
        view.resize(200 + i, 200 + i);
    QApplication::processEvents();
    EXPECT_EQ(view.layouts, 0);
    EXPECT_TRUE(view.getUpdateTimer()->isActive());
    EXPECT_EQ(view.getUpdateTimer()->interval(), 100);
    view.getUpdateTimer()->stop();
    fire(view.getUpdateTimer());
    QApplication::processEvents();
    EXPECT_EQ(view.layouts, 1);
}

TEST_F(ListViewsTest, scrollAreaCentresItsContentWithinTheMaximumWidth)
{
    QWidget page;
    auto area = Ui::createScrollAreaWithTrScrollBarV(&page);
    area->setWidget(new QWidget);
    area->setWidgetResizable(true);
    area->resize(901, 300);
    QSignalSpy resized(area, &Ui::ScrollAreaWithTrScrollBar::resized);
    area->setMaxContentWidth(600);
    page.show();
    QApplication::processEvents();
    EXPECT_EQ(area->viewport()->geometry(), QRect(151, 0, 600, 300));
    area->resize(500, 300);
    EXPECT_EQ(area->viewport()->geometry(), QRect(0, 0, 500, 300));
    EXPECT_GE(resized.count(), 1);
}

TEST_F(ListViewsTest, gesturesReportRowsOnlyWhenTheyEndWhereTheyStarted)
{
    auto view = makeList();
    auto handler = new Ui::ListViewGestureHandler;
    view->setGestureHandler(handler);
    EXPECT_EQ(handler->parent(), view);
    QSignalSpy taps(handler, &Ui::ListViewGestureHandler::tapGesture);
    QSignalSpy holds(handler, &Ui::ListViewGestureHandler::tapAndHoldGesture);
    QSignalSpy rightClicks(handler, &Ui::ListViewGestureHandler::rightClick);
    const auto at = [view](int _y) { return view->viewport()->mapToGlobal(QPoint(10, _y)); };

    handler->handleGesture(Qt::TapGesture, Qt::GestureStarted, at(5));
    handler->handleGesture(Qt::TapGesture, Qt::GestureFinished, at(45));
    EXPECT_EQ(taps.count(), 0);

    handler->handleGesture(Qt::TapGesture, Qt::GestureStarted, at(45));
    handler->handleGesture(Qt::TapGesture, Qt::GestureFinished, at(48));
    ASSERT_EQ(taps.count(), 1);
    EXPECT_EQ(taps.front().front().value<QModelIndex>().row(), 2);

    // a right press after a finished tap-and-hold is one right click
    handler->handleGesture(Qt::TapAndHoldGesture, Qt::GestureStarted, at(65));
    handler->handleGesture(Qt::TapAndHoldGesture, Qt::GestureFinished, at(65));
    ASSERT_EQ(holds.count(), 1);
    mouseOn(view->viewport(), QEvent::MouseButtonPress, QPoint(10, 65), Qt::RightButton, Qt::RightButton);
    mouseOn(view->viewport(), QEvent::MouseButtonPress, QPoint(10, 65), Qt::RightButton, Qt::RightButton);
    ASSERT_EQ(rightClicks.count(), 1);
    EXPECT_EQ(rightClicks.front().front().value<QModelIndex>().row(), 3);
    EXPECT_EQ(taps.count(), 1);
}

namespace
{
    // Eight rows of which the even ones can be clicked.
    class EvenRowsClickable : public Logic::CustomAbstractListModel
    {
    public:
        int rowCount(const QModelIndex& _parent = QModelIndex()) const override { return _parent.isValid() ? 0 : 8; }
        QVariant data(const QModelIndex& _index, int _role) const override
        {
            return _role == Qt::DisplayRole ? QVariant(QStringLiteral("row %1").arg(_index.row())) : QVariant();
        }
        bool isClickableItem(const QModelIndex& _index) const override { return _index.row() % 2 == 0; }
    };
} // namespace

TEST_F(ListViewsTest, thePointerIsAHandOnlyOverClickableRows)
{
    auto view = makeList();
    EvenRowsClickable model;
    view->setModel(&model);
    QApplication::processEvents();
    QSignalSpy positions(view, &Ui::FocusableListView::mousePosChanged);
    struct Case
    {
        int y;
        Qt::CursorShape shape;
        int row;
    };
    for (const auto& c : {Case{5, Qt::PointingHandCursor, 0}, Case{25, Qt::ArrowCursor, 1}, Case{45, Qt::PointingHandCursor, 2},
                          Case{195, Qt::ArrowCursor, -1}})
    {
        SCOPED_TRACE(c.y);
        mouseOn(view->viewport(), QEvent::MouseMove, QPoint(10, c.y), Qt::NoButton);
        EXPECT_EQ(view->cursor().shape(), c.shape);
        ASSERT_FALSE(positions.isEmpty());
        EXPECT_EQ(positions.takeLast().at(1).value<QModelIndex>().row(), c.row);
    }
    EXPECT_FALSE(view->selectionModel()->hasSelection()) << "hover selection is off";
}
