// The composer's buttons on the widget page: the submit button in its four states, normal,
// hovered and pressed, in both style modes (the second over a wallpaper-like backdrop), and the
// circle hover held round a submit button and an icon button, in the light and the dark default
// theme at the scale of the display's DPI. The circle is a window of its own, so the whole screen
// is shot under a compositor. The screenshots are for the developer to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVariantAnimation>
#include <QWidget>
#include <QWindow>

#include "gui/fonts.h"
#include "gui/main_window/input_widget/CircleHover.h"
#include "gui/main_window/input_widget/SubmitButton.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace composer_buttons_page_detail
{
    using Styling::StyleVariable;
    using State = Ui::SubmitButton::State;

    constexpr State states[] = {State::Ptt, State::Send, State::Edit, State::Scheduled};
    const char* const stateNames[] = {"voice", "send", "edit", "scheduled"};
    const char* const looks[] = {"normal", "hovered", "pressed"};

    int gap()
    {
        return Utils::scaleValue(12);
    }
    int cell()
    {
        return Utils::scaleValue(72);
    }
    int labelWidth()
    {
        return Utils::scaleValue(150);
    }
    int rowHeight()
    {
        return Utils::scaleValue(52);
    }
    int captionHeight()
    {
        return Utils::scaleValue(18);
    }

    // Rows of submit buttons with their captions; the wallpaper rows get a coloured backdrop.
    class ButtonsPage : public QWidget
    {
    public:
        ButtonsPage()
        {
            setFixedSize(labelWidth() + 2 * gap() + 4 * cell() + Utils::scaleValue(120),
                         captionHeight() + gap() * 2 + 7 * rowHeight() + Utils::scaleValue(60));
            for (int mode = 0; mode < 2; ++mode)
            {
                for (int look = 0; look < 3; ++look)
                {
                    const int row = mode * 3 + look;
                    for (int s = 0; s < 4; ++s)
                    {
                        auto b = new Ui::SubmitButton(this);
                        b->setFixedSize(Utils::scaleSize(QSize(32, 32)));
                        b->setStyleMode(Ui::InputStyleMode(mode));
                        b->setState(states[s], true);
                        b->move(cellCenter(row, s) - QPoint(b->width() / 2, b->height() / 2));
                        b->setHovered(look == 1);
                        b->setPressed(look == 2);
                        buttons_.push_back(b);
                    }
                }
            }
            // the last row: the circle held round a voice button and round an icon button
            held_ = new Ui::SubmitButton(this);
            held_->setFixedSize(Utils::scaleSize(QSize(32, 32)));
            held_->setState(State::Ptt, true);
            held_->move(cellCenter(6, 0) - QPoint(held_->width() / 2, held_->height() / 2));
            auto circle = std::make_unique<Ui::CircleHover>();
            circle->setColor(Styling::getColor(Styling::ThemeColorKey(StyleVariable::PRIMARY, 0.28)));
            held_->setCircleHover(std::move(circle));

            icon_ = new Ui::ButtonWithCircleHover(this, QStringLiteral(":/send_ptt"), QSize(32, 32));
            Ui::updateButtonColors(icon_, Ui::InputStyleMode::Default);
            icon_->setFixedSize(Utils::scaleSize(QSize(32, 32)));
            icon_->move(cellCenter(6, 2) - QPoint(icon_->width() / 2, icon_->height() / 2));
            auto iconCircle = std::make_unique<Ui::CircleHover>();
            iconCircle->setColor(Styling::getColor(Styling::ThemeColorKey(StyleVariable::PRIMARY, 0.28)));
            icon_->setCircleHover(std::move(iconCircle));
        }

        void holdCircles()
        {
            held_->circleHover()->showAnimated();
            icon_->circleHover()->showAnimated();
        }

        bool circlesGrown() const
        {
            for (auto c : {held_->circleHover(), icon_->circleHover()})
            {
                if (!c->isVisible() || c->animation()->state() == QAbstractAnimation::Running || !c->windowHandle() ||
                    !c->windowHandle()->isExposed())
                    return false;
            }
            return true;
        }

        QRect circleRect() const { return held_->circleHover()->geometry(); }
        QPoint heldCenter() const { return held_->mapToGlobal(held_->rect().center()); }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), Styling::getColor(StyleVariable::BASE_GLOBALWHITE));
            // a wallpaper of the chat's own behind the second mode's rows
            QLinearGradient wallpaper(0, rowTop(3), width(), rowTop(6));
            wallpaper.setColorAt(0, QColor(0x3b, 0x6e, 0x8f));
            wallpaper.setColorAt(1, QColor(0x7a, 0x4f, 0x9a));
            p.fillRect(QRect(0, rowTop(3), width(), 3 * rowHeight()), wallpaper);

            p.setFont(Fonts::appFontScaled(12));
            p.setPen(Styling::getColor(StyleVariable::TEXT_SOLID));
            for (int s = 0; s < 4; ++s)
                p.drawText(QRect(cellCenter(0, s).x() - cell() / 2, gap(), cell(), captionHeight()), Qt::AlignCenter,
                           QString::fromLatin1(stateNames[s]));
            for (int row = 0; row < 6; ++row)
            {
                p.setPen(row >= 3 ? QColor(Qt::white) : Styling::getColor(StyleVariable::BASE_PRIMARY));
                const QString label = QString::fromLatin1(row < 3 ? "theme, " : "wallpaper, ") + QString::fromLatin1(looks[row % 3]);
                p.drawText(QRect(gap(), rowTop(row), labelWidth(), rowHeight()), Qt::AlignLeft | Qt::AlignVCenter, label);
            }
            p.setPen(Styling::getColor(StyleVariable::BASE_PRIMARY));
            p.drawText(QRect(gap(), rowTop(6), labelWidth(), rowHeight()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("circle held"));
        }

    private:
        static int rowTop(int _row) { return gap() * 2 + captionHeight() + _row * rowHeight() + (_row == 6 ? Utils::scaleValue(30) : 0); }
        static QPoint cellCenter(int _row, int _column)
        {
            return QPoint(gap() + labelWidth() + _column * cell() + cell() / 2, rowTop(_row) + rowHeight() / 2);
        }

        std::vector<Ui::SubmitButton*> buttons_;
        Ui::SubmitButton* held_ = nullptr;
        Ui::ButtonWithCircleHover* icon_ = nullptr;
    };

    class ComposerButtonsPage : public styles_testing::ScreenPageTest
    {
    protected:
        QImage shoot(const QString& _theme)
        {
            // the pointer away from the page, so that no button is hovered
            const QRect screenRect = QGuiApplication::primaryScreen()->geometry();
            QCursor::setPos(screenRect.bottomRight() - QPoint(2, 2));
            ButtonsPage page;
            page.setWindowFlags(Qt::FramelessWindowHint);
            page.move(0, 0);
            page.show();
            EXPECT_TRUE(
                testing_support::wait_until([&] { return page.isVisible() && page.windowHandle() && page.windowHandle()->isExposed(); }));
            page.holdCircles();
            EXPECT_TRUE(testing_support::wait_until([&] { return page.circlesGrown(); }));
            // one more turn for the compositor to show the last frame
            const auto settle = QDateTime::currentMSecsSinceEpoch() + 300;
            testing_support::wait_until([settle] { return QDateTime::currentMSecsSinceEpoch() > settle; });

            const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            const QImage image = screen.copy(QRect(QPoint(0, 0), page.size()).united(page.circleRect()));
            EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("composer_buttons"), _theme));
            // the circle is blended over the page, not drawn black
            const QPoint inCircle = page.heldCenter() + QPoint(0, page.circleRect().height() / 3);
            const QColor blended = screen.pixelColor(inCircle);
            const QColor page0 = Styling::getColor(StyleVariable::BASE_GLOBALWHITE);
            EXPECT_NE(blended.rgb(), page0.rgb()) << "the circle shows";
            EXPECT_GT(blended.lightness(), 20) << "the circle is blended";
            return image;
        }
    };
} // namespace composer_buttons_page_detail
using namespace composer_buttons_page_detail;

TEST_F(ComposerButtonsPage, submitStatesAndTheHeldCircle)
{
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    shoot(QStringLiteral("default"));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    shoot(QStringLiteral("dark_default"));
}
