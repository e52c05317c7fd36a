#include <filesystem>
#include <fstream>

#include "im_fixture.h"

namespace
{
    class im_downloads_test : public im_testing::im_session_test
    {
    protected:
        void serve_shared_file(const std::string& _id, int _size, int _file_status = 200)
        {
            const auto body = R"({"status":{"code":200},"result":{"info":{"file_size":)" + std::to_string(_size) +
                              R"(,"file_name":"notes.txt","dlink":")" + url("/get/") + _id + R"("},"extra":{"file_type":"file"}}})";
            ASSERT_TRUE(service_->script_route("GET", path_of(core::urls::url_type::files_info, _id + "/"),
                                               answer(QByteArray::fromStdString(body))));
            ASSERT_TRUE(service_->script_route("GET", QString::fromStdString("/get/" + _id), answer(QByteArray(_size, 'n'), _file_status)));
        }
    };
} // namespace

TEST_F(im_downloads_test, a_shared_file_reaches_the_download_folder_and_failures_reach_the_gui)
{
    const auto downloads = std::filesystem::u8path(dir_.file("downloads").toStdString());
    serve_shared_file("Zsession", 3000);
    auto im = make_im();
    on_core([&] { im->download_file_sharing(11, "chat", url("/get/Zsession"), false, {}, downloads.u8string(), true); });
    ASSERT_TRUE(wait_for("files/download/result"));
    const auto result = posted("files/download/result").front();
    EXPECT_EQ(result.seq, 11);
    const auto file = std::filesystem::u8path(result.params.get_value_as_string("file_name"));
    EXPECT_EQ(file, downloads / "notes.txt");
    EXPECT_EQ(std::filesystem::file_size(file), 3000u);
    EXPECT_EQ(std::string(result.params.get_value_as_string("requested_url")), url("/get/Zsession"));
    EXPECT_FALSE(result.params.get_value_as_bool("saved_by_user"));
    // raised: the whole file in one request
    ASSERT_EQ(service_->requests().back().header("Range"), "bytes=0-3000");

    serve_shared_file("Zmissing", 10, 404);
    on_core([&] { im->download_file_sharing(12, "chat", url("/get/Zmissing"), false, {}, downloads.u8string(), false); });
    ASSERT_TRUE(wait_for("files/error"));
    const auto error = posted("files/error").front();
    EXPECT_EQ(error.seq, 12);
    EXPECT_EQ(error.params.get_value_as_int("error"), 125);
    destroy(im);
}
