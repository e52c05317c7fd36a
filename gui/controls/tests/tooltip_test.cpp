#include <functional>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

#include "gui/controls/tests/controls_fixture.h"
#include "gui/controls/TextWidget.h"
#include "gui/controls/tooltip/Tooltip.h"
#include "gui/controls/tooltip/TooltipWidget.h"
#include "gui/styles/ThemeParameters.h"

using namespace controls_testing;

namespace tooltip_test_detail
{
    class TooltipTest : public ControlsTest
    {
    protected:
        void TearDown() override
        {
            Tooltip::forceShow(false);
            Tooltip::hide();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ControlsTest::TearDown();
        }

        static QRect screen() { return QGuiApplication::primaryScreen()->availableVirtualGeometry(); }

        static Tooltip::TooltipParams params(const QString& _text, QRect _object)
        {
            Tooltip::TooltipParams p;
            p.text = Data::FString(_text);
            p.objectRect = _object;
            return p;
        }

        static Ui::TooltipWidget* window() { return Tooltip::current() ? Tooltip::current()->window() : nullptr; }
    };

    // A content widget of a fixed size.
    QWidget* content(QSize _size)
    {
        auto w = new QWidget;
        w->setFixedSize(_size);
        return w;
    }
} // namespace tooltip_test_detail
using namespace tooltip_test_detail;

TEST_F(TooltipTest, sameTextMovesWithoutFadeAndAnotherModeReleasesTheOld)
{
    const QRect object(300, 300, 40, 20);
    ASSERT_TRUE(Tooltip::show(params(QStringLiteral("Hello"), object)));
    auto first = Tooltip::current();
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->fadeAnimation()->state(), QAbstractAnimation::Running) << "a new tooltip fades in";

    ASSERT_TRUE(Tooltip::show(params(QStringLiteral("Hello"), object.translated(100, 0))));
    EXPECT_EQ(Tooltip::current(), first);
    EXPECT_NE(window()->fadeAnimation()->state(), QAbstractAnimation::Running) << "moved without a fade";
    EXPECT_EQ(window()->opacity(), 1.0);

    auto multiline = params(QStringLiteral("Hello"), object);
    multiline.mode = Tooltip::Multiline;
    QPointer<Ui::BaseTooltip> old(first);
    Tooltip::show(multiline);
    EXPECT_NE(Tooltip::current(), first);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull()) << "the old tooltip was released";
}

TEST_F(TooltipTest, sizeLimitsAndFlips)
{
    QString tall;
    for (int i = 0; i < 40; ++i)
        tall += QStringLiteral("line %1\n").arg(i);
    auto p = params(tall, QRect(300, 500, 40, 20));
    p.maxSize = QSize(0, 0);
    Tooltip::show(p);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->height(), Utils::scaleValue(260));

    Tooltip::hide();
    p.maxSize = QSize();
    p.objectRect = QRect(300, 700, 40, 20);
    Tooltip::show(p);
    EXPECT_GT(window()->height(), Utils::scaleValue(260)) << "the default size has no limit";

    // no room above: below the object with the arrow on top
    Tooltip::hide();
    auto top = params(QStringLiteral("At the top"), QRect(300, screen().top() + 2, 40, 20));
    Tooltip::show(top);
    EXPECT_TRUE(window()->isBelow());
    EXPECT_GE(window()->y(), top.objectRect.bottom());

    // anchored at the bottom with no room below: above
    Tooltip::hide();
    auto bottom = params(QStringLiteral("At the bottom"), QRect(300, screen().bottom() - 5, 40, 20));
    bottom.position = Tooltip::Bottom;
    Tooltip::show(bottom);
    EXPECT_FALSE(window()->isBelow());
    EXPECT_LE(window()->geometry().bottom(), bottom.objectRect.top());
}

TEST_F(TooltipTest, hoverCheckHidesAtOnceUnlessForced)
{
    QCursor::setPos(QPoint(5, 5));
    const QRect object(300, 300, 40, 20);
    if (object.contains(QCursor::pos()))
        GTEST_SKIP() << "the platform keeps the cursor elsewhere";
    Tooltip::show(params(QStringLiteral("Hello"), object));
    auto tooltip = Tooltip::current();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->hoverTimer()->interval(), 500);

    Tooltip::forceShow(true);
    fire(tooltip->hoverTimer());
    EXPECT_TRUE(tooltip->isShown());

    Tooltip::forceShow(false);
    int hidden = 0;
    QObject::connect(tooltip, &Ui::BaseTooltip::hidden, [&hidden] { ++hidden; });
    fire(tooltip->hoverTimer());
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(window()->isVisible()) << "hidden without a fade";
    EXPECT_FALSE(tooltip->hoverTimer()->isActive());
    EXPECT_EQ(Tooltip::current(), tooltip) << "the object stays for the next request";
}

TEST_F(TooltipTest, queriesOfTooltipsWithAParentAndExpectedText)
{
    QWidget parent;
    auto p = params(QStringLiteral("Inside"), QRect(300, 300, 40, 20));
    p.parent = &parent;
    Tooltip::show(p);
    ASSERT_NE(Tooltip::current(), nullptr);
    EXPECT_FALSE(Tooltip::isVisible());
    EXPECT_FALSE(Tooltip::canWheel());
    EXPECT_TRUE(Tooltip::text().isEmpty());

    Tooltip::show(params(QStringLiteral("Free"), QRect(300, 300, 40, 20)));
    EXPECT_TRUE(Tooltip::isVisible());
    EXPECT_EQ(Tooltip::text().string(), QStringLiteral("Free"));

    Tooltip::setExpectedText(Data::FString(QStringLiteral("Expected")));
    auto unexpected = params(QStringLiteral("Other"), QRect(300, 300, 40, 20));
    unexpected.onlyIfExpected = true;
    EXPECT_FALSE(Tooltip::show(unexpected));
    EXPECT_EQ(Tooltip::text().string(), QStringLiteral("Free"));
}

TEST_F(TooltipTest, handlerConsumesTooltipEventsEvenWithoutText)
{
    QWidget widget;
    widget.resize(40, 20);
    auto handler = new Tooltip::TooltipHandler(&widget);
    QHelpEvent empty(QEvent::ToolTip, QPoint(5, 5), widget.mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(handler->eventFilter(&widget, &empty));
    EXPECT_EQ(Tooltip::current(), nullptr);

    widget.setToolTip(QStringLiteral("Tip"));
    QHelpEvent withText(QEvent::ToolTip, QPoint(5, 5), widget.mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(handler->eventFilter(&widget, &withText));
    EXPECT_TRUE(handler->isShown());
    EXPECT_EQ(Tooltip::text().string(), QStringLiteral("Tip"));

    // a new text replaces the shown one at once; leaving hides it
    widget.setToolTip(QStringLiteral("New tip"));
    EXPECT_EQ(Tooltip::text().string(), QStringLiteral("New tip"));
    QEvent leaving(QEvent::HoverLeave);
    handler->eventFilter(&widget, &leaving);
    EXPECT_FALSE(handler->isShown());
    EXPECT_EQ(Tooltip::current(), nullptr);
}

TEST_F(TooltipTest, windowGeometryTable)
{
    const int s8 = Utils::scaleValue(8);
    const QMargins margins = Utils::scaleMargins(QMargins(8, 4, 8, 4));
    const int hx = margins.left() + margins.right() + 2 * s8;
    const int vx = margins.top() + margins.bottom() + 2 * s8 + Utils::scaleValue(4);
    const QRect bounds = screen();
    struct Case
    {
        const char* name;
        QSize content;
        QSize maxSize;
        QRect bounding;
        int x, y;
        QSize size;
        bool gradient;
    };
    const Case cases[] = {
        {"wide content is cut", {500, 20}, {300, -1}, bounds, 400, 400, {300 - 2 * s8, 20 + vx}, true},
        {"fits", {100, 20}, {300, -1}, bounds, 400, 400, {100 + hx, 20 + vx}, false},
        {"tall content", {100, 400}, {-1, 200}, bounds, 400, 400, {100 + hx + Utils::scaleValue(4), 200}, false},
        {"narrow content", {2, 5}, {-1, -1}, bounds, 400, 400, {Utils::scaleValue(36), 5 + vx}, false},
    };
    for (const auto& c : cases)
    {
        Ui::TooltipWidget w(nullptr, content(c.content), margins, 0, false);
        const QRect r = w.calculateGeometry(c.x, c.y, c.maxSize, c.bounding, Tooltip::Auto);
        EXPECT_EQ(r.size(), c.size) << c.name;
        EXPECT_EQ(w.isGradientEnabled(), c.gradient) << c.name;
    }

    // no bounding rectangle: above the anchor and not held on the screen
    Ui::TooltipWidget free(nullptr, content({100, 20}), margins, 0, false);
    const QRect above = free.calculateGeometry(bounds.right() - 10, bounds.top() + 5, QSize(-1, -1), QRect(), Tooltip::Auto);
    EXPECT_EQ(above.bottom() + 1, bounds.top() + 5);
    EXPECT_FALSE(free.isBelow());
    EXPECT_GT(above.right(), bounds.right());

    // near the right edge: shifted left, the arrow over the object yet clear of the corner
    Ui::TooltipWidget edge(nullptr, content({200, 20}), margins, 0, false);
    edge.setObjectWidth(20);
    const int objectX = bounds.right() - 30;
    const QRect shifted = edge.calculateGeometry(objectX, 400, QSize(-1, -1), bounds, Tooltip::Auto);
    EXPECT_EQ(shifted.left() + shifted.width(), bounds.right());
    EXPECT_EQ(edge.arrowOffset(), objectX + 10 - Utils::scaleValue(4) - shifted.left());
    Ui::TooltipWidget corner(nullptr, content({200, 20}), margins, 0, false);
    const QRect cornered = corner.calculateGeometry(bounds.right() - 2, 400, QSize(-1, -1), bounds, Tooltip::Auto);
    EXPECT_EQ(corner.arrowOffset(), cornered.width() - Utils::scaleValue(20));
}

TEST_F(TooltipTest, closeFadeCancelledByShowImmediatelyAndScrollToTheEnd)
{
    Ui::TooltipWidget w(nullptr, content({100, 20}), QMargins(), Tooltip::CloseButton, false);
    w.showImmediately(400, 400, QSize(-1, -1), screen(), Tooltip::Auto);
    ASSERT_TRUE(w.isVisible());
    w.closeButtonClicked(false);
    EXPECT_EQ(w.fadeAnimation()->duration(), 50);
    EXPECT_EQ(w.fadeAnimation()->direction(), QAbstractAnimation::Backward);
    w.showImmediately(400, 400, QSize(-1, -1), screen(), Tooltip::Auto);
    EXPECT_NE(w.fadeAnimation()->state(), QAbstractAnimation::Running);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible());

    int last = 0;
    QObject::connect(&w, &Ui::TooltipWidget::scrolledToLastItem, [&last] { ++last; });
    auto bar = w.scrollArea()->horizontalScrollBar();
    bar->setRange(0, 800);
    bar->setPageStep(80);
    w.onScroll(700);
    EXPECT_EQ(last, 0);
    w.onScroll(790);
    w.onScroll(800);
    EXPECT_EQ(last, 2);
}

namespace tooltip_test_detail
{
    // The picture a routine paints on a transparent image.
    QImage paintedBy(QSize _size, const std::function<void(QPainter&)>& _paint)
    {
        QImage image(_size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        _paint(p);
        return image;
    }

    // Whether a pixel of the row between _from and _to is painted.
    bool rowPainted(const QImage& _image, int _y, int _from, int _to)
    {
        for (int x = _from; x < _to; ++x)
            if (_image.pixelColor(x, _y).alpha() > 0)
                return true;
        return false;
    }

    QColor opaque(QColor _c)
    {
        _c.setAlpha(255);
        return _c;
    }
} // namespace tooltip_test_detail

TEST_F(TooltipTest, bigTooltipBodyBorderAndArrowByMode)
{
    const QRect rect(0, 0, 120, 60);
    const int arrowOffset = 40;
    for (const bool dark : {false, true})
    {
        const QColor bg = Styling::getParameters().getColor(dark ? Styling::StyleVariable::VIDEO_TOOLTIP_BACKGROUND
                                                                 : Styling::StyleVariable::BASE_GLOBALWHITE);
        struct Case
        {
            int mode;
            int bodyTop;    // r1.top: 8, and 4 more when the arrow is on top
            int bodyBottom; // r1.bottom
            bool arrowAbove;
            bool arrowBelow;
        };
        const Case cases[] = {
            {1, 12, 51, true, false},
            {2, 8, 47, false, true},
            {3, 8, 51, false, false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "dark " << dark << " mode " << c.mode);
            const auto image = paintedBy(rect.size(), [&](QPainter& _p) { Tooltip::drawBigTooltip(&_p, rect, arrowOffset, c.mode, dark); });
            const int midY = (c.bodyTop + c.bodyBottom) / 2;
            EXPECT_EQ(opaque(image.pixelColor(60, midY)), opaque(bg)) << "the body";
            EXPECT_EQ(image.pixelColor(3, midY).alpha(), 0) << "the 8 pixel margin stays clear";
            EXPECT_GT(image.pixelColor(7, midY).alpha(), 0) << "a 1 pixel border around the body";
            EXPECT_NE(image.pixelColor(7, midY), image.pixelColor(60, midY)) << "the border has its own colour";
            EXPECT_EQ(rowPainted(image, c.bodyTop - 3, arrowOffset, arrowOffset + 30), c.arrowAbove);
            EXPECT_EQ(rowPainted(image, c.bodyBottom + 3, arrowOffset, arrowOffset + 30), c.arrowBelow);
            EXPECT_FALSE(rowPainted(image, c.bodyBottom + 3, 0, arrowOffset)) << "the arrow starts at its offset";
        }
    }
}

TEST_F(TooltipTest, bubbleIsABlueCardWithATongueAtItsOffset)
{
    Ui::TooltipBubble bubble(nullptr);
    EXPECT_EQ(bubble.contentsMargins(), QMargins(12, 6, 12, 17)) << "the tongue's height below the bottom margin";
    bubble.resize(200, 80);
    const QColor blue = Styling::getParameters().getColor(Styling::StyleVariable::SECONDARY_RAINBOW_BLUE);
    const auto grabBubble = [&bubble]
    {
        QImage image(bubble.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        bubble.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };

    auto image = grabBubble();
    EXPECT_EQ(opaque(image.pixelColor(100, 30)), opaque(blue));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "rounded corners";
    EXPECT_EQ(image.pixelColor(2, 77).alpha(), 0) << "nothing below the card but the tongue";
    EXPECT_GT(image.pixelColor(100, 76).alpha(), 0) << "the tongue in the middle";

    bubble.setTongueOffset(40);
    image = grabBubble();
    EXPECT_GT(image.pixelColor(60, 76).alpha(), 0) << "the tongue moved left by its offset";
    EXPECT_EQ(image.pixelColor(100, 76).alpha(), 0);
}
