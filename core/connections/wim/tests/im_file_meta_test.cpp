#include <filesystem>

#include "core/connections/wim/async_loader/async_loader.h"
#include "core/connections/wim/async_loader/file_sharing_meta.h"
#include "im_fixture.h"
#include "tests/support/log_capture.h"

namespace
{
    class im_file_meta_test : public im_testing::im_session_test
    {
    protected:
        void serve_shared_file(const std::string& _id, int _size)
        {
            const auto body = R"({"status":{"code":200},"result":{"info":{"file_size":)" + std::to_string(_size) +
                              R"(,"file_name":"notes.txt","dlink":")" + url("/get/") + _id + R"("},"extra":{"file_type":"file"}}})";
            ASSERT_TRUE(service_->script_route("GET", path_of(core::urls::url_type::files_info, _id + "/"),
                                               answer(QByteArray::fromStdString(body))));
            ASSERT_TRUE(service_->script_route("GET", QString::fromStdString("/get/" + _id), answer(QByteArray(_size, 'n'))));
        }

        std::unique_ptr<core::wim::file_sharing_meta> cached_meta(const std::shared_ptr<core::wim::im>& _im, const std::string& _id)
        {
            std::wstring path;
            on_core([&] { path = _im->get_async_loader()->get_meta_path_of(_id); });
            return core::wim::file_sharing_meta::parse_json_file(path);
        }
    };
} // namespace

TEST_F(im_file_meta_test, a_saved_file_is_remembered_while_it_is_intact)
{
    const auto downloads = std::filesystem::u8path(dir_.file("downloads").toStdString());
    serve_shared_file("Zkept", 100);
    auto im = make_im();
    on_core([&] { im->download_file_sharing(11, "chat", url("/get/Zkept"), false, {}, downloads.u8string(), false); });
    ASSERT_TRUE(wait_for("files/download/result"));
    const auto file = std::filesystem::u8path(posted("files/download/result").front().params.get_value_as_string("file_name"));

    // the metadata knew the file's place before the GUI heard of it
    auto meta = cached_meta(im, "Zkept");
    ASSERT_TRUE(meta && meta->local);
    EXPECT_EQ(std::filesystem::u8path(meta->local->local_path), file);

    on_core([&] { im->download_file_sharing_metainfo(12, core::tools::filesharing_id("Zkept", "")); });
    ASSERT_TRUE(wait_for("files/metainfo/result"));
    EXPECT_EQ(std::filesystem::u8path(posted("files/metainfo/result").back().params.get_value_as_string("local_path")), file);

    // a changed file is no longer that download
    std::filesystem::resize_file(file, 5);
    on_core([&] { im->download_file_sharing_metainfo(13, core::tools::filesharing_id("Zkept", "")); });
    ASSERT_TRUE(wait_for("files/metainfo/result", 2));
    EXPECT_FALSE(posted("files/metainfo/result").back().params.is_value_exist("local_path"));
    meta = cached_meta(im, "Zkept");
    ASSERT_TRUE(meta);
    EXPECT_FALSE(meta->local);
    destroy(im);
}

TEST_F(im_file_meta_test, events_update_the_cached_metadata)
{
    serve_shared_file("Zcloud", 10);
    auto im = make_im();
    testing_support::log_capture log;
    on_core([&] { im->download_file_sharing_metainfo(1, core::tools::filesharing_id("Zcloud", "")); });
    ASSERT_TRUE(wait_for("files/metainfo/result"));
    wait_for_session_tasks(im);
    // a fresh answer is read, and logged, once
    EXPECT_EQ(log.count("file_sharing_meta; status: 200"), 1);

    on_core(
        [&]
        {
            im->update_file_meta_cloud_status("Zcloud", 2);
            im->update_file_meta_check_result(url("/get/Zcloud"), 3);
            // ids of no shared file change nothing
            im->update_file_meta_cloud_status("", 2);
        });
    wait_for_session_tasks(im);
    const auto meta = cached_meta(im, "Zcloud");
    ASSERT_TRUE(meta);
    EXPECT_EQ(static_cast<int32_t>(meta->info.cloud_status), 2);
    EXPECT_EQ(static_cast<int32_t>(meta->info.antivirus.result), 3);
    destroy(im);
}
