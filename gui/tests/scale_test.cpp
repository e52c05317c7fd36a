#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "gui/utils/utils.h"

namespace
{
    // Sets a coefficient for one test and puts 1 back.
    struct ScaleAt
    {
        explicit ScaleAt(double _scale) { Utils::setScaleCoefficient(_scale); }
        ~ScaleAt() { Utils::setScaleCoefficient(1.0); }
    };
} // namespace

TEST(InterfaceScale, conversionsTruncateOrRoundAsTheirKindSays)
{
    {
        ScaleAt scale(1.25);
        EXPECT_EQ(Utils::scaleValue(3), 3) << "3.75 truncated";
        EXPECT_EQ(Utils::scaleSize(QSize(3, 3)), QSize(4, 4)) << "3.75 rounded";
        EXPECT_EQ(Utils::scalePoint(QPoint(3, 3)), QPoint(3, 3));
        EXPECT_EQ(Utils::scaleMargins(QMargins(3, 3, 3, 3)), QMargins(4, 4, 4, 4));
        EXPECT_EQ(Utils::scaleValue(-3), -3) << "toward zero";
        EXPECT_EQ(Utils::scaleSize(QSize(-3, -3)), QSize(-4, -4)) << "-3.75 rounds down";
        EXPECT_EQ(Utils::scaleRect(QRect(5, 7, 3, 3)), QRect(5, 7, 4, 4)) << "the corner stays";
        EXPECT_DOUBLE_EQ(Utils::scaleValueF(3), 3.75);
        EXPECT_EQ(Utils::unscaleValue(5), 4);
        EXPECT_EQ(Utils::unscaleSize(QSize(5, 5)), QSize(4, 4));
    }
    {
        ScaleAt scale(1.5);
        EXPECT_EQ(Utils::scaleTwo(), 3);
        EXPECT_EQ(Utils::topPanelHeight(), 84);
        EXPECT_EQ(Utils::scaleBitmapWithValueSize(QSize(3, 5)), QSize(5, 8));
        EXPECT_EQ(Utils::unscalePoint(QPoint(10, -10)), QPoint(6, -6));
    }
}

TEST(InterfaceScale, onlyTheAllowedCoefficientsAreStored)
{
    const std::pair<double, double> cases[] = {
        {1.0, 1.0},
        {1.25, 1.25},
        {1.5, 1.5},
        {2.0, 2.0},
        {2.5, 2.5},
        {3.0, 3.0},
        {1.75, 1.0},
        {0.5, 1.0},
        {4.0, 1.0},
        {0.0, 1.0},
        {-1.5, 1.0},
        {1.5 + 1e-9, 1.0},
        {std::numeric_limits<double>::quiet_NaN(), 1.0},
        {std::numeric_limits<double>::infinity(), 1.0},
    };
    for (const auto& [given, stored] : cases)
    {
        SCOPED_TRACE(given);
        Utils::setScaleCoefficient(given);
        EXPECT_EQ(Utils::getScaleCoefficient(), stored);
        Utils::setBasicScaleCoefficient(given);
        EXPECT_EQ(Utils::getBasicScaleCoefficient(), stored);
    }
    Utils::setScaleCoefficient(1.0);
    Utils::setBasicScaleCoefficient(1.0);
}

TEST(InterfaceScale, bitmapConversionsKeepTheirArgument)
{
    ScaleAt scale(2.5);
    for (const int v : {-7, 0, 1, 3, 41})
    {
        EXPECT_EQ(Utils::scaleBitmap(v), v);
        EXPECT_EQ(Utils::unscaleBitmap(v), v);
        EXPECT_EQ(Utils::scaleValueInt(v), Utils::scaleValue(v));
    }
    const QSize size(3, 7);
    const QRect rect(2, 4, 3, 7);
    EXPECT_EQ(Utils::scaleBitmapRatio(), 1);
    EXPECT_EQ(Utils::scaleBitmapSize(size), size);
    EXPECT_EQ(Utils::scaleBitmapSizeF(QSizeF(1.5, 2.5)), QSizeF(1.5, 2.5));
    EXPECT_EQ(Utils::scaleBitmapRect(rect), rect);
    EXPECT_EQ(Utils::unscaleBitmapSize(size), size);
    EXPECT_EQ(Utils::unscaleBitmapRect(rect), rect);
}
