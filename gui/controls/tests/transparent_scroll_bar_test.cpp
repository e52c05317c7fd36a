#include <gtest/gtest.h>

#include <QApplication>
#include <QPropertyAnimation>
#include <QScrollBar>

#include "gui/controls/AbstractWidgetWithScrollBar.h"
#include "gui/controls/TransparentScrollBar.h"
#include "gui/controls/tests/controls_fixture.h"
#include "gui/styles/ScrollBarColors.h"
#include "gui/styles/ThemeParameters.h"

using namespace controls_testing;

namespace
{
    // A page with a scroll area whose content has a fixed size, laid out and shown.
    struct ScrolledPage
    {
        QWidget page;
        Ui::ScrollAreaWithTrScrollBar* area = nullptr;
        QWidget* content = nullptr;

        ScrolledPage(QSize _view, QSize _content, bool _keepButtonVisible = false, bool _isDark = false)
        {
            area = Ui::createScrollAreaWithTrScrollBarV(&page, _keepButtonVisible, _isDark);
            content = new QWidget;
            content->setFixedSize(_content);
            area->setWidget(content);
            area->setGeometry(QRect(QPoint(10, 20), _view));
            page.resize(_view + QSize(40, 40));
            page.show();
            QApplication::processEvents();
        }

        Ui::TransparentScrollBar* bar() const { return area->getScrollBarV(); }
        Ui::TransparentScrollButton* handle() const { return bar()->getScrollButton(); }
        QScrollBar* native() const { return area->verticalScrollBar(); }
        int viewTop() const { return area->mapToGlobal(QPoint(0, 0)).y(); }
    };

    void moveOver(QWidget* _w)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), _w->mapToGlobal(QPoint(3, 3)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(_w, &e);
    }

    void pressAtGlobal(QWidget* _w, QPoint _global)
    {
        QMouseEvent e(QEvent::MouseButtonPress, _w->mapFromGlobal(_global), _global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(_w, &e);
    }

    void dragToGlobal(QWidget* _w, QPoint _global)
    {
        QMouseEvent e(QEvent::MouseMove, _w->mapFromGlobal(_global), _global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(_w, &e);
    }

    QPropertyAnimation* fadeOf(Ui::TransparentAnimation* _a)
    {
        return _a->animation();
    }
} // namespace

using TransparentScrollBarTest = ControlsTest;

TEST_F(TransparentScrollBarTest, barAndHandleFollowTheViewAndContentSizes)
{
    struct Case
    {
        QSize view;
        QSize content;
        bool shown;
        int handleHeight;
    };
    const Case cases[] = {
        {{200, 200}, {100, 150}, false, 0},    // content smaller than the view
        {{200, 200}, {100, 200}, false, 0},    // exactly the view
        {{200, 200}, {100, 400}, true, 100},   // twice the view: half the view high
        {{200, 200}, {100, 100000}, true, 50}, // very long: never below 50
        {{150, 300}, {100, 1200}, true, 75},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "view " << c.view.height() << " content " << c.content.height());
        ScrolledPage p(c.view, c.content);
        moveOver(p.area->viewport());
        moveOver(p.area);
        enter(p.area);
        EXPECT_EQ(p.bar()->isVisible(), c.shown);
        EXPECT_EQ(p.handle()->isVisible(), c.shown);
        if (!c.shown)
            continue;
        EXPECT_EQ(p.handle()->height(), c.handleHeight);
        EXPECT_EQ(p.bar()->geometry(), QRect(c.view.width() - 8, 4, 4, c.view.height() - 8));
    }
}

TEST_F(TransparentScrollBarTest, anEmptyRangeHidesTheBar)
{
    ScrolledPage p({200, 200}, {100, 400});
    ASSERT_TRUE(p.bar()->isVisible());
    p.native()->setRange(0, 0);
    p.bar()->updatePos();
    EXPECT_FALSE(p.bar()->isVisible());
    EXPECT_FALSE(p.handle()->isVisible());
    p.handle()->fadeAnimation()->animation()->stop();
    p.bar()->fadeIn();
    EXPECT_NE(p.handle()->fadeAnimation()->animation()->state(), QAbstractAnimation::Running);
}

TEST_F(TransparentScrollBarTest, aScrollAreaWithoutContentKeepsItsBarHidden)
{
    QWidget page;
    auto area = Ui::createScrollAreaWithTrScrollBarV(&page);
    area->resize(200, 200);
    page.show();
    QApplication::processEvents();
    moveOver(area);
    enter(area);
    EXPECT_FALSE(area->getScrollBarV()->isVisible());
    EXPECT_FALSE(area->getScrollBarV()->getScrollButton()->isVisible());
}

TEST_F(TransparentScrollBarTest, draggingAndClickingSetTheNativeValue)
{
    ScrolledPage p({200, 200}, {100, 400});
    ASSERT_EQ(p.native()->maximum(), 200);
    ASSERT_EQ(p.handle()->height(), 100);

    // a click on the track before any press of the handle: grab offset (0, 0)
    pressAtGlobal(p.bar(), QPoint(0, p.viewTop() + 50));
    EXPECT_EQ(p.native()->value(), 50 * 200 / 100);

    // a drag past either end stops at the range's ends
    const QPoint onHandle = p.handle()->mapToGlobal(QPoint(2, 10));
    pressAtGlobal(p.handle(), onHandle);
    EXPECT_EQ(p.handle()->pressPos(), QPoint(2, 10));
    dragToGlobal(p.handle(), QPoint(0, p.viewTop() - 500));
    EXPECT_EQ(p.native()->value(), 0);
    dragToGlobal(p.handle(), QPoint(0, p.viewTop() + 5000));
    EXPECT_EQ(p.native()->value(), 200);
    dragToGlobal(p.handle(), QPoint(0, p.viewTop() + 10 + 25));
    EXPECT_EQ(p.native()->value(), 50);

    // the handle follows the value: (track − handle) × value / maximum below the track's top
    p.native()->setValue(100);
    EXPECT_EQ(p.handle()->y(), 4 + (192 - 100) * 100 / 200);
}

TEST_F(TransparentScrollBarTest, aViewNoTallerThanItsHandleKeepsItsValue)
{
    for (const int height : {50, 40})
    {
        ScrolledPage p({200, height}, {100, 1000});
        ASSERT_GT(p.native()->maximum(), 0);
        p.native()->setValue(7);
        pressAtGlobal(p.bar(), QPoint(0, p.viewTop() + 20));
        EXPECT_EQ(p.native()->value(), 7) << height;
    }
}

TEST_F(TransparentScrollBarTest, hoverChangesTheHandleColourAtOnce)
{
    using SV = Styling::StyleVariable;
    for (const bool isDark : {false, true})
    {
        SCOPED_TRACE(isDark);
        ScrolledPage p({200, 200}, {100, 400}, false, isDark);
        const auto normal = Styling::getColor(isDark ? SV::DARK_BASE_TERTIARY : SV::GHOST_SECONDARY_INVERSE);
        const auto hovered = Styling::getColor(isDark ? SV::DARK_BASE_TERTIARY : SV::GHOST_SECONDARY_INVERSE_HOVER);
        EXPECT_EQ(p.handle()->currentColor(), normal);
        for (QWidget* target : {static_cast<QWidget*>(p.handle()), static_cast<QWidget*>(p.bar())})
        {
            enter(target);
            EXPECT_TRUE(p.handle()->isHovered());
            EXPECT_EQ(p.handle()->currentColor(), hovered);
            leave(target);
            EXPECT_EQ(p.handle()->currentColor(), normal);
        }
    }
    EXPECT_EQ(Styling::getScrollbarBackgroundColor(), Styling::getColor(SV::GHOST_LIGHT_INVERSE));
    EXPECT_NE(Styling::getScrollbarColor(false), Styling::getScrollbarHoverColor(false));
}

TEST_F(TransparentScrollBarTest, fadesRunFromTheReachedOpacity)
{
    ScrolledPage p({200, 200}, {100, 400});
    auto handleFade = fadeOf(p.handle()->fadeAnimation());
    auto barFade = fadeOf(p.bar()->fadeAnimation());

    p.handle()->fadeAnimation()->setOpacity(0.0);
    p.bar()->fadeIn();
    for (auto a : {handleFade, barFade})
    {
        EXPECT_EQ(a->state(), QAbstractAnimation::Running);
        EXPECT_EQ(a->duration(), 250);
        EXPECT_DOUBLE_EQ(a->endValue().toDouble(), 1.0);
    }
    EXPECT_DOUBLE_EQ(handleFade->startValue().toDouble(), 0.0);

    // a fade-in during a fade-out continues from where the fade-out got to
    p.handle()->fadeAnimation()->setOpacity(1.0);
    p.handle()->fadeAnimation()->fadeOut();
    EXPECT_DOUBLE_EQ(handleFade->startValue().toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(handleFade->endValue().toDouble(), 0.0);
    handleFade->setCurrentTime(100);
    const double reached = p.handle()->fadeAnimation()->opacity();
    ASSERT_GT(reached, 0.0);
    ASSERT_LT(reached, 1.0);
    p.handle()->fadeIn();
    EXPECT_DOUBLE_EQ(handleFade->startValue().toDouble(), reached);
    EXPECT_DOUBLE_EQ(handleFade->endValue().toDouble(), 1.0);
}

TEST_F(TransparentScrollBarTest, leavingTheViewFadesHandleAndTrackUnlessTheHandleIsKept)
{
    for (const bool keep : {false, true})
    {
        SCOPED_TRACE(keep);
        ScrolledPage p({200, 200}, {100, 400}, keep);
        auto handleFade = fadeOf(p.handle()->fadeAnimation());
        auto barFade = fadeOf(p.bar()->fadeAnimation());
        p.bar()->fadeIn();
        leave(p.area);
        if (keep)
        {
            EXPECT_DOUBLE_EQ(handleFade->endValue().toDouble(), 1.0);
            EXPECT_DOUBLE_EQ(barFade->endValue().toDouble(), 1.0);
            EXPECT_EQ(p.handle()->fadeAnimation()->hideTimer(), nullptr);
        }
        else
        {
            EXPECT_DOUBLE_EQ(handleFade->endValue().toDouble(), 0.0);
            EXPECT_DOUBLE_EQ(barFade->endValue().toDouble(), 0.0);
            EXPECT_EQ(barFade->state(), QAbstractAnimation::Running);
        }
    }
}

TEST_F(TransparentScrollBarTest, theHideTimerFadesBothOut)
{
    ScrolledPage p({200, 200}, {100, 400});
    p.bar()->fadeIn();
    auto timer = p.handle()->fadeAnimation()->hideTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2000);
    fire(timer);
    EXPECT_DOUBLE_EQ(fadeOf(p.handle()->fadeAnimation())->endValue().toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(fadeOf(p.bar()->fadeAnimation())->endValue().toDouble(), 0.0);
}

TEST_F(TransparentScrollBarTest, horizontalBarLiesOnTheBottomEdgeAndDragsByX)
{
    QWidget page;
    auto area = Ui::createScrollAreaWithTrScrollBarH(&page);
    auto content = new QWidget;
    content->setFixedSize(800, 100);
    area->setWidget(content);
    area->setGeometry(10, 20, 400, 200);
    page.resize(450, 250);
    page.show();
    QApplication::processEvents();

    auto bar = area->getScrollBarH();
    ASSERT_NE(bar, nullptr);
    auto handle = bar->getScrollButton();
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    ASSERT_EQ(area->horizontalScrollBar()->maximum(), 400);
    EXPECT_TRUE(bar->isVisible());
    // a zero-high line 4 above the bottom; the handle is centred on it
    EXPECT_EQ(bar->geometry(), QRect(4, 200 - 4, 400 - 8, 0));
    EXPECT_EQ(handle->size(), QSize(200, 4));
    EXPECT_EQ(handle->y(), 200 - 4 - 2);

    const int left = area->mapToGlobal(QPoint(0, 0)).x();
    pressAtGlobal(bar, QPoint(left + 100, 0));
    EXPECT_EQ(area->horizontalScrollBar()->value(), 100 * 400 / 200);
    area->horizontalScrollBar()->setValue(400);
    EXPECT_EQ(handle->x(), 4 + (392 - 200));
}
