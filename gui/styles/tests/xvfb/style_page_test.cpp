// A page of what the theme gives widgets: every colour role with its name, the application fonts
// and the controls with the ready-made sheets, in the light and the dark default theme at the
// scale of the display's DPI. The screenshots are kept for a developer to look at.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/fonts.h"
#include "gui/styles/StyleSheetContainer.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/svg_utils.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

using Styling::StyleVariable;

namespace
{
    class StylePage : public styles_testing::ScreenPageTest
    {
    };

    QLabel* label(const QString& _text, const QFont& _font, QWidget* _parent)
    {
        auto l = new QLabel(_text, _parent);
        l->setFont(_font);
        return l;
    }

    QWidget* swatches(QWidget* _parent)
    {
        auto box = new QWidget(_parent);
        auto grid = new QGridLayout(box);
        grid->setContentsMargins(Utils::scaleMargins(QMargins(16, 16, 16, 16)));
        grid->setHorizontalSpacing(Utils::scaleValue(12));
        grid->setVerticalSpacing(Utils::scaleValue(2));
        constexpr int rows = 27;
        for (int i = 0; i < Styling::styleVariableCount; ++i)
        {
            const auto role = StyleVariable(i);
            auto swatch = new QWidget(box);
            swatch->setFixedSize(Utils::scaleSize(QSize(28, 14)));
            Utils::applyStyle(swatch, QStringLiteral("background-color: %1; border: 1dip solid %2;")
                                          .arg(Styling::getColorHex(role), Styling::getColorHex(StyleVariable::BASE_TERTIARY)));
            auto name = label(Styling::styleVariableName(role), Fonts::appFontScaled(11), box);
            grid->addWidget(swatch, i % rows, (i / rows) * 2);
            grid->addWidget(name, i % rows, (i / rows) * 2 + 1);
        }
        return box;
    }

    QWidget* fontTable(QWidget* _parent)
    {
        using Fonts::FontFamily;
        using Fonts::FontWeight;
        auto box = new QWidget(_parent);
        auto grid = new QGridLayout(box);
        grid->setContentsMargins(Utils::scaleMargins(QMargins(16, 8, 16, 8)));
        const std::pair<FontFamily, const char*> families[] = {
            {FontFamily::SOURCE_SANS_PRO, "SOURCE_SANS_PRO"}, {FontFamily::SEGOE_UI, "SEGOE_UI"},
            {FontFamily::ROUNDED_MPLUS, "ROUNDED_MPLUS"},     {FontFamily::ROBOTO_MONO, "ROBOTO_MONO"},
            {FontFamily::SF_PRO_TEXT, "SF_PRO_TEXT"},         {FontFamily::SF_MONO, "SF_MONO"},
        };
        const std::pair<FontWeight, const char*> weights[] = {
            {FontWeight::Light, "Light"},       {FontWeight::Normal, "Normal"}, {FontWeight::Medium, "Medium"},
            {FontWeight::SemiBold, "SemiBold"}, {FontWeight::Bold, "Bold"},
        };
        for (int w = 0; w < int(std::size(weights)); ++w)
            grid->addWidget(label(QString::fromLatin1(weights[w].second), Fonts::appFontScaledWithWeight(12, FontWeight::SemiBold), box), 0,
                            w + 1);
        for (int f = 0; f < int(std::size(families)); ++f)
        {
            grid->addWidget(label(QString::fromLatin1(families[f].second), Fonts::appFontScaledWithWeight(12, FontWeight::SemiBold), box),
                            f + 1, 0);
            for (int w = 0; w < int(std::size(weights)); ++w)
                grid->addWidget(
                    label(QStringLiteral("Quick fox 0Oo1l"), Fonts::appFontScaledWithFamily(15, families[f].first, weights[w].first), box),
                    f + 1, w + 1);
        }
        return box;
    }

    QWidget* controls(QWidget* _parent)
    {
        const auto p = Styling::getParameters();
        auto box = new QWidget(_parent);
        auto row = new QHBoxLayout(box);
        row->setContentsMargins(Utils::scaleMargins(QMargins(16, 8, 16, 16)));
        row->setSpacing(Utils::scaleValue(24));

        auto edit = new QLineEdit(box);
        edit->setFont(Fonts::appFontScaled(15));
        edit->setPlaceholderText(QStringLiteral("Line edit"));
        edit->setText(QStringLiteral("Text in a line edit"));
        edit->setFixedWidth(Utils::scaleValue(220));
        Utils::applyStyle(edit, p.getLineEditQss(false, 48, StyleVariable::BASE_BRIGHT, 1.0));
        row->addWidget(edit);

        auto combo = new QComboBox(box);
        combo->setFont(Fonts::appFontScaled(15));
        combo->addItems({QStringLiteral("Combo box"), QStringLiteral("Second"), QStringLiteral("Third")});
        combo->setFixedWidth(Utils::scaleValue(200));
        Styling::setStyleSheet(combo, p.getComboBoxQss());
        row->addWidget(combo);

        auto area = new QScrollArea(box);
        area->setFixedSize(Utils::scaleSize(QSize(200, 100)));
        area->setFrameShape(QFrame::NoFrame);
        auto content = label(QStringLiteral("A scroll bar\nwith the ready-made\nsheet\n\n\n\n\n\n\n\nend"), Fonts::appFontScaled(15), area);
        area->setWidget(content);
        // the page's background shows through
        content->setAutoFillBackground(false);
        area->viewport()->setAutoFillBackground(false);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Styling::setStyleSheet(area->verticalScrollBar(), p.getScrollBarQss(8, 4, false));
        row->addWidget(area);
        row->addStretch();
        return box;
    }

    // The GUI's icons tinted with theme roles, the layered one with a role per layer; they are
    // rendered again when the theme changes.
    struct TintedIcons
    {
        std::vector<Utils::StyledPixmap> styled;
        std::vector<Utils::LayeredPixmap> layered;
    };

    TintedIcons makeTintedIcons()
    {
        {
            TintedIcons made;
            const std::pair<const char*, StyleVariable> tinted[] = {
                {":/controls/arrow_a_100", StyleVariable::PRIMARY},
                {":/controls/arrow_a_100", StyleVariable::BASE_SECONDARY},
                {":/context_menu/cascade_arrow_100", StyleVariable::TEXT_SOLID},
                {":/context_menu/cascade_arrow_100", StyleVariable::SECONDARY_ATTENTION},
                {":/placeholders/good_100", StyleVariable::PRIMARY},
                {":/placeholders/good_100", StyleVariable::SECONDARY_RAINBOW_MINT},
            };
            for (const auto& [path, role] : tinted)
                made.styled.push_back(Utils::StyledPixmap::scaled(QString::fromLatin1(path), QSize(24, 24), Styling::ThemeColorKey(role)));
            made.layered.emplace_back(
                QStringLiteral(":/placeholders/good_100"),
                Utils::StyledSvgLayers{{QStringLiteral("bg"), Styling::ThemeColorKey(StyleVariable::PRIMARY)},
                                       {QStringLiteral("check"), Styling::ThemeColorKey(StyleVariable::BASE_GLOBALWHITE)}},
                Utils::scaleSize(QSize(24, 24)));
            return made;
        }
    }

    QWidget* iconRow(TintedIcons& _icons, QWidget* _parent)
    {
        auto box = new QWidget(_parent);
        auto row = new QHBoxLayout(box);
        row->setContentsMargins(Utils::scaleMargins(QMargins(16, 8, 16, 8)));
        row->setSpacing(Utils::scaleValue(16));
        auto addIcon = [box, row](const QPixmap& _pixmap)
        {
            auto icon = new QLabel(box);
            icon->setPixmap(_pixmap);
            row->addWidget(icon);
        };
        for (auto& icon : _icons.styled)
            addIcon(icon.actualPixmap());
        for (auto& icon : _icons.layered)
            addIcon(icon.actualPixmap());
        row->addStretch();
        return box;
    }

    // The page for the current theme, drawn and saved; returns the picture.
    QImage shootPage(const QString& _name, TintedIcons& _icons)
    {
        QWidget page;
        page.setObjectName(QStringLiteral("stylePage"));
        Utils::applyStyle(&page,
                          QStringLiteral("QWidget#stylePage{background-color: %1;} QLabel, QLineEdit{color: %2;}")
                              .arg(Styling::getColorHex(StyleVariable::BASE_GLOBALWHITE), Styling::getColorHex(StyleVariable::TEXT_SOLID)));
        auto column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(swatches(&page));
        column->addWidget(fontTable(&page));
        column->addWidget(controls(&page));
        column->addWidget(iconRow(_icons, &page));
        page.adjustSize();
        page.move(0, 0);
        page.show();
        EXPECT_TRUE(
            testing_support::wait_until([&page] { return page.isVisible() && page.windowHandle() && page.windowHandle()->isExposed(); }));
        QCoreApplication::processEvents();
        const auto image = page.grab().toImage();
        EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("style_page"), _name));
        return image;
    }
} // namespace

TEST_F(StylePage, lightAndDarkAtTheDisplaysScale)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    if (qRound(dpi) == 144)
        EXPECT_EQ(Utils::getBasicScaleCoefficient(), 1.5);
    else if (qRound(dpi) == 96)
        EXPECT_EQ(Utils::getBasicScaleCoefficient(), 1.0);

    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    auto icons = makeTintedIcons();
    // a pixel inside the disc of the tinted placeholder, the fifth styled icon, and of the layered one
    auto discColors = [&icons]()
    {
        const auto styled = icons.styled[4].actualPixmap().toImage();
        const auto layered = icons.layered[0].actualPixmap().toImage();
        return std::make_pair(styled.pixelColor(styled.width() / 2, styled.height() / 5).rgb(),
                              layered.pixelColor(layered.width() / 2, layered.height() / 5).rgb());
    };
    EXPECT_EQ(icons.styled[0].actualPixmap().size(), Utils::scaleSize(QSize(24, 24)));
    const auto lightBackground = Styling::getColor(StyleVariable::BASE_GLOBALWHITE);
    const auto lightPrimary = Styling::getColor(StyleVariable::PRIMARY).rgb();
    const auto light = shootPage(QStringLiteral("default"), icons);
    EXPECT_EQ(discColors(), std::make_pair(lightPrimary, lightPrimary));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    const auto darkBackground = Styling::getColor(StyleVariable::BASE_GLOBALWHITE);
    const auto darkPrimary = Styling::getColor(StyleVariable::PRIMARY).rgb();
    const auto dark = shootPage(QStringLiteral("dark_default"), icons);
    // the icons followed the theme
    EXPECT_NE(darkPrimary, lightPrimary);
    EXPECT_EQ(discColors(), std::make_pair(darkPrimary, darkPrimary));

    // the page's background is the theme's
    EXPECT_EQ(light.pixelColor(1, 1).rgb(), lightBackground.rgb());
    EXPECT_EQ(dark.pixelColor(1, 1).rgb(), darkBackground.rgb());
    EXPECT_NE(lightBackground.rgb(), darkBackground.rgb());
    EXPECT_EQ(light.size(), dark.size()) << "the scale, not the theme, sets the sizes";
}
