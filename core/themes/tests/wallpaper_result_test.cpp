#include <gtest/gtest.h>

#include "core/tests/core_bridge_fixture.h"
#include "core/themes/wallpaper_loader.h"
#include "core/tools/binary_stream.h"

namespace
{
    class wallpaper_result_test : public core_testing::core_bridge_test
    {
    };
} // namespace

TEST_F(wallpaper_result_test, data_or_error)
{
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count)) << "the start's own messages come first";
    core::tools::binary_stream image;
    image.write("jpeg");
    core::tools::binary_stream empty;
    core::themes::wallpaper_loader::post_wallpaper_result("456", image, "themes/wallpaper/get/result");
    core::themes::wallpaper_loader::post_wallpaper_result("", empty, "themes/wallpaper/preview/get/result");
    EXPECT_EQ(image.available(), 0u) << "the bytes count as read";

    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count + 2));
    const auto posted = replies();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].name, "themes/wallpaper/get/result");
    EXPECT_EQ(posted[0].seq, 0);
    EXPECT_EQ(std::string(posted[0].params.get_value_as_string("id")), "456");
    auto* data = posted[0].params.get_value_as_stream("data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->size(), 4u);
    EXPECT_FALSE(posted[0].params.is_value_exist("error"));

    EXPECT_EQ(posted[1].name, "themes/wallpaper/preview/get/result");
    EXPECT_FALSE(posted[1].params.is_value_exist("id"));
    EXPECT_FALSE(posted[1].params.is_value_exist("data"));
    EXPECT_EQ(posted[1].params.get_value_as_int("error"), 1);
}
