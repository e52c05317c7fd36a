#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "core/tests/core_thread_fixture.h"
#include "core/themes/wallpaper_loader.h"
#include "core/tools/binary_stream.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using core::themes::download_task;
using core::themes::wallpaper_loader;

namespace
{
    class wallpaper_loader_test : public core_testing::core_thread_test
    {
    protected:
        void SetUp() override
        {
            core_thread_test::SetUp();
            themes_ = wallpaper_loader::get_themes_folder();
            loader_ = std::make_shared<wallpaper_loader>(
                std::vector<core::wallpaper_info>{{"456", "full/456.jpg", "small/456.jpg"}, {"789", "full/789.jpg", "small/789.jpg"}});
        }

        void TearDown() override
        {
            loader_.reset();
            core_thread_test::TearDown();
        }

        // Sets the callback on the core thread, as the session does, and waits for the result.
        template <class T, class Call> T ask(Call _call)
        {
            std::promise<T> result;
            auto future = result.get_future();
            on_core_thread([&] { _call()->on_result = [&result](auto&& _value) { result.set_value(T(_value)); }; });
            EXPECT_EQ(future.wait_for(core_testing::patience), std::future_status::ready);
            return future.get();
        }

        std::string image(const std::string& _id, bool _preview = false)
        {
            return ask<std::string>(
                [&]
                {
                    auto handler = std::make_shared<core::themes::result_handler<std::string>>();
                    auto inner = _preview ? loader_->get_wallpaper_preview(_id) : loader_->get_wallpaper(_id);
                    inner->on_result = [handler](core::tools::binary_stream& _data)
                    { handler->on_result(std::string(_data.read_available())); };
                    return handler;
                });
        }

        std::optional<download_task> next()
        {
            return ask<std::optional<download_task>>([&] { return loader_->get_next_download_task(); });
        }

        static void write(const fs::path& _path, std::string_view _bytes)
        {
            fs::create_directories(_path.parent_path());
            std::ofstream(_path, std::ios::binary).write(_bytes.data(), std::streamsize(_bytes.size()));
        }

        testing_support::temp_data_dir dir_;
        fs::path themes_;
        std::shared_ptr<wallpaper_loader> loader_;
    };
} // namespace

TEST_F(wallpaper_loader_test, stale_clean_up_keeps_listed_and_named_folders)
{
    for (const char* folder : {"123", "456", "custom"})
        write(themes_ / folder / "image.jpg", "x");
    write(themes_ / "themes.json", "{}");

    loader_->remove_stale_wallpapers();
    EXPECT_FALSE(next()) << "steps run in order: the clean-up is done once this answers";

    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(themes_))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"456", "custom", "themes.json"}));
}

TEST_F(wallpaper_loader_test, image_on_disk_is_answered_and_nothing_queued)
{
    write(themes_ / "456" / "image.jpg", "jpeg bytes");
    EXPECT_EQ(image("456"), "jpeg bytes");
    EXPECT_EQ(image("456", true), "") << "no preview on disk";
    const auto task = next();
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->is_preview);
    EXPECT_EQ(task->endpoint, "wallpapersThumb");
    EXPECT_FALSE(next());
}

TEST_F(wallpaper_loader_test, queue_order)
{
    EXPECT_EQ(image("nope"), "") << "unknown id";
    EXPECT_EQ(image("456"), "");
    EXPECT_EQ(image("789"), "");
    EXPECT_EQ(image("456"), "") << "asked again: moved to the front, not added";
    EXPECT_EQ(image("789", true), "") << "a preview is a task of its own";
    EXPECT_EQ(image("789"), "") << "an image request does not take the queued preview";

    std::vector<std::pair<std::string, bool>> order;
    while (const auto task = next())
        order.emplace_back(task->wallpaper_id, task->is_preview);
    EXPECT_EQ(order, (std::vector<std::pair<std::string, bool>>{{"789", false}, {"456", false}, {"789", true}}));
}

TEST_F(wallpaper_loader_test, download_task_fields)
{
    write(themes_ / "789" / "thumb.jpg", "");
    EXPECT_EQ(image("456"), "");
    EXPECT_EQ(image("789", true), "") << "an empty file counts as missing";
    const auto task = next();
    ASSERT_TRUE(task);
    EXPECT_EQ(task->endpoint, "wallpapersImage");
    EXPECT_EQ(task->file_path, themes_ / "456" / "image.jpg");
    EXPECT_EQ(task->last_modified, 0);
    EXPECT_TRUE(task->notify);
    EXPECT_NE(task->url.find("/images/wallpapers/full/456.jpg"), std::string::npos) << task->url;
    const auto preview = next();
    ASSERT_TRUE(preview);
    EXPECT_GT(preview->last_modified, 0) << "the file there gives the modified-since time";

    EXPECT_EQ(image("456"), "");
    EXPECT_EQ(image("456", true), "");
    loader_->remove_download_task(task->url);
    const auto left = next();
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->is_preview) << "only the task with that URL went";
}

TEST_F(wallpaper_loader_test, user_images_index_and_removal_stay_in_the_themes_folder)
{
    auto data = std::make_shared<core::tools::binary_stream>();
    data->write("mine");
    loader_->save_wallpaper_image("chat@x", data);
    EXPECT_EQ(image("chat@x"), "mine");

    auto index = std::make_shared<core::tools::binary_stream>();
    index->write(R"({"wallpapers":[]})");
    EXPECT_TRUE(ask<bool>([&] { return loader_->save_themes_index(index); }));
    EXPECT_TRUE(fs::exists(themes_ / "themes.json"));

    write(themes_.parent_path() / "outside" / "keep", "x");
    for (const char* id : {"..", "../outside", "chat@x"})
        loader_->remove_wallpaper(id);
    EXPECT_FALSE(next());
    EXPECT_TRUE(fs::exists(themes_.parent_path() / "outside" / "keep"));
    EXPECT_TRUE(fs::exists(themes_ / "themes.json"));
    EXPECT_EQ(image("chat@x"), "");
}

TEST_F(wallpaper_loader_test, download_loop_works_the_queue_off)
{
    EXPECT_EQ(image("456"), "");
    EXPECT_EQ(image("789"), "");

    std::promise<void> finished;
    auto done = finished.get_future();
    std::vector<std::string> downloaded;
    on_core_thread(
        [&]
        {
            core::themes::download_next_wallpaper(loader_,
                                                  [&](const download_task& _task, std::function<void(int32_t, int32_t)> _done)
                                                  {
                                                      downloaded.push_back(_task.wallpaper_id);
                                                      if (_task.wallpaper_id == "456")
                                                          write(_task.file_path, "fetched");
                                                      _done(_task.wallpaper_id == "456" ? 0 : 2, 0);
                                                      if (downloaded.size() == 2)
                                                          finished.set_value();
                                                  });
        });
    ASSERT_EQ(done.wait_for(core_testing::patience), std::future_status::ready);
    EXPECT_EQ(downloaded, (std::vector<std::string>{"456", "789"}));
    EXPECT_FALSE(next()) << "both tasks are out of the queue";
    EXPECT_EQ(image("456"), "fetched");
}
