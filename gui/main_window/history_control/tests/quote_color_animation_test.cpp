#include <QWidget>

#include "gui/main_window/history_control/QuoteColorAnimation.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "gui/styles/ThemeParameters.h"
#include "tests/gui_support/gui_test_support.h"

namespace quote_animation_test_detail
{
    using history_testing::HistoryTest;
    using testing_support::wait_until;

    // Short steps around a long hold, so that the test can act during the hold.
    class QuoteColorAnimationTest : public HistoryTest
    {
    protected:
        void SetUp() override
        {
            HistoryTest::SetUp();
            saved_ = QuoteColorAnimation::steps();
            QuoteColorAnimation::steps() = {1, 1, 1000, 1};
        }

        void TearDown() override
        {
            QuoteColorAnimation::steps() = saved_;
            HistoryTest::TearDown();
        }

        // Waits for the end of the flash; the highest alpha seen on the way.
        int peakUntilDone(QuoteColorAnimation& _animation)
        {
            int peak = -1;
            const bool done = wait_until(
                [&]
                {
                    if (_animation.getQuoteColor().isValid())
                        peak = std::max(peak, _animation.getQuoteColor().alpha());
                    return !_animation.isActive();
                });
            EXPECT_TRUE(done);
            return peak;
        }

        QWidget row_;

    private:
        QuoteColorAnimation::Steps saved_;
    };

    TEST_F(QuoteColorAnimationTest, oneFlashFadesInToFullStrengthAndEndsInvalid)
    {
        QuoteColorAnimation animation(&row_);
        EXPECT_FALSE(animation.getQuoteColor().isValid());
        animation.startQuoteAnimation();
        EXPECT_TRUE(animation.isActive());
        animation.startQuoteAnimation(); // a second jump during the flash
        EXPECT_EQ(peakUntilDone(animation), 255);
        EXPECT_FALSE(animation.isActive());
        EXPECT_FALSE(animation.getQuoteColor().isValid());

        // the ignored start left nothing behind: no second flash follows
        QCoreApplication::processEvents();
        EXPECT_FALSE(animation.isActive());
        EXPECT_FALSE(animation.getQuoteColor().isValid());
    }

    TEST_F(QuoteColorAnimationTest, semiTransparentTintPeaksLower)
    {
        QuoteColorAnimation animation(&row_);
        animation.setSemiTransparent();
        animation.startQuoteAnimation();
        EXPECT_EQ(peakUntilDone(animation), 105);
    }

    TEST_F(QuoteColorAnimationTest, deactivatedAnimationDoesNotStart)
    {
        QuoteColorAnimation animation(&row_);
        animation.deactivate();
        animation.startQuoteAnimation();
        EXPECT_FALSE(animation.isActive());
        EXPECT_FALSE(animation.getQuoteColor().isValid());
    }

    TEST_F(QuoteColorAnimationTest, fadeOutTakesTheThemeOfItsTime)
    {
        QuoteColorAnimation::steps().fadeOut = 1000;
        QuoteColorAnimation animation(&row_);
        animation.startQuoteAnimation();
        ASSERT_TRUE(wait_until([&] { return animation.getQuoteColor().isValid() && animation.getQuoteColor().alpha() == 255; }))
            << "the hold begins";
        const auto light = animation.getQuoteColor().rgb();
        EXPECT_EQ(light, Styling::getColor(Styling::StyleVariable::PRIMARY).rgb());

        themes().setTheme(QStringLiteral("dark_default"));
        const auto dark = Styling::getColor(Styling::StyleVariable::PRIMARY).rgb();
        ASSERT_NE(dark, light);
        ASSERT_TRUE(wait_until([&] { return !animation.isActive() || animation.getQuoteColor().rgb() == dark; }));
        EXPECT_TRUE(animation.isActive()) << "the fade-out ran in the new primary colour";
        EXPECT_TRUE(wait_until([&] { return !animation.isActive(); }));
        EXPECT_FALSE(animation.getQuoteColor().isValid());
    }
} // namespace quote_animation_test_detail
