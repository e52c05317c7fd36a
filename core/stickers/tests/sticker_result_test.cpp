#include <gtest/gtest.h>

#include "core/stickers/face.h"
#include "core/tests/core_bridge_fixture.h"

namespace
{
    class sticker_result_test : public core_testing::core_bridge_test
    {
    };
} // namespace

TEST_F(sticker_result_test, sticker_and_icon_messages)
{
    using core::stickers::sticker_size;
    link();
    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count)) << "the start's own messages come first";
    const core::tools::filesharing_id by_file("0abc", "src");
    const core::tools::filesharing_id none("", "");
    core::stickers::post_sticker_2_gui(42, -1, -1, by_file, sticker_size::large, "/st/0abc_src/large.png");
    core::stickers::post_sticker_error_2_gui(0, 5, 7, none, 3);
    core::stickers::post_set_icon_2_gui("stickers/set_icon_big", 9, 2, {});

    ASSERT_TRUE(gui_->wait_for(core_testing::start_message_count + 3));
    const auto posted = replies();
    ASSERT_EQ(posted.size(), 3u);

    const auto& sticker = posted[0].params;
    EXPECT_EQ(posted[0].name, "stickers/sticker/get/result");
    EXPECT_EQ(posted[0].seq, 42);
    EXPECT_FALSE(sticker.is_value_exist("set_id")) << "asked by file alone";
    EXPECT_EQ(std::string(sticker.get_value_as_string("file_id")), "0abc");
    EXPECT_EQ(std::string(sticker.get_value_as_string("source_id")), "src");
    EXPECT_EQ(sticker.get_value_as_int("error"), 0);
    EXPECT_EQ(std::string(sticker.get_value_as_string("path/large")), "/st/0abc_src/large.png");

    const auto& failed = posted[1].params;
    EXPECT_EQ(posted[1].seq, 0);
    EXPECT_EQ(failed.get_value_as_int("set_id"), 5);
    EXPECT_EQ(failed.get_value_as_int("error"), 3);
    EXPECT_TRUE(failed.is_value_exist("path/small"));
    EXPECT_FALSE(failed.is_value_exist("file_id"));

    EXPECT_EQ(posted[2].name, "stickers/set_icon_big");
    EXPECT_EQ(posted[2].params.get_value_as_int("error"), 2);
    EXPECT_EQ(posted[2].params.get_value_as_int("set_id"), 9);
    EXPECT_FALSE(posted[2].params.is_value_exist("icon_path")) << "an empty path is left out";
}
