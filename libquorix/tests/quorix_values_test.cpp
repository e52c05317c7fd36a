#include <gtest/gtest.h>

#include "libquorix/src/quorix.h"

namespace
{
    class QuorixValues : public ::testing::Test
    {
    protected:
        void TearDown() override { quorixlib::testing::clear_values(); }
    };
} // namespace

TEST_F(QuorixValues, DefaultsUntilValuesAreLoaded)
{
    EXPECT_TRUE(quorixlib::value_bool("graphite_enabled", true));
    EXPECT_EQ(quorixlib::value_int("crashfree_idle_to_new_session_secs", 1800), 1800);
    EXPECT_EQ(quorixlib::value_int64("cleanup_period_sec", 3), 3);
    EXPECT_EQ(quorixlib::value_string("im-zstd-dict-request", "d"), "d");
}

TEST_F(QuorixValues, KindsAreNeverConverted)
{
    ASSERT_TRUE(quorixlib::testing::set_values(R"({"b": true, "n": 5, "big": 5000000000, "f": 5.0, "s": "1", "arr": [1]})"));

    EXPECT_TRUE(quorixlib::value_bool("b", false));
    EXPECT_FALSE(quorixlib::value_bool("n", false)) << "a number is no boolean";
    EXPECT_TRUE(quorixlib::value_bool("s", true)) << "a string is no boolean";
    EXPECT_FALSE(quorixlib::value_bool("missing", false));

    EXPECT_EQ(quorixlib::value_int("n", 7), 5);
    EXPECT_EQ(quorixlib::value_int("big", 7), 7) << "does not fit 32 bits";
    EXPECT_EQ(quorixlib::value_int("f", 7), 7) << "held as floating point";
    EXPECT_EQ(quorixlib::value_int("s", 7), 7);
    EXPECT_EQ(quorixlib::value_int("arr", 7), 7);
    EXPECT_EQ(quorixlib::value_int(nullptr, 7), 7);

    EXPECT_EQ(quorixlib::value_int64("big", 7), 5000000000);
    EXPECT_EQ(quorixlib::value_int64("n", 7), 5);
    EXPECT_EQ(quorixlib::value_int64("f", 7), 7);
    EXPECT_EQ(quorixlib::value_int64("s", 7), 7);
    EXPECT_EQ(quorixlib::value_int64("missing", 7), 7);

    EXPECT_EQ(quorixlib::value_string("s", "d"), "1");
    EXPECT_EQ(quorixlib::value_string("n", "d"), "d") << "a number is no string";
    EXPECT_EQ(quorixlib::value_string("missing", "d"), "d");
}

TEST_F(QuorixValues, RejectedTextKeepsTheLoadedValues)
{
    ASSERT_TRUE(quorixlib::testing::set_values(R"({"b": true})"));
    EXPECT_FALSE(quorixlib::testing::set_values("[true]"));
    EXPECT_FALSE(quorixlib::testing::set_values(R"({"b": )"));
    EXPECT_TRUE(quorixlib::value_bool("b", false));

    quorixlib::testing::clear_values();
    EXPECT_FALSE(quorixlib::value_bool("b", false));
}
