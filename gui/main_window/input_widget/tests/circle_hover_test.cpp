#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include "gui/main_window/input_widget/CircleHover.h"
#include "gui/main_window/input_widget/InputWidgetUtils.h"
#include "gui/main_window/input_widget/tests/input_widget_fixture.h"

using namespace input_widget_testing;
using Styling::StyleVariable;

namespace circle_hover_test_detail
{
    class CountingElement : public Ui::StyledInputElement
    {
    public:
        std::vector<Ui::InputStyleMode> calls;

    protected:
        void updateStyleImpl(Ui::InputStyleMode _mode) override { calls.push_back(_mode); }
    };

    // A button with a circle in the window's middle.
    class CircleHoverTest : public InputWidgetTest
    {
    protected:
        void SetUp() override
        {
            InputWidgetTest::SetUp();
            // takes the first focus: the offscreen platform activates a shown tooltip, and the
            // focus it takes away from the button would hide it again
            auto first = new QLineEdit(window());
            first->setGeometry(0, 0, 60, 20);
            button_ = new Ui::ButtonWithCircleHover(window(), QStringLiteral(":/send"), QSize(32, 32));
            button_->setGeometry(100, 80, 32, 32);
            button_->setFocusPolicy(Qt::TabFocus);
            button_->setCustomToolTip(QStringLiteral("Hold to record"));
            auto circle = std::make_unique<Ui::CircleHover>();
            circle->setColor(QColor(0, 0, 255, 70));
            circle_ = circle.get();
            button_->setCircleHover(std::move(circle));
            showActive();
        }

        void cursorOnButton() { QCursor::setPos(button_->mapToGlobal(QPoint(16, 16))); }
        void cursorAway() { QCursor::setPos(window()->mapToGlobal(QPoint(5, 5))); }

        Ui::ButtonWithCircleHover* button_ = nullptr;
        Ui::CircleHover* circle_ = nullptr;
    };
} // namespace circle_hover_test_detail
using namespace circle_hover_test_detail;

TEST(StyledInputElement, restyleOnlyOnAChangedMode)
{
    CountingElement e;
    e.setStyleMode(Ui::InputStyleMode::Default);
    EXPECT_TRUE(e.calls.empty());
    e.setStyleMode(Ui::InputStyleMode::CustomBg);
    e.setStyleMode(Ui::InputStyleMode::CustomBg);
    e.setStyleMode(Ui::InputStyleMode::Default);
    EXPECT_EQ(e.calls, (std::vector<Ui::InputStyleMode>{Ui::InputStyleMode::CustomBg, Ui::InputStyleMode::Default}));
}

TEST_F(CircleHoverTest, buttonColoursFollowTheStyleMode)
{
    struct Case
    {
        Ui::InputStyleMode mode;
        StyleVariable normal, hover, pressed, active;
    };
    const Case cases[] = {
        {Ui::InputStyleMode::Default, StyleVariable::BASE_PRIMARY, StyleVariable::BASE_PRIMARY_HOVER, StyleVariable::BASE_PRIMARY_ACTIVE,
         StyleVariable::PRIMARY},
        {Ui::InputStyleMode::CustomBg, StyleVariable::GHOST_PRIMARY_INVERSE, StyleVariable::GHOST_PRIMARY_INVERSE_HOVER,
         StyleVariable::GHOST_PRIMARY_INVERSE_ACTIVE, StyleVariable::GHOST_PRIMARY_INVERSE_ACTIVE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.mode));
        Ui::CustomButton b(window(), QStringLiteral(":/send"), QSize(32, 32));
        b.resize(32, 32);
        Ui::updateButtonColors(&b, c.mode);
        const auto painted = [&b]
        {
            b.grab();
            return tintOf(b.currentPixmap());
        };
        EXPECT_TRUE(sameRgb(painted(), rgbOf(c.normal), 4));
        b.setForceHover(true);
        EXPECT_TRUE(sameRgb(painted(), rgbOf(c.hover), 4));
        b.setForceHover(false);
        b.setActive(true);
        EXPECT_TRUE(sameRgb(painted(), rgbOf(c.active), 4));
        b.setActive(false);
        controls_testing::press(&b);
        EXPECT_TRUE(sameRgb(painted(), rgbOf(c.pressed), 4));
        controls_testing::release(&b);
    }
    Ui::updateButtonColors(nullptr, Ui::InputStyleMode::CustomBg);
}

TEST_F(CircleHoverTest, theCircleGrowsWithTheAnimation)
{
    EXPECT_EQ(circle_->size(), QSize(101, 101));
    EXPECT_EQ(circle_->animation()->duration(), 200);
    EXPECT_EQ(circle_->animation()->easingCurve().type(), QEasingCurve::InOutSine);
    EXPECT_TRUE(circle_->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_EQ(circle_->parentWidget(), nullptr);

    // the painted disc's width across the middle row, at the start and at the end of the animation
    const auto paintedWidth = [this](int _time)
    {
        circle_->animation()->setCurrentTime(_time);
        const QImage image = unpremultiplied(circle_->grab());
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, image.height() / 2)) > 0;
        return n;
    };
    // fully transparent at the start, half grown and half opaque in the middle
    EXPECT_EQ(paintedWidth(0), 0);
    EXPECT_EQ(Ui::CircleHover::diameterAt(0), 36);
    EXPECT_NEAR(paintedWidth(100), 64, 2);
    EXPECT_NEAR(paintedWidth(200), 92, 2);
}

TEST_F(CircleHoverTest, enablingUnderTheCursorShowsTheCircleAndThenTheTooltip)
{
    cursorOnButton();
    button_->enableCircleHover(true);
    EXPECT_TRUE(button_->isCircleShown());
    EXPECT_TRUE(circle_->isVisible());
    EXPECT_EQ(circle_->geometry().center(), button_->mapToGlobal(button_->rect().center()));
    EXPECT_TRUE(button_->circleTooltipTimer().isActive());
    EXPECT_EQ(button_->circleTooltipTimer().interval(), 400);
    EXPECT_FALSE(Tooltip::isVisible());
    controls_testing::fire(&button_->circleTooltipTimer());
    EXPECT_TRUE(Tooltip::isVisible());
    EXPECT_EQ(Tooltip::text().string(), QStringLiteral("Hold to record"));

    // switched off while shown: gone at once, tooltip too
    button_->enableCircleHover(false);
    EXPECT_FALSE(button_->isCircleShown());
    EXPECT_FALSE(circle_->isVisible());
    EXPECT_NE(circle_->animation()->state(), QAbstractAnimation::Running);
    EXPECT_FALSE(Tooltip::isVisible());
}

TEST_F(CircleHoverTest, enablingAwayFromTheCursorShowsNothing)
{
    cursorAway();
    button_->enableCircleHover(true);
    EXPECT_FALSE(circle_->isVisible());
    // the hover margins widen the area only while enabled
    button_->setHoverMargins(QMargins(8, 0, 0, 0));
    QCursor::setPos(button_->mapToGlobal(QPoint(-4, 16)));
    EXPECT_TRUE(button_->isCursorOver());
    button_->enableCircleHover(false);
    EXPECT_FALSE(button_->isCursorOver());
}

TEST_F(CircleHoverTest, suppressedHoverStillShowsOnKeyboardFocus)
{
    cursorAway();
    button_->enableCircleHover(true);
    button_->setHoverSuppressed(true);
    button_->setCursorOver(true);
    EXPECT_FALSE(circle_->isVisible());
    EXPECT_FALSE(button_->isCircleShown());

    button_->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button_->hasFocus());
    EXPECT_TRUE(circle_->isVisible());
    EXPECT_TRUE(button_->isCircleShown());
    EXPECT_TRUE(button_->circleTooltipTimer().isActive());

    // losing the focus fades it out: it stays shown until the animation ends
    button_->clearFocus();
    EXPECT_FALSE(button_->isCircleShown());
    EXPECT_EQ(circle_->animation()->direction(), QAbstractAnimation::Backward);
}

TEST_F(CircleHoverTest, focusByAMousePressShowsNoCircle)
{
    cursorAway();
    button_->setFocusPolicy(Qt::StrongFocus);
    button_->enableCircleHover(true);
    QTest::mousePress(window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, button_->geometry().center());
    EXPECT_TRUE(button_->hasFocus());
    EXPECT_FALSE(button_->isCircleShown());
    EXPECT_FALSE(circle_->isVisible());
    QTest::mouseRelease(window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, button_->geometry().center());
}

TEST_F(CircleHoverTest, hideAnimatedOnAHiddenCircleHidesAtOnce)
{
    ASSERT_FALSE(circle_->isVisible());
    circle_->hideAnimated();
    EXPECT_FALSE(circle_->isVisible());
    EXPECT_NE(circle_->animation()->state(), QAbstractAnimation::Running);
}

TEST_F(CircleHoverTest, keysWhileEnabled)
{
    struct Case
    {
        bool enabled;
        int key;
        int clicksOnPress;
        int clicksOnRelease;
    };
    const Case cases[] = {
        {true, Qt::Key_Space, 0, 0}, {true, Qt::Key_Return, 0, 1},  {true, Qt::Key_Enter, 0, 1},
        {true, Qt::Key_A, 0, 0},     {false, Qt::Key_Return, 1, 0},
    };
    button_->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button_->hasFocus());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.enabled << " " << c.key);
        button_->enableCircleHover(c.enabled);
        QSignalSpy clicks(button_, &QAbstractButton::clicked);
        const bool pressAccepted = controls_testing::key(button_, c.key);
        EXPECT_EQ(clicks.count(), c.clicksOnPress);
        const bool releaseAccepted = controls_testing::key(button_, c.key, QEvent::KeyRelease);
        EXPECT_EQ(clicks.count(), c.clicksOnPress + c.clicksOnRelease);
        if (c.enabled)
        {
            // swallowed on press, left to the parent on release unless it clicked
            EXPECT_TRUE(pressAccepted);
            EXPECT_EQ(releaseAccepted, c.clicksOnRelease > 0);
        }
    }
}
