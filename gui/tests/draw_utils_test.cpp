#include <gtest/gtest.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "gui/main_window/MainWindow.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/utils.h"

namespace
{
    struct DrawScaleGuard
    {
        explicit DrawScaleGuard(double _scale) { Utils::setScaleCoefficient(_scale); }
        ~DrawScaleGuard() { Utils::setScaleCoefficient(1.0); }
    };

    // A white canvas to paint on and read back.
    QImage canvas(int _w = 60, int _h = 60)
    {
        QImage image(_w, _h, QImage::Format_ARGB32);
        image.fill(Qt::white);
        return image;
    }

    // Rows (or columns) that hold at least one pixel of the colour.
    std::vector<int> rowsWith(const QImage& _image, const QColor& _color, bool _columns = false)
    {
        std::vector<int> found;
        const int outer = _columns ? _image.width() : _image.height();
        const int inner = _columns ? _image.height() : _image.width();
        for (int i = 0; i < outer; ++i)
        {
            for (int j = 0; j < inner; ++j)
            {
                if ((_columns ? _image.pixelColor(i, j) : _image.pixelColor(j, i)) == _color)
                {
                    found.push_back(i);
                    break;
                }
            }
        }
        return found;
    }
} // namespace

TEST(EmptyLayouts, haveNoMarginsNorSpacingAndBelongToTheParent)
{
    QWidget parent;
    auto h = Utils::emptyHLayout(&parent);
    EXPECT_EQ(parent.layout(), h);
    for (QLayout* layout :
         {static_cast<QLayout*>(h), static_cast<QLayout*>(Utils::emptyVLayout()), static_cast<QLayout*>(Utils::emptyGridLayout())})
    {
        EXPECT_EQ(layout->contentsMargins(), QMargins());
        EXPECT_EQ(layout->spacing(), 0);
        if (layout != h)
            delete layout;
    }
    QWidget widget;
    widget.setContentsMargins(3, 4, 5, 6);
    Utils::emptyContentsMargins(&widget);
    EXPECT_EQ(widget.contentsMargins(), QMargins());
}

TEST(DrawText, thePointAnchorsTheText)
{
    struct Case
    {
        int align;
        // which edge of the bounding rectangle lies on the point
        std::function<double(const QRectF&)> x;
        std::function<double(const QRectF&)> y;
    };
    const Case cases[] = {
        {Qt::AlignRight | Qt::AlignVCenter, [](const QRectF& r) { return r.right(); }, [](const QRectF& r) { return r.center().y(); }},
        {Qt::AlignLeft, [](const QRectF& r) { return r.left(); }, [](const QRectF& r) { return r.bottom(); }},
        {Qt::AlignHCenter | Qt::AlignTop, [](const QRectF& r) { return r.center().x(); }, [](const QRectF& r) { return r.top(); }},
        {Qt::AlignLeft | Qt::AlignBottom, [](const QRectF& r) { return r.left(); }, [](const QRectF& r) { return r.bottom(); }},
    };
    for (const auto& c : cases)
    {
        auto image = canvas(200, 100);
        QPainter p(&image);
        QRectF bounds;
        Utils::drawText(&p, QPointF(100, 50), c.align, QStringLiteral("Palvex"), &bounds);
        EXPECT_FALSE(bounds.isEmpty());
        EXPECT_NEAR(c.x(bounds), 100, 1.0) << c.align;
        EXPECT_NEAR(c.y(bounds), 50, 1.0) << c.align;
    }
}

TEST(DrawBackgroundWithBorders, stripsLieInsideTheRectangle)
{
    // a rectangle away from the origin: its strips are its own edges, not the canvas's
    const QRect rect(10, 20, 30, 20);
    auto image = canvas();
    {
        QPainter p(&image);
        Utils::drawBackgroundWithBorders(&p, rect, Qt::green, Qt::red, Qt::AlignTop | Qt::AlignBottom | Qt::AlignLeft | Qt::AlignRight, 2);
    }
    EXPECT_EQ(image.pixelColor(25, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(25, 21), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(25, 39), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(10, 30), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(39, 30), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(25, 30), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(25, 1), QColor(Qt::white));

    // only the edges asked for
    auto top = canvas();
    {
        QPainter p(&top);
        Utils::drawBackgroundWithBorders(&p, rect, Qt::green, Qt::red, Qt::AlignTop, 1);
    }
    EXPECT_EQ(rowsWith(top, Qt::red), std::vector<int>{20});

    // invalid colours paint nothing
    auto none = canvas();
    {
        QPainter p(&none);
        Utils::drawBackgroundWithBorders(&p, rect, QColor(), QColor(), Qt::AlignTop | Qt::AlignLeft, 2);
    }
    EXPECT_EQ(none, canvas());
    auto noBorder = canvas();
    {
        QPainter p(&noBorder);
        Utils::drawBackgroundWithBorders(&p, rect, Qt::green, QColor(), Qt::AlignTop | Qt::AlignLeft, 2);
    }
    EXPECT_TRUE(rowsWith(noBorder, Qt::red).empty());
    EXPECT_EQ(noBorder.pixelColor(10, 20), QColor(Qt::green));
}

TEST(DrawRoundedBorder, edgesByScale)
{
    // the straight edges are drawn without antialiasing: their rows and columns are exact
    const QRectF rect(10, 10, 40, 30);
    auto draw = [&rect](double _scale)
    {
        DrawScaleGuard scale(_scale);
        auto image = canvas();
        QPainter p(&image);
        Utils::drawRoundedBorder(&p, rect, Qt::black, 1, 4);
        p.end();
        return image;
    };
    const auto atTwo = draw(2.0);
    const auto atOne = draw(1.0);
    auto firstRow = [](const QImage& _image) { return rowsWith(_image, Qt::black).front(); };
    auto firstColumn = [](const QImage& _image) { return rowsWith(_image, Qt::black, true).front(); };
    // at 2 the top line lies on the top of the drawn rectangle (one below the given top) and the
    // left line on the left edge; elsewhere both lie one pixel further out
    EXPECT_EQ(firstRow(atTwo), 11);
    EXPECT_EQ(firstColumn(atTwo), 10);
    EXPECT_EQ(firstRow(atOne), 10);
    EXPECT_EQ(firstColumn(atOne), 9);
    // the bottom line: y + 1 + height - pen - 1 + (1 at scale 2)
    EXPECT_EQ(rowsWith(atTwo, Qt::black).back(), 10 + 1 + 30 - 1 - 1 + 1);
    EXPECT_EQ(rowsWith(atOne, Qt::black).back(), 10 + 1 + 30 - 1 - 1);
}

TEST(ElideText, cutsLongTexts)
{
    const std::tuple<const char*, int, const char*> cases[] = {
        {"abcdef", 4, "abcd..."},
        {"abcd", 4, "abcd"},
        {"abc", 4, "abc"},
        {"", 0, ""},
        {"ab", 0, "..."},
        // U+1F600 is two UTF-16 units: a cut between them keeps neither
        {"ab\U0001F600cd", 3, "ab..."},
        {"ab\U0001F600cd", 4, "ab\U0001F600..."},
    };
    for (const auto& [text, max, expected] : cases)
    {
        QString s = QString::fromUtf8(text);
        Utils::elideText(s, max);
        EXPECT_EQ(s, QString::fromUtf8(expected)) << text;
    }
}

TEST(ScreenGeometry, followsTheMainWindow)
{
    EXPECT_EQ(Utils::createFakeParentWindow(), nullptr);
    // offscreen there is no window manager to ask
    EXPECT_FALSE(Utils::foregroundWindowIsFullScreen());

    {
        Ui::MainWindow window(nullptr, false, false, QString());
        window.initWindow(true);
        ASSERT_NE(window.screen(), nullptr);
        EXPECT_EQ(Utils::mainWindowAvailableGeometry(), window.screen()->availableGeometry());
        EXPECT_EQ(Utils::mainWindowScreenRect(), window.screen()->geometry());
        const auto screen = window.screen()->geometry().size();
        const int side = std::max(screen.width(), screen.height());
        EXPECT_EQ(Utils::maxScreenSideSize(), QSize(side, side));
        // kept for the run
        window.resize(10, 10);
        EXPECT_EQ(Utils::maxScreenSideSize(), QSize(side, side));
    }
    EXPECT_EQ(Utils::mainWindowAvailableGeometry(), QRect());
    EXPECT_EQ(Utils::mainWindowScreenRect(), QRect());
}
