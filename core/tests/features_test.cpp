#include <gtest/gtest.h>

#include "core/features.h"
#include "libquorix/src/quorix.h"

TEST(features, product_defaults_while_no_remote_configuration)
{
    EXPECT_FALSE(core::features::remote_int_value("cleanup_period_sec").has_value());
    EXPECT_EQ(core::features::cleanup_period(), 10);
    EXPECT_EQ(core::features::delete_files_older(), 168);
    EXPECT_EQ(core::features::max_delete_files(), 100);
    EXPECT_EQ(core::features::zstd_compression_level(), 3);
}

TEST(features, remote_values_come_from_the_remote_configuration)
{
    // no product URLs are configured: the built-in names, which are never downloaded
    EXPECT_EQ(core::features::zstd_request_dict_url(), "im-zstd-dict-desktop-request-210720.zdict");
    EXPECT_EQ(core::features::zstd_response_dict_url(), "im-zstd-dict-desktop-response-210720.zdict");

    ASSERT_TRUE(quorixlib::testing::set_values(R"({"im-zstd-dict-request": "https://d.invalid/im-zstd-dict-desktop-request-010821.zdict",
        "max_delete_files": 5000000000, "cleanup_period_sec": 120, "im-zstd-compression-level": 9, "delete_files_older_sec": "x"})"));
    EXPECT_EQ(core::features::zstd_request_dict_url(), "https://d.invalid/im-zstd-dict-desktop-request-010821.zdict");
    EXPECT_EQ(core::features::zstd_response_dict_url(), "im-zstd-dict-desktop-response-210720.zdict");
    EXPECT_EQ(core::features::remote_int_value("max_delete_files"), 5000000000);
    EXPECT_EQ(core::features::max_delete_files(), 5000000000);
    EXPECT_EQ(core::features::cleanup_period(), 2);
    EXPECT_EQ(core::features::zstd_compression_level(), 9);
    EXPECT_EQ(core::features::delete_files_older(), 168) << "a text is no integer";
    quorixlib::testing::clear_values();
}
