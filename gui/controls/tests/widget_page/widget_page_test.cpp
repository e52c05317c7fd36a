// The page of the GUI's general widgets, in the light and the dark default theme at the scale of
// the display's DPI: clickable widgets, icon and pill buttons in their states, dialog buttons in
// every role, a label, a picture and a splitter, and beside them a page dimmed under a general
// dialog. The pointer is moved onto a button with xdotool and the whole screen is saved once the
// button's tooltip bubble is up. Runs under Xvfb with a compositor (translucent tooltip windows).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QProcess>
#include <QScreen>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

#include "gui/cache/emoji/Emoji.h"
#include "gui/controls/ClickableWidget.h"
#include "gui/controls/CustomButton.h"
#include "gui/controls/DialogButton.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/LabelEx.h"
#include "gui/controls/PhoneCodePicker.h"
#include "gui/controls/SemitransparentWindowAnimated.h"
#include "gui/controls/tooltip/Tooltip.h"
#include "gui/controls/tooltip/TooltipWidget.h"
#include "gui/fonts.h"
#include "gui/gui_settings.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/shadows.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

using Styling::StyleVariable;

namespace widget_page_test_detail
{
    const QString closeIcon = QStringLiteral(":/controls/close_icon");

    class WidgetPage : public styles_testing::ScreenPageTest
    {
    protected:
        void prepareBeforeThemes() override { Ui::getGuiSettings()->setShadowWidth(Utils::scaleValue(10)); }

        void TearDown() override
        {
            Tooltip::hide();
            ScreenPageTest::TearDown();
        }
    };

    QWidget* page(const QString& _name)
    {
        auto w = new QWidget();
        w->setObjectName(_name);
        Utils::applyStyle(
            w, QStringLiteral("QWidget#%1{background-color: %2;} QLabel{color: %3;}")
                   .arg(_name, Styling::getColorHex(StyleVariable::BASE_GLOBALWHITE), Styling::getColorHex(StyleVariable::TEXT_SOLID)));
        w->setWindowFlags(Qt::FramelessWindowHint);
        return w;
    }

    QLabel* caption(const QString& _text, QWidget* _parent)
    {
        auto l = new QLabel(_text, _parent);
        l->setFont(Fonts::appFontScaledWithWeight(13, Fonts::FontWeight::SemiBold));
        return l;
    }

    QHBoxLayout* row(QVBoxLayout* _column)
    {
        auto r = new QHBoxLayout();
        r->setSpacing(Utils::scaleValue(12));
        _column->addLayout(r);
        return r;
    }

    Ui::CustomButton* iconButton(QWidget* _parent)
    {
        auto b = new Ui::CustomButton(_parent, closeIcon, QSize(16, 16), Styling::ThemeColorKey(StyleVariable::BASE_SECONDARY));
        b->setHoverImage(closeIcon, Styling::ThemeColorKey(StyleVariable::BASE_SECONDARY_HOVER));
        b->setActiveImage(closeIcon, Styling::ThemeColorKey(StyleVariable::PRIMARY));
        b->setDisabledImage(closeIcon, Styling::ThemeColorKey(StyleVariable::BASE_TERTIARY));
        b->setPressedImage(closeIcon, Styling::ThemeColorKey(StyleVariable::BASE_SECONDARY_ACTIVE));
        b->setSpinnerImage(closeIcon, Styling::ThemeColorKey(StyleVariable::PRIMARY));
        b->setFillMode(Ui::CustomButton::Rounded);
        b->setBackgroundNormal(Styling::ThemeColorKey(StyleVariable::BASE_BRIGHT_INVERSE));
        b->setBackgroundHovered(Styling::ThemeColorKey(StyleVariable::BASE_BRIGHT_HOVER));
        b->setFixedSize(Utils::scaleSize(QSize(32, 32)));
        return b;
    }

    struct Pages
    {
        std::unique_ptr<QWidget> widgets;
        std::unique_ptr<QWidget> dimmed;
        Ui::CustomButton* tooltipButton = nullptr;
        QWidget* focused = nullptr;
    };

    Pages buildPages()
    {
        Pages pages;
        pages.widgets.reset(page(QStringLiteral("widgetPage")));
        auto w = pages.widgets.get();
        auto column = new QVBoxLayout(w);
        column->setContentsMargins(Utils::scaleMargins(QMargins(16, 12, 16, 12)));
        column->setSpacing(Utils::scaleValue(8));

        column->addWidget(caption(QStringLiteral("Clickable widgets"), w));
        auto clickables = row(column);
        const std::pair<const char*, StyleVariable> fills[] = {
            {"background", StyleVariable::BASE_BRIGHT}, {"hovered", StyleVariable::PRIMARY_BRIGHT}, {"focused", StyleVariable::PRIMARY}};
        for (const auto& [name, role] : fills)
        {
            auto c = new Ui::ClickableWidget(w);
            c->setFixedSize(Utils::scaleSize(QSize(40, 40)));
            if (QLatin1String(name) == QLatin1String("background"))
                c->setBackgroundColor(Styling::getColor(role));
            else if (QLatin1String(name) == QLatin1String("hovered"))
            {
                c->setHoverColor(Styling::getColor(role));
                c->setHovered(true);
            }
            else
            {
                c->setFocusColor(Styling::getColor(role));
                c->setFocusPolicy(Qt::StrongFocus);
                pages.focused = c;
            }
            clickables->addWidget(c);
        }
        auto text = new Ui::ClickableTextWidget(w, Fonts::appFontScaled(15), Styling::ThemeColorKey(StyleVariable::TEXT_PRIMARY));
        text->setFixedHeight(Utils::scaleValue(40));
        text->setText(Data::FString(QStringLiteral("Clickable text")));
        clickables->addWidget(text);
        clickables->addStretch();

        column->addWidget(caption(QStringLiteral("Icon buttons: default, hovered, active, disabled, pressed, spinning"), w));
        auto icons = row(column);
        for (int state = 0; state < 6; ++state)
        {
            auto b = iconButton(w);
            switch (state)
            {
            case 0:
                b->setCustomToolTip(QStringLiteral("Close the chat"), Tooltip::Up);
                pages.tooltipButton = b;
                break;
            case 1:
                b->setForceHover(true);
                break;
            case 2:
                b->setActive(true);
                break;
            case 3:
                b->setEnabled(false);
                break;
            case 4:
            {
                QMouseEvent e(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(b, &e);
                break;
            }
            default:
                b->setSpinning(true);
                break;
            }
            icons->addWidget(b);
        }
        icons->addStretch();

        column->addWidget(caption(QStringLiteral("Pill buttons"), w));
        auto pills = row(column);
        auto withIcon = new Ui::RoundButton(w);
        withIcon->setColors(StyleVariable::PRIMARY, StyleVariable::PRIMARY_HOVER, StyleVariable::PRIMARY_ACTIVE);
        withIcon->setTextColor(StyleVariable::BASE_GLOBALWHITE);
        withIcon->setIcon(closeIcon, 16);
        withIcon->setText(QStringLiteral("Close"), 15);
        withIcon->setFixedSize(withIcon->textDesiredWidth() + Utils::scaleValue(40), Utils::scaleValue(52));
        pills->addWidget(withIcon);
        auto textOnly = new Ui::RoundButton(w);
        textOnly->setColors(StyleVariable::BASE_GLOBALWHITE, StyleVariable::BASE_BRIGHT, StyleVariable::BASE_BRIGHT_HOVER);
        textOnly->setTextColor(StyleVariable::TEXT_PRIMARY);
        textOnly->setText(QStringLiteral("Reload"), 15);
        textOnly->setFixedSize(textOnly->textDesiredWidth() + Utils::scaleValue(16), Utils::scaleValue(52));
        pills->addWidget(textOnly);
        auto texted = new Ui::CustomButton(w);
        texted->setText(QStringLiteral("Text button"));
        texted->setFont(Fonts::appFontScaled(14));
        texted->setNormalTextColor(Styling::ThemeColorKey(StyleVariable::TEXT_PRIMARY));
        texted->setFillMode(Ui::CustomButton::Rounded);
        texted->setBackgroundNormal(Styling::ThemeColorKey(StyleVariable::PRIMARY_BRIGHT));
        texted->setFixedSize(Utils::scaleSize(QSize(110, 32)));
        pills->addWidget(texted);
        pills->addStretch();

        column->addWidget(caption(QStringLiteral("Dialog buttons"), w));
        const std::pair<int, const char*> roles[] = {{Ui::CANCEL, "Cancel"},           {Ui::CONFIRM, "Confirm"},
                                                     {Ui::CONFIRM_DELETE, "Delete"},   {Ui::DISABLED, "Disabled"},
                                                     {Ui::PRIMARY_OUTLINE, "Outline"}, {Ui::CUSTOM, "Custom"}};
        QHBoxLayout* buttons = nullptr;
        for (int i = 0; i < 6; ++i)
        {
            if (i % 3 == 0)
                buttons = row(column);
            auto b = new Ui::DialogButton(w, QString::fromLatin1(roles[i].second), roles[i].first);
            if (roles[i].first == Ui::CUSTOM)
            {
                b->setBackgroundColors(StyleVariable::SECONDARY_RAINBOW_BLUE, StyleVariable::SECONDARY_RAINBOW_BLUE,
                                       StyleVariable::SECONDARY_RAINBOW_BLUE);
                b->setBorderColors(StyleVariable::SECONDARY_RAINBOW_BLUE, StyleVariable::SECONDARY_RAINBOW_BLUE,
                                   StyleVariable::SECONDARY_RAINBOW_BLUE);
                b->setTextColors(StyleVariable::BASE_GLOBALWHITE, StyleVariable::BASE_GLOBALWHITE, StyleVariable::BASE_GLOBALWHITE);
            }
            b->setFixedWidth(Utils::scaleValue(120));
            buttons->addWidget(b);
            if (i % 3 == 2)
                buttons->addStretch();
        }

        column->addWidget(caption(QStringLiteral("Label, picture and splitter"), w));
        auto small = row(column);
        auto label = new Ui::LabelEx(w);
        label->setFont(Fonts::appFontScaled(15));
        label->setText(QStringLiteral("A themed label that elides its long text"));
        label->setElideMode(Qt::ElideRight);
        label->setColors(StyleVariable::TEXT_PRIMARY, StyleVariable::TEXT_PRIMARY_HOVER, StyleVariable::TEXT_PRIMARY_ACTIVE);
        label->setFixedWidth(Utils::scaleValue(150));
        small->addWidget(label);
        auto picture = new Ui::PictureWidget(w, QStringLiteral(":/placeholders/good_100"));
        picture->setFixedSize(Utils::scaleSize(QSize(48, 48)));
        small->addWidget(picture);
        auto splitter = new Ui::Splitter(Qt::Horizontal, w);
        splitter->setHandleWidth(Utils::scaleValue(4));
        for (const auto& text : {QStringLiteral("Left pane"), QStringLiteral("Right pane")})
        {
            auto pane = new QLabel(text, splitter);
            pane->setFont(Fonts::appFontScaled(13));
            pane->setAlignment(Qt::AlignCenter);
            splitter->addWidget(pane);
        }
        splitter->setFixedSize(Utils::scaleSize(QSize(200, 48)));
        small->addWidget(splitter);
        small->addStretch();
        column->addStretch();

        pages.dimmed.reset(page(QStringLiteral("dimmedPage")));
        auto d = pages.dimmed.get();
        auto dimmedColumn = new QVBoxLayout(d);
        dimmedColumn->setContentsMargins(Utils::scaleMargins(QMargins(16, 12, 16, 12)));
        auto behind = new QLabel(QStringLiteral("The page behind the dialog.\nIt is dimmed while the dialog is open."), d);
        behind->setFont(Fonts::appFontScaled(15));
        dimmedColumn->addWidget(behind);
        dimmedColumn->addStretch();
        return pages;
    }

    Ui::GeneralDialog* openDialog(QWidget* _over)
    {
        auto dialog = new Ui::GeneralDialog(nullptr, _over);
        dialog->addLabel(QStringLiteral("Delete the chat?"));
        dialog->addText(QStringLiteral("The history of this chat will be deleted on this device."), Utils::scaleValue(12));
        dialog->addError(QStringLiteral("The chat could not be deleted last time."));
        dialog->addButtonsPair(QStringLiteral("Cancel"), QStringLiteral("Delete"));
        Utils::setWidgetShadow(dialog->card()->parentWidget(), true, 0);
        dialog->overlay()->showAnimated();
        dialog->overlay()->animation()->stop();
        dialog->overlay()->setStep(100);
        dialog->show();
        return dialog;
    }

    bool exposed(QWidget* _w)
    {
        return _w->isVisible() && _w->windowHandle() && _w->windowHandle()->isExposed();
    }

    // The whole screen once the button's tooltip is up; the bubble is a window of its own.
    QImage shootScreen(const QString& _theme)
    {
        auto pages = buildPages();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize dimmedSize = Utils::scaleSize(QSize(380, 520));
        pages.dimmed->setFixedSize(dimmedSize);
        pages.dimmed->move(screen.right() + 1 - dimmedSize.width(), 0);
        pages.widgets->setFixedSize(screen.width() - dimmedSize.width() - Utils::scaleValue(8), dimmedSize.height());
        pages.widgets->move(0, 0);
        pages.widgets->show();
        pages.dimmed->show();
        EXPECT_TRUE(testing_support::wait_until([&] { return exposed(pages.widgets.get()) && exposed(pages.dimmed.get()); }));
        // no window manager: the page is made the active window by hand, so the mark can show
        QApplication::setActiveWindow(pages.widgets.get());
        pages.focused->setFocus();
        std::unique_ptr<Ui::GeneralDialog> dialog(openDialog(pages.dimmed.get()));
        QCoreApplication::processEvents();

        const QPoint target = pages.tooltipButton->mapToGlobal(pages.tooltipButton->rect().center());
        const int moved = QProcess::execute(QStringLiteral("xdotool"),
                                            {QStringLiteral("mousemove"), QString::number(target.x()), QString::number(target.y())});
        EXPECT_EQ(moved, 0) << "xdotool";
        const bool up = testing_support::wait_until(
            [&]
            {
                auto current = Tooltip::current();
                return Tooltip::isVisible() && current && current->window() && current->window()->isVisible() &&
                       current->window()->opacity() >= 1.0 && current->window()->windowHandle() &&
                       current->window()->windowHandle()->isExposed();
            });
        EXPECT_TRUE(up) << "the tooltip bubble came up";
        EXPECT_EQ(Tooltip::text().string(), QStringLiteral("Close the chat"));
        // one more turn for the compositor to show the last frame
        const auto settle = QDateTime::currentMSecsSinceEpoch() + 300;
        testing_support::wait_until([settle] { return QDateTime::currentMSecsSinceEpoch() > settle; });

        const auto image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("widget_page"), _theme));

        // the bubble lies above the button and is not black: the compositor blends it
        if (up)
        {
            const QRect bubble = Tooltip::current()->window()->geometry();
            EXPECT_LE(bubble.bottom(), target.y());
            const QColor middle = image.pixelColor(bubble.center().x(), bubble.top() + Utils::scaleValue(10));
            EXPECT_GT(middle.lightness() + middle.alpha(), 0);
        }
        Tooltip::hide();
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("0"), QString::number(screen.bottom())});
        return image;
    }

    // The emoji sheet: the first emoji of each category at text size, one of each at 104 pixels,
    // then sequences that must come out whole.
    class EmojiSheet : public QWidget
    {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), Styling::getColor(StyleVariable::BASE_GLOBALWHITE));
            p.setPen(Styling::getColor(StyleVariable::TEXT_SOLID));
            p.setFont(Fonts::appFontScaled(13));
            const int text = Emoji::getTextEmojiSize();
            const int gap = Utils::scaleValue(4);
            const int labelWidth = Utils::scaleValue(90);
            int y = gap;
            const auto drawRow = [&](const QString& _label, const std::vector<Emoji::EmojiCode>& _codes, int _size)
            {
                p.drawText(QRect(gap, y, labelWidth, _size), Qt::AlignVCenter, _label);
                int x = labelWidth + gap;
                for (const auto& code : _codes)
                {
                    p.drawImage(x, y, Emoji::GetEmojiImage(code, _size));
                    x += _size + gap;
                }
                y += _size + gap;
            };
            std::vector<Emoji::EmojiCode> big;
            for (const auto& category : Emoji::getEmojiCategories())
            {
                const auto& list = Emoji::getEmojiCategory(category);
                std::vector<Emoji::EmojiCode> first;
                for (size_t i = 0; i < list.size() && first.size() < 24; ++i)
                    first.push_back(list[i].fullCode);
                drawRow(QString(category), first, text);
                big.push_back(list.front().fullCode);
            }
            drawRow(QStringLiteral("104 px"), big, 104);
            using C = Emoji::EmojiCode;
            drawRow(QStringLiteral("families"),
                    {C(0x1f468, 0x200d, 0x1f469, 0x200d, 0x1f467, 0x200d, 0x1f466), C(0x1f469, 0x200d, 0x1f469, 0x200d, 0x1f466),
                     C(0x1f468, 0x1f3fb, 0x200d, 0x2764, 0xfe0f, 0x200d, 0x1f48b, 0x200d, 0x1f468, 0x1f3fc)},
                    text * 2);
            drawRow(QStringLiteral("skin tones"),
                    {C(0x1f44d), C(0x1f44d, 0x1f3fb), C(0x1f44d, 0x1f3fc), C(0x1f44d, 0x1f3fd), C(0x1f44d, 0x1f3fe), C(0x1f44d, 0x1f3ff)},
                    text * 2);
            drawRow(
                QStringLiteral("flags"),
                {C(0x1f1ec, 0x1f1e7), C(0x1f1e9, 0x1f1ea), C(0x1f1fa, 0x1f1f8), C(0x1f1ef, 0x1f1f5), C(0x1f3f3, 0xfe0f, 0x200d, 0x1f308)},
                text * 2);
            drawRow(QStringLiteral("keycaps"), {C(0x31, 0xfe0f, 0x20e3), C(0x23, 0xfe0f, 0x20e3), C(0x2a, 0xfe0f, 0x20e3), C(0x1f51f)},
                    text * 2);
            drawRow(QStringLiteral("subdivisions"),
                    {C(0x1f3f4, 0xe0067, 0xe0062, 0xe0065, 0xe006e, 0xe0067, 0xe007f),
                     C(0x1f3f4, 0xe0067, 0xe0062, 0xe0073, 0xe0063, 0xe0074, 0xe007f),
                     C(0x1f3f4, 0xe0067, 0xe0062, 0xe0077, 0xe006c, 0xe0073, 0xe007f)},
                    text * 2);
        }
    };

    QImage shootEmojiSheet(const QString& _theme)
    {
        testing_support::initEmojiCatalogue();
        auto holder = std::unique_ptr<QWidget>(page(QStringLiteral("emojiPage")));
        auto column = new QVBoxLayout(holder.get());
        column->setContentsMargins(Utils::scaleMargins(QMargins(8, 8, 8, 8)));
        auto sheet = new EmojiSheet(holder.get());
        sheet->setMinimumSize(Utils::scaleValue(1000) + 104, Utils::scaleValue(300) + 104 + 5 * Emoji::getTextEmojiSize() * 2);
        column->addWidget(sheet);
        column->addWidget(caption(QStringLiteral("Phone fields: Germany, United Kingdom, Japan, an unknown code"), holder.get()));
        auto pickers = new QHBoxLayout();
        for (const auto& code : {QStringLiteral("+49"), QStringLiteral("+44"), QStringLiteral("+81"), QStringLiteral("+999")})
        {
            auto picker = new Ui::PhoneCodePicker(holder.get());
            picker->setCode(code);
            picker->setFixedSize(Utils::scaleSize(QSize(48, 40)));
            pickers->addWidget(picker);
        }
        pickers->addStretch();
        column->addLayout(pickers);
        holder->adjustSize();
        holder->show();
        EXPECT_TRUE(testing_support::wait_until([&] { return exposed(holder.get()); }));
        const auto image = holder->grab().toImage();
        EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("emoji_sheet"), _theme));
        return image;
    }
} // namespace widget_page_test_detail
using namespace widget_page_test_detail;

TEST_F(WidgetPage, emojiSheetAndPhoneFlags)
{
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    const auto light = shootEmojiSheet(QStringLiteral("default"));
    themes().switchColorScheme();
    const auto dark = shootEmojiSheet(QStringLiteral("dark_default"));
    EXPECT_EQ(Emoji::getEmojiCategories().size(), 9);
    EXPECT_EQ(light.size(), dark.size());
}

TEST_F(WidgetPage, lightAndDarkWithDialogAndTooltip)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    const auto light = shootScreen(QStringLiteral("default"));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    const auto dark = shootScreen(QStringLiteral("dark_default"));
    EXPECT_EQ(light.size(), dark.size());
}
