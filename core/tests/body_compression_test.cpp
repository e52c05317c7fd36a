#include <gtest/gtest.h>

#include "core/curl_tools/transport_hooks.h"
#include "core/zstd_helper.h"
#include "http_test_fixture.h"
#include "tests/support/log_capture.h"

using core::curl_easy::completion_code;
using testing_support::fake_response;

namespace
{
    std::string request_body()
    {
        return R"({"aimsid":"0a1b2c3d.123456789.987654321:anna.weber@palvex.invalid","params":{"count":-50,)"
               R"("fromMsgId":7123456789012345678,"lang":"en","patchVersion":"42","sn":"123456789"},"reqId":"17-1700000000"})";
    }

    std::string response_body()
    {
        return R"({"results":{"messages":[{"msgId":7123456789012345678,"outgoing":false,"text":"see you tomorrow",)"
               R"("time":1700000000,"wid":"0A1B2C3D-0A1B-0A1B-0A1B-0A1B2C3D4E5F"}],"persons":[{"firstName":"Anna",)"
               R"("friendly":"Anna Weber","lastName":"Weber","sn":"123456789"}]},"status":{"code":20000}})";
    }

    QString header(const testing_support::fake_request& _request, const char* _name)
    {
        return _request.header(QLatin1String(_name));
    }

    // The transport with the shipped dictionary pair of a fresh store; the names are handed out
    // only while the test switches them on.
    class body_compression_test : public http_testing::http_service_test
    {
    protected:
        void SetUp() override
        {
            http_service_test::SetUp();
            store_ = std::make_shared<core::zstd_helper>(std::filesystem::u8path(dir_.file(QStringLiteral("zdicts")).toStdString()));
            use_dictionaries(true);
        }

        void TearDown() override
        {
            http_testing::install_hooks();
            store_.reset();
            http_service_test::TearDown();
        }

        void use_dictionaries(bool _on)
        {
            core::transport_hooks::hooks hooks;
            auto store = store_;
            hooks.get_dictionary_store = [store]() -> std::shared_ptr<core::tools::zstd_dictionary_store> { return store; };
            hooks.get_request_dictionary = [store, _on]() { return _on ? store->get_last_request_dict() : std::string(); };
            hooks.get_response_dictionary = [store, _on]() { return _on ? store->get_last_response_dict() : std::string(); };
            core::transport_hooks::install(std::move(hooks));
        }

        std::shared_ptr<core::zstd_helper> store_;
    };
} // namespace

TEST_F(body_compression_test, a_body_goes_out_zstd_with_the_request_dictionary_and_the_service_reads_it)
{
    ASSERT_TRUE(service_->script_route("POST", "/dict", fake_response{}));

    const auto body = request_body();
    core::http_request_simple request("test", 10);
    request.set_url(url("/dict"));
    request.set_normalized_url("dict_post");
    request.set_compression_auto();
    request.set_post_data(body.data(), static_cast<int32_t>(body.size()), false);
    ASSERT_EQ(request.post(), completion_code::success);

    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(header(received[0], "Content-Encoding"), "zstd");
    EXPECT_EQ(header(received[0], "IM-ZSTD-Request-Dict"), QString::fromStdString(store_->get_last_request_dict()));
    EXPECT_TRUE(received[0].decode_error.isEmpty()) << received[0].decode_error.toStdString();
    EXPECT_EQ(received[0].body, QByteArray::fromStdString(body));
    EXPECT_LT(received[0].raw_body.size(), int(body.size()) / 2);
}

TEST_F(body_compression_test, answers_in_zstd_are_decoded_with_the_named_dictionary_and_unknown_codings_pass_undecoded)
{
    fake_response named;
    named.body = QByteArray::fromStdString(response_body());
    named.encoding = "zstd";
    named.dictionary = QString::fromStdString(store_->get_last_response_dict());
    ASSERT_TRUE(service_->script_route("GET", "/named", named));

    fake_response unknown;
    unknown.body = "not really brotli";
    unknown.headers = {{"Content-Encoding", "br"}};
    ASSERT_TRUE(service_->script_route("GET", "/br", unknown));

    testing_support::log_capture log;
    for (const char* path : {"/named", "/br"})
    {
        core::http_request_simple request("test", 10);
        request.set_url(url(path));
        ASSERT_EQ(request.get(), completion_code::success) << path;
        if (std::string_view(path) == "/br")
            EXPECT_EQ(http_testing::body_of(request), "not really brotli");
        else
            EXPECT_EQ(http_testing::body_of(request), response_body());
    }
    EXPECT_EQ(log.count(QStringLiteral("*** failed to decompress response")), 1);

    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(header(received[0], "Accept-Encoding"), "zstd, gzip");
    EXPECT_EQ(header(received[0], "IM-ZSTD-Response-Dict"), named.dictionary);
}

TEST_F(body_compression_test, without_dictionaries_bodies_use_gzip_and_a_body_that_grows_goes_plain)
{
    use_dictionaries(false);
    ASSERT_TRUE(service_->script_route("POST", "/plain", fake_response{}));
    testing_support::log_capture log;

    const std::string tiny = "{\"a\":1}";
    core::http_request_simple request("test", 10);
    request.set_url(url("/plain"));
    request.set_compression_auto();
    request.set_post_data(tiny.data(), static_cast<int32_t>(tiny.size()), true);
    ASSERT_EQ(request.post(), completion_code::success);

    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(header(received[0], "Content-Encoding"), "");
    EXPECT_EQ(header(received[0], "Accept-Encoding"), "gzip");
    EXPECT_EQ(header(received[0], "IM-ZSTD-Response-Dict"), "");
    EXPECT_EQ(received[0].body, QByteArray::fromStdString(tiny));
    EXPECT_TRUE(log.contains("*** compressed size >= original size; sent without compression"));
}
