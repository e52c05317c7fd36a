#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include "gui/controls/GeneralDialog.h"
#include "gui/controls/TextWidget.h"
#include "gui/controls/tests/controls_fixture.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/UrlUtils.h"
#include "tests/gui_support/gui_test_support.h"
#include "tests/gui_support/url_recorder.h"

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

TEST_F(TextWidgetTest, releaseOverALinkOpensIt)
{
    struct Opened
    {
        QString url;
        Utils::OpenUrlConfirm confirm;
    };
    std::vector<Opened> opened;
    Utils::setOpenUrlObserver([&opened](const QString& _url, Utils::OpenUrlConfirm _confirm) { opened.push_back({_url, _confirm}); });
    testing_support::UrlRecorder browser;

    struct Row
    {
        const char* name;
        Qt::MouseButton button;
        bool overLink;
        int clicks;
        bool opens;
    };
    const Row rows[] = {
        {"left button over the link", Qt::LeftButton, true, 1, true},
        {"right button over the link", Qt::RightButton, true, 0, true},
        {"left button beside it", Qt::LeftButton, false, 1, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Ui::TextWidget widget(nullptr, QStringLiteral("see example.com"));
        widget.init(params());
        const auto rects = widget.unit().getLinkRects();
        ASSERT_EQ(rects.size(), 1u);
        const QPoint at = row.overLink ? rects.front().center() : QPoint(2, rects.front().center().y());
        QSignalSpy clicked(&widget, &Ui::TextWidget::clicked);
        QSignalSpy activated(&widget, &Ui::TextWidget::linkActivated);
        opened.clear();
        release(&widget, row.button, at);
        EXPECT_EQ(clicked.count(), row.clicks);
        ASSERT_EQ(activated.count(), row.opens ? 1 : 0);
        ASSERT_EQ(opened.size(), row.opens ? 1u : 0u);
        if (row.opens)
        {
            EXPECT_EQ(activated.front().front().toString(), QStringLiteral("example.com"));
            EXPECT_EQ(opened.front().url, QStringLiteral("http://example.com"));
            EXPECT_EQ(opened.front().confirm, Utils::OpenUrlConfirm::No) << "a plain address opens without a question";
        }
    }

    // a phrase that hides its address asks before it opens
    Ui::TextWidget named(nullptr, QString());
    named.init(params());
    named.setText(Data::FString(QStringLiteral("see the site"),
                                {core::data::range_format(core::data::format_type::link, {4, 8}, std::string("https://example.org/"))}));
    const auto rects = named.unit().getLinkRects();
    ASSERT_FALSE(rects.empty());
    opened.clear();
    testing_support::while_dialog_runs([](Ui::GeneralDialog* _dialog) { _dialog->reject(); });
    release(&named, Qt::LeftButton, rects.front().center());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().url, QStringLiteral("https://example.org/"));
    EXPECT_EQ(opened.front().confirm, Utils::OpenUrlConfirm::Yes);
    EXPECT_FALSE(browser.urls.contains(QUrl(QStringLiteral("https://example.org/")))) << "refused in the question";
    Utils::setOpenUrlObserver({});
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

TEST_F(TextWidgetTest, byThemeLinksFollowTheThemesUnderline)
{
    auto unit = createTextUnit(QStringLiteral("see example.com"), {}, LinkDetection::LINKS_ON);
    auto linkParams = params();
    linkParams.linksStyle_ = LinkUnderlineMode::ByTheme;
    unit->init(linkParams);
    unit->getHeight(300);
    const auto linkUnderlined = [&unit]
    {
        for (const auto& w : unit->getBlocks().front()->getWords())
        {
            if (w.type == TextWord::WordKind::Link)
                return w.font.underline();
        }
        ADD_FAILURE() << "no link word";
        return false;
    };
    QImage image(300, 40, QImage::Format_ARGB32_Premultiplied);
    // "default" does not underline links, "dark_default" does; the next draw follows each switch
    for (const auto& [theme, underlined] : {std::pair{"default", false}, std::pair{"dark_default", true}, std::pair{"default", false}})
    {
        themes().setTheme(QString::fromLatin1(theme));
        QPainter p(&image);
        unit->draw(p);
        EXPECT_EQ(linkUnderlined(), underlined) << theme;
    }
}
