#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "core/stickers/face.h"
#include "core/tests/core_thread_fixture.h"
#include "core/tools/binary_stream.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace core::stickers;
using core::tools::filesharing_id;

namespace
{
    class sticker_face_test : public core_testing::core_thread_test
    {
    protected:
        void SetUp() override
        {
            core_thread_test::SetUp();
            face_ = std::make_shared<face>(fs::path(dir_.path().toStdString()) / "stickers");
        }

        void TearDown() override
        {
            face_.reset();
            core_thread_test::TearDown();
        }

        // Sets the callback on the core thread, as the session does, and waits for the value.
        template <class T, class Call> T ask(Call _call)
        {
            std::promise<T> result;
            auto future = result.get_future();
            on_core_thread([&] { _call()->on_result = [&result](auto&& _value) { result.set_value(T(_value)); }; });
            EXPECT_EQ(future.wait_for(core_testing::patience), std::future_status::ready);
            return future.get();
        }

        fs::path sticker(const filesharing_id& _id)
        {
            return ask<fs::path>([&] { return face_->get_sticker(-1, -1, _id, sticker_size::small); });
        }

        testing_support::temp_data_dir dir_;
        std::shared_ptr<face> face_;
    };
} // namespace

TEST_F(sticker_face_test, results_arrive_in_call_order)
{
    auto answer = std::make_shared<core::tools::binary_stream>();
    answer->write(R"({"status":{"code":20000},"result":{"sticker_packs":[{"id":5,"main_sticker":"0icon"}]}})");
    EXPECT_TRUE(ask<bool>([&] { return face_->parse(answer, false); }));
    answer->write(R"({"status":{"code":20000},"result":{"sticker_packs":[{"id":5,"main_sticker":"0icon"}]}})");
    EXPECT_TRUE(ask<bool>([&] { return face_->save(answer); }));
    EXPECT_TRUE(ask<bool>([&] { return face_->set_etag("e1"); }));
    EXPECT_EQ(ask<std::string>([&] { return face_->get_etag(); }), "e1");

    const auto loaded = ask<load_result>([&] { return face_->load_meta_from_local(); });
    EXPECT_TRUE(loaded.result);
    EXPECT_EQ(loaded.etag, "e1");
    EXPECT_EQ(ask<int32_t>([&] { return face_->make_set_icons_download_tasks("small"); }), 1);
}

TEST_F(sticker_face_test, a_running_download_is_not_asked_twice)
{
    const filesharing_id id("0abc", "");
    const auto path = sticker(id);
    EXPECT_FALSE(path.empty());
    EXPECT_EQ(ask<std::vector<download_task>>([&] { return face_->take_download_tasks(); }).size(), 1u);
    EXPECT_TRUE(sticker(id).empty()) << "in progress";
    EXPECT_TRUE(ask<std::vector<download_task>>([&] { return face_->take_download_tasks(); }).empty()) << "no second task";
}

TEST_F(sticker_face_test, download_loop_removes_each_finished_task)
{
    const filesharing_id good("0good", "");
    const filesharing_id bad("0bad", "");
    const auto good_path = sticker(good);
    sticker(bad);

    std::promise<void> finished;
    auto done = finished.get_future();
    std::vector<std::string> downloaded;
    on_core_thread(
        [&]
        {
            download_stickers(face_,
                              [&](const download_task& _task, std::function<void(int32_t)> _done)
                              {
                                  downloaded.push_back(_task.fs_id.file_id);
                                  const bool ok = _task.fs_id == good;
                                  if (ok)
                                  {
                                      fs::create_directories(_task.destination.parent_path());
                                      std::ofstream(_task.destination) << "png";
                                  }
                                  _done(ok ? 0 : 2);
                                  if (downloaded.size() == 2)
                                      finished.set_value();
                              });
        });
    ASSERT_EQ(done.wait_for(core_testing::patience), std::future_status::ready);
    EXPECT_EQ(downloaded, (std::vector<std::string>{"0good", "0bad"}));
    EXPECT_EQ(sticker(good), good_path) << "on disk now: the path, no task";
    EXPECT_FALSE(sticker(bad).empty()) << "the failed task left the queue, so it is queued again";
    EXPECT_EQ(ask<std::vector<download_task>>([&] { return face_->take_download_tasks(); }).size(), 1u);
}
