#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "gui/controls/tests/controls_fixture.h"
#include "gui/gui_settings.h"
#include "gui/utils/shadows.h"

using namespace controls_testing;

namespace
{
    using ShadowsTest = ControlsTest;

    QColor stopAt(const QGradient& _g, double _position)
    {
        for (const auto& [position, colour] : _g.stops())
            if (qFuzzyCompare(position + 1, _position + 1))
                return colour;
        return QColor();
    }
} // namespace

TEST_F(ShadowsTest, edgeRectanglesAndGradientStops)
{
    QWidget widget;
    widget.resize(300, 200);
    Utils::ShadowWidgetEventFilter filter(&widget, 10, 0.0);
    const auto rects = filter.shadowRects(widget.rect());
    const QRect top = rects[2];
    EXPECT_EQ(top.left(), 11);
    EXPECT_EQ(top.right(), 289);
    EXPECT_EQ(top.top(), 0);
    EXPECT_EQ(top.bottom(), 10);

    // an offset moves the shadow's top-left by half the width
    Utils::ShadowWidgetEventFilter offset(&widget, 10, 2.7);
    EXPECT_EQ(offset.offset(), 2);
    EXPECT_EQ(offset.shadowRects(widget.rect())[4].topLeft(), QPoint(5, 5));

    QLinearGradient active;
    QLinearGradient inactive;
    filter.setGradientColors(active, true);
    filter.setGradientColors(inactive, false);
    EXPECT_NEAR(stopAt(active, 0.6).alphaF(), 0.02, 0.005);
    EXPECT_EQ(stopAt(inactive, 0.6).alpha(), 0);
    EXPECT_NEAR(stopAt(inactive, 0.2).alphaF(), 0.04, 0.005);
    EXPECT_EQ(stopAt(active, 1).alpha(), 0);
}

TEST_F(ShadowsTest, paintsOnlyOnItsWidgetsPaintEvents)
{
    QWidget widget;
    widget.resize(300, 200);
    Utils::ShadowWidgetEventFilter filter(&widget, 10, 0.0);
    widget.installEventFilter(&filter);
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_GT(qAlpha(image.pixel(150, 9)), 0) << "the top band is shaded";
    EXPECT_EQ(qAlpha(image.pixel(150, 100)), 0) << "the middle is the widget's own";

    QWidget other;
    QEvent resize(QEvent::Resize);
    EXPECT_FALSE(filter.eventFilter(&widget, &resize));
    QPaintEvent paint(QRect(0, 0, 10, 10));
    EXPECT_FALSE(filter.eventFilter(&other, &paint));
}

TEST_F(ShadowsTest, enablingTwiceGrowsMarginsTwice)
{
    Ui::getGuiSettings()->setShadowWidth(10);
    QWidget widget;
    Utils::setWidgetShadow(&widget, true);
    Utils::setWidgetShadow(&widget, true);
    EXPECT_EQ(widget.contentsMargins(), QMargins(20, 20, 20, 20));
    EXPECT_TRUE(widget.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(widget.findChildren<Utils::ShadowWidgetEventFilter*>().size(), 2);
    Utils::setWidgetShadow(&widget, false);
    EXPECT_EQ(widget.contentsMargins(), QMargins(20, 20, 20, 20)) << "disabling keeps the margins";
}

TEST_F(ShadowsTest, bubbleShadowFillsTwoAndOnePixelsBelowInTheBottomBand)
{
    QImage image(60, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainterPath path;
    path.addRect(QRectF(10, 10, 40, 50)); // rows 10 to 59
    {
        QPainter p(&image);
        Utils::drawBubbleShadow(p, path);
    }
    // defaults at scale 1: radius 12, height 2, black at alpha 2 and then 20 half as far down
    EXPECT_EQ(qAlpha(image.pixel(30, 61)), 2);
    EXPECT_NEAR(qAlpha(image.pixel(30, 60)), 22, 1);
    EXPECT_EQ(qAlpha(image.pixel(30, 62)), 0);
    EXPECT_GT(qAlpha(image.pixel(30, 55)), 0) << "inside the band of the radius";
    EXPECT_EQ(qAlpha(image.pixel(30, 30)), 0) << "above the band nothing is touched";
}
