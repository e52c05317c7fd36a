#include <gtest/gtest.h>

#include "common.shared/utils/paths.h"

TEST(ProductPaths, filesInTheDataFolder)
{
    namespace cu = common::utils;
    const auto data = cu::getProductDataPath();
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(cu::getExternalConfigFilePath(), data + QStringLiteral("/brixel-config.json"));
    EXPECT_EQ(cu::getReportsPath(), data + QStringLiteral("/reports"));
    EXPECT_EQ(cu::getSendedReportsPath(), data + QStringLiteral("/reports/sended"));
    EXPECT_EQ(cu::getDesktopAppName(), cu::getProductNameShort() + QStringLiteral(".desktop"));
    EXPECT_FALSE(cu::isSiblingProductBuild());
}
