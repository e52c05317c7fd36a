#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include "gui/controls/TextWidget.h"
#include "gui/controls/tests/controls_fixture.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"

using namespace controls_testing;

namespace text_widget_test_detail
{
    using TextWidgetTest = ControlsTest;

    Ui::TextRendering::TextUnitParams params()
    {
        return Ui::TextRendering::TextUnitParams(Fonts::appFontScaled(15), Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID));
    }
} // namespace text_widget_test_detail

using namespace text_widget_test_detail;
using namespace Ui::TextRendering;

TEST_F(TextWidgetTest, verticalPositionPlacesTheUnit)
{
    Ui::TextWidget widget(nullptr, QString());
    widget.init(params());
    widget.setVerticalPosition(ANCHOR_MIDDLE);
    widget.setText(Data::FString(QStringLiteral("one\ntwo")));
    const int height = widget.unit().cachedSize().height();
    ASSERT_GT(height, 0);
    EXPECT_EQ(widget.verticalOffset(), height / 2);
    EXPECT_EQ(widget.size(), widget.unit().cachedSize()) << "the widget has the size of its text";

    widget.setVerticalPosition(ANCHOR_BASELINE);
    EXPECT_EQ(widget.verticalPosition(), ANCHOR_MIDDLE) << "the baseline is ignored";
    EXPECT_EQ(widget.verticalOffset(), height / 2);

    widget.setVerticalPosition(ANCHOR_BOTTOM);
    EXPECT_EQ(widget.verticalOffset(), height);
}

TEST_F(TextWidgetTest, onlyALeftReleaseInsideClicks)
{
    Ui::TextWidget widget(nullptr, QStringLiteral("some text"));
    widget.init(params());
    QSignalSpy clicked(&widget, &Ui::TextWidget::clicked);
    release(&widget, Qt::RightButton, QPoint(2, 2));
    EXPECT_EQ(clicked.count(), 0);
    release(&widget, Qt::LeftButton, QPoint(2, 2));
    EXPECT_EQ(clicked.count(), 1);
    release(&widget, Qt::LeftButton, QPoint(widget.width() + 5, 2));
    EXPECT_EQ(clicked.count(), 1) << "released outside";
    EXPECT_TRUE(widget.isLinkOptionSet());
}

TEST_F(TextWidgetTest, maxWidthIgnoresNonPositiveWidths)
{
    Ui::TextWidget widget(nullptr, QStringLiteral("a rather long text that wraps somewhere"));
    widget.init(params());
    const QSize oneLine = widget.size();
    widget.setMaxWidthAndResize(0);
    EXPECT_EQ(widget.size(), oneLine);
    widget.setMaxWidthAndResize(oneLine.width() / 3);
    EXPECT_LE(widget.width(), oneLine.width() / 3);
    EXPECT_GT(widget.height(), oneLine.height());
}

TEST_F(TextWidgetTest, labelFitsItsTextUpToTheLimit)
{
    struct Case
    {
        const char* name;
        QString text;
        int limit;
        bool fit;
    };
    const Case cases[] = {
        {"a wide text is cut to the limit", QStringLiteral("a text much wider than forty pixels"), 40, true},
        {"a short text keeps its width", QStringLiteral("ab"), 400, true},
    };
    for (const auto& c : cases)
    {
        auto unit = createTextUnit(c.text);
        unit->init(params());
        unit->evaluateDesiredSize();
        const int desired = unit->desiredWidth();
        Ui::TextUnitLabel label(nullptr, std::move(unit), ANCHOR_TOP, c.limit, c.fit);
        EXPECT_EQ(label.width(), std::min(c.limit, desired)) << c.name;
        EXPECT_EQ(label.text(), c.text) << c.name;
    }
}

TEST_F(TextWidgetTest, labelClicksOnlyWhenPressedAndReleasedInside)
{
    auto unit = createTextUnit(QStringLiteral("label"));
    unit->init(params());
    Ui::TextUnitLabel label(nullptr, std::move(unit), ANCHOR_TOP, 200, true);
    label.resize(label.width(), 20);
    QSignalSpy clicked(&label, &Ui::TextUnitLabel::clicked);
    press(&label, Qt::LeftButton, QPoint(2, 2));
    release(&label, Qt::LeftButton, QPoint(2, 200));
    EXPECT_EQ(clicked.count(), 0);
    press(&label, Qt::RightButton, QPoint(2, 2));
    release(&label, Qt::RightButton, QPoint(3, 3));
    EXPECT_EQ(clicked.count(), 1) << "any button";
}

TEST_F(TextWidgetTest, emptyLabelIsOneLineHigh)
{
    auto unit = createTextUnit(QString());
    unit->init(params());
    Ui::TextUnitLabel label(nullptr, std::move(unit), ANCHOR_TOP, 200, false);
    EXPECT_EQ(label.sizeHint().height(), QFontMetrics(Fonts::appFontScaled(15)).height() + Utils::scaleValue(1));
}

TEST_F(TextWidgetTest, drawingFollowsTheThemeChange)
{
    auto unit = createTextUnit(QStringLiteral("word"));
    unit->init(params());
    unit->getHeight(200);
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    const auto wordColour = [&unit] { return unit->getBlocks().front()->getWords().front().color; };
    {
        QPainter p(&image);
        unit->draw(p);
    }
    const QColor light = wordColour();
    EXPECT_EQ(light, Styling::getColor(Styling::StyleVariable::TEXT_SOLID));

    themes().setTheme(QStringLiteral("dark_default"));
    ASSERT_NE(Styling::getColor(Styling::StyleVariable::TEXT_SOLID), light);
    {
        QPainter p(&image);
        unit->draw(p);
    }
    EXPECT_EQ(wordColour(), Styling::getColor(Styling::StyleVariable::TEXT_SOLID));
}
