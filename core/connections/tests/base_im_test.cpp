#include <gtest/gtest.h>

#include <QFile>

#include "common.shared/utils/paths.h"
#include "core/connections/null_im.h"
#include "core/stickers/face.h"
#include "core/themes/wallpaper_loader.h"
#include "core/tools/system.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace
{
    std::string product_folder()
    {
        return QFile::encodeName(common::utils::getProductDataPath()).toStdString();
    }

    std::shared_ptr<core::null_im> null_session(int32_t _id)
    {
        return std::make_shared<core::null_im>(core::im_login_id("user@palvex.invalid", _id), nullptr, nullptr);
    }
} // namespace

TEST(BaseIm, AccountFolderIsTheNumberWithFourDigitsAtLeast)
{
    const std::pair<int32_t, std::string> cases[] = {{7, "0007"}, {12345, "12345"}, {0, "0001"}, {-3, "0001"}, {1, "0001"}};
    for (const auto& [id, name] : cases)
        EXPECT_EQ(core::base_im::account_folder_name(id).string(), name) << id;

    testing_support::temp_data_dir dir;
    EXPECT_EQ(null_session(7)->get_im_data_path().generic_string(), product_folder() + "/0007");
    auto im = null_session(-1);
    im->set_id(12345);
    EXPECT_EQ(im->get_id(), 12345);
    EXPECT_EQ(im->get_im_data_path().generic_string(), product_folder() + "/12345");
}

TEST(BaseIm, CachePathsLieInTheAccountFolder)
{
    testing_support::temp_data_dir dir;
    const auto im = null_session(7);
    const std::string account = product_folder() + "/0007";
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {im->get_dialogs_path(), account + "/dialogs/cache2"},
        {im->get_avatars_data_path(), account + "/avatars/"},
        {im->get_call_log_file_name(), account + "/calls/call_log.cache"},
        {im->get_contactlist_file_name(), account + "/contacts/cache.cl"},
        {core::base_im::get_content_cache_file_name(), "content.cache"},
        {im->get_content_cache_path(), account + "/content.cache"},
        {im->get_blocked_inviters_file_name(), account + "/privacy/blocked_inviters.cache"},
        {im->get_smartreply_suggests_path(), account + "/smartreply/cache2"},
        {im->get_mailboxes_path(), account + "/mailboxes/cache2"},
        {im->get_mini_apps_icons_path(), account + "/mini_apps/icons/"},
        {im->get_mini_apps_settings_path(), account + "/mini_apps/settings"},
        {im->get_my_info_file_name(), account + "/info/cache"},
        {im->get_favorites_path(), account + "/favorites/cache2"},
        {im->get_unimportant_path(), account + "/unimportant/cache2"},
        {im->get_search_history_path(), account + "/search"},
        {im->get_stickers_path(), account + "/stickers"},
        {im->get_tasks_path(), account + "/tasks/cache2"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(path.generic_u8string(), expected);
}

TEST(BaseIm, DownloadsPathFallsBackToTheDownloadsFolder)
{
    testing_support::temp_data_dir dir;
    const auto im = null_session(1);
    const auto folder = std::filesystem::path(product_folder()) / "chosen";
    std::filesystem::create_directories(folder);

    const auto chosen = im->get_downloads_path(folder.u8string());
    EXPECT_EQ(chosen.parent_path(), folder);
    EXPECT_FALSE(chosen.filename().empty()) << "the product's name";

    const auto fallback = im->get_downloads_path((folder / "missing").u8string());
    EXPECT_EQ(fallback.parent_path(), core::tools::get_user_downloads_dir());
    EXPECT_EQ(fallback.filename(), chosen.filename());
}

TEST(BaseIm, HelpersAreMadeOnceOnFirstUse)
{
    testing_support::temp_data_dir dir;
    const auto im = null_session(7);
    const auto stickers = im->get_stickers();
    ASSERT_NE(stickers, nullptr);
    EXPECT_EQ(im->get_stickers(), stickers);
    EXPECT_EQ(stickers->get_folder(), im->get_stickers_path());

    const auto loader = im->get_wallpaper_loader();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(im->get_wallpaper_loader(), loader);
}

TEST(BaseIm, CallProtocolMessageOfAnEmptyAccountStillCompletes)
{
    const auto im = null_session(1); // the null null_session's own login is empty
    testing_support::log_capture log;
    int result = -1;
    const char payload[] = "{}";
    im->on_voip_proto_msg(std::string(), true, payload, 2, [&result](int32_t _r) { result = _r; });
    EXPECT_TRUE(log.contains("uid is empty"));
    EXPECT_EQ(result, 0);
    im->on_voip_proto_msg("me@palvex.invalid", false, payload, 2, {}); // no completion: nothing to call
}
