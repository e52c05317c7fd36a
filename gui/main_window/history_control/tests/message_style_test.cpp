#include "gui/fonts.h"
#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/SelectionManager.h"

namespace message_style_test_detail
{
    using namespace Ui::MessageStyle;
    using history_testing::HistoryTest;
    using Styling::StyleVariable;

    class MessageStyleTest : public HistoryTest
    {
    protected:
        void TearDown() override
        {
            Utils::getSelectionManager()->setMultiselect(false, QString());
            Utils::getSelectionManager()->setAnimationProgressForTests(0);
            Utils::setScaleCoefficient(1);
            HistoryTest::TearDown();
        }
    };

    TEST_F(MessageStyleTest, marginsFollowTheRowWidth)
    {
        struct Case
        {
            const char* what;
            int value;
            int expected;
        };
        const Case cases[] = {
            {"left, outgoing, 470", getLeftMargin(true, 470), 106},
            {"left, outgoing, 445", getLeftMargin(true, 445), 66},
            {"left, outgoing, below every band", getLeftMargin(true, 300), 54},
            {"left, incoming", getLeftMargin(false, 800), 54},
            {"right, incoming, 600", getRightMargin(false, 600, false), 136},
            {"right, incoming, 400", getRightMargin(false, 400, false), 36},
            {"right, incoming, below every band", getRightMargin(false, 300, false), 32},
            {"right, outgoing", getRightMargin(true, 600, false), 32},
            {"bottom, chained", getItemBottomMargin(true), 2},
            {"bottom, alone", getItemBottomMargin(false), 6},
            {"plate overlap 1", getPlateOverlap(1), -4},
            {"plate overlap 0", getPlateOverlap(0), -8},
            {"heads threshold 3", getHeadsWidthThreshold(3), 460},
            {"heads threshold 4", getHeadsWidthThreshold(4), 480},
            {"heads threshold 5", getHeadsWidthThreshold(5), 500},
            {"sender baseline", getSenderBaseline(), 14},
            {"voice max width", getPttMaxWidth(), 316},
            {"quote top padding without sender", getQuoteTopPaddingNoSender(), 12},
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.value, c.expected) << c.what;
    }

    TEST_F(MessageStyleTest, outgoingMarginGrowsWithTheMultiselectAnimation)
    {
        Utils::getSelectionManager()->setAnimationProgressForTests(0.5);
        EXPECT_EQ(getOutgoingRightMargin(true), 36);
        EXPECT_EQ(getOutgoingRightMargin(false), 32);
        EXPECT_EQ(getRightMargin(true, 600, true), 36);
    }

    TEST_F(MessageStyleTest, sizesFollowTheScale)
    {
        Utils::setScaleCoefficient(1.5);
        EXPECT_EQ(getHistoryWidgetMaxWidth(), 1650);
        EXPECT_EQ(getAvatarSize(), 48);
        EXPECT_EQ(getStatusIconSize(), QSize(24, 24));
        EXPECT_EQ(getLeftMargin(true, 2000), 204);
    }

    TEST_F(MessageStyleTest, bodyIsTranslucentWhileItsChatIsInMultiselect)
    {
        const QString chat = QStringLiteral("1@chat.agent");
        const auto outgoing = getBodyBrush(true, chat).color();
        const auto incoming = getBodyBrush(false, chat).color();
        EXPECT_EQ(outgoing, Styling::getParameters(chat).getColor(StyleVariable::CHAT_SECONDARY));
        EXPECT_EQ(incoming, Styling::getParameters(chat).getColor(StyleVariable::CHAT_PRIMARY));

        Utils::getSelectionManager()->setMultiselect(true, chat);
        for (const bool isOutgoing : {true, false})
        {
            auto expected = isOutgoing ? outgoing : incoming;
            expected.setAlpha(242);
            EXPECT_EQ(getBodyBrush(isOutgoing, chat).color(), expected) << isOutgoing;
        }
        EXPECT_EQ(getBodyBrush(false, QStringLiteral("2@chat.agent")).color().alpha(), incoming.alpha()) << "other chats stay opaque";
    }

    TEST_F(MessageStyleTest, textFontFollowsTheTextSizeAtEachCall)
    {
        EXPECT_EQ(getTextFont().pixelSize(), 14);
        Fonts::setFontSizeSetting(Fonts::FontSize::Small);
        EXPECT_EQ(getTextFont().pixelSize(), 13);
        Fonts::setFontSizeSetting(Fonts::FontSize::Large);
        EXPECT_EQ(getTextFont().pixelSize(), 16);
        Fonts::setFontSizeSetting(Fonts::FontSize::Medium);
    }

    TEST_F(MessageStyleTest, actionButtonPensFollowAThemeSwitch)
    {
        EXPECT_EQ(getActionButtonFramePen().color(), Styling::getColor(StyleVariable::PRIMARY));
        EXPECT_EQ(getActionButtonFramePen().width(), 3);
        const auto lightText = getActionButtonTextPen().color();
        EXPECT_EQ(lightText, Styling::getColor(StyleVariable::TEXT_SOLID_PERMANENT));

        const auto light = Styling::getColor(StyleVariable::PRIMARY);
        themes().setTheme(QStringLiteral("dark_default"));
        ASSERT_NE(Styling::getColor(StyleVariable::PRIMARY), light) << "the dark theme has another primary colour";
        EXPECT_EQ(getActionButtonFramePen().color(), Styling::getColor(StyleVariable::PRIMARY));
        EXPECT_EQ(getActionButtonTextPen().color(), Styling::getColor(StyleVariable::TEXT_SOLID_PERMANENT));
    }

    TEST_F(MessageStyleTest, selectionIsPrimaryAtThirdOpacity)
    {
        EXPECT_EQ(getSelectionColor(), Styling::getParameters().getColor(StyleVariable::PRIMARY, 0.3));
    }
} // namespace message_style_test_detail
