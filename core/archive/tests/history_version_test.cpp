#include <gtest/gtest.h>

#include "core/archive/history_version.h"

using core::archive::version_less;
using core::archive::version_next;

TEST(HistoryVersion, ComparedAsNumbers)
{
    EXPECT_TRUE(version_less("9", "10"));
    EXPECT_FALSE(version_less("10", "9"));
    EXPECT_TRUE(version_next("41", "42"));
    EXPECT_FALSE(version_next("42", "41"));
    EXPECT_FALSE(version_next("41", "43"));
    // letters, empty text and numbers beyond 32 bits count as 0
    EXPECT_TRUE(version_next("abc", "1"));
    EXPECT_TRUE(version_next("", "1"));
    EXPECT_TRUE(version_less("99999999999", "1"));
    EXPECT_FALSE(version_next("-2147483648", "2147483647"));
}
