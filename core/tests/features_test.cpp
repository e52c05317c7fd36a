#include <gtest/gtest.h>

#include "core/features.h"

TEST(features, product_defaults_while_no_remote_configuration)
{
    EXPECT_FALSE(core::features::remote_int_value("cleanup_period_sec").has_value());
    EXPECT_EQ(core::features::cleanup_period(), 10);
    EXPECT_EQ(core::features::delete_files_older(), 168);
    EXPECT_EQ(core::features::max_delete_files(), 100);
    EXPECT_EQ(core::features::zstd_compression_level(), 3);
}
