#include <fstream>
#include <future>
#include <thread>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/curl_context.h"
#include "core/tools/file_output_stream.h"
#include "http_test_fixture.h"
#include "tests/support/log_capture.h"

using core::curl_easy::completion_code;
using http_testing::http_service_test;
using testing_support::fake_response;

namespace
{
    fake_response answer(const QByteArray& _body, int _status = 200)
    {
        fake_response r;
        r.status = _status;
        r.body = _body;
        return r;
    }

    std::shared_ptr<core::tools::binary_stream> headers_of(std::string_view _text)
    {
        auto stream = std::make_shared<core::tools::binary_stream>();
        stream->write(_text);
        return stream;
    }

    QString header(const testing_support::fake_request& _request, const char* _name)
    {
        return _request.header(QLatin1String(_name));
    }
} // namespace

TEST(http_request_test, non_ascii_bytes_of_the_url_are_percent_encoded)
{
    const std::pair<std::string, std::string> cases[] = {
        {"https://h/\xC3\xA4 b?x=1&y", "https://h/%C3%A4 b?x=1&y"},
        {"https://h/\xE2\x82\xAC", "https://h/%E2%82%AC"},
        {"https://h/\xF0\x9F\x98\x80/", "https://h/%F0%9F%98%80/"},
        {"https://h/\x80 stray", "https://h/\x80 stray"},
        {"https://h/\xC3", "https://h/%C3"},
        {"https://h/\xFF", "https://h/\xFF"},
    };
    for (const auto& [given, stored] : cases)
    {
        core::http_request_simple request("test", 100);
        request.set_url(given);
        EXPECT_EQ(request.get_url(), stored);
    }
}

TEST(http_request_test, the_log_name_is_the_normalized_url_or_a_cleaned_url)
{
    core::http_request_simple request("test", 100);
    EXPECT_EQ(request.get_log_name(), "");
    request.set_url("https://api.example.org/v1/get-info.json?aimsid=secret&x=1");
    EXPECT_EQ(request.get_log_name(), "https___api_example_org_v1_get-info_json");
    request.set_normalized_url("get_info");
    EXPECT_EQ(request.get_log_name(), "get_info");
}

TEST(http_request_test, post_parameters_form_the_url_encoded_body)
{
    struct case_t
    {
        std::vector<std::pair<std::string, std::string>> parameters;
        std::string body;
    };
    const case_t cases[] = {
        {{}, ""},
        {{{"a", ""}}, "a"},
        {{{"a", "1"}}, "a=1"},
        {{{"b", ""}, {"a", "1"}}, "a=1&b="},
        {{{"a", "1"}, {"a", "2"}}, "a=2"},
        {{{"k", "v%20w"}, {"B", "x"}}, "B=x&k=v%20w"},
    };
    for (const auto& c : cases)
    {
        core::http_request_simple request("test", 100);
        for (const auto& [name, value] : c.parameters)
            request.push_post_parameter(name, value);
        EXPECT_EQ(request.get_post_body(), c.body);
    }
}

TEST(http_request_test, header_lookup_takes_the_first_occurrence_and_rewinds)
{
    const auto block = headers_of("HTTP/1.1 200 OK\r\nContent-Encoding: zstd\r\nX-Avatar-Hash: 123\r\n\r\n");
    EXPECT_EQ(core::get_header_value(block, "content-encoding"), "zstd");
    EXPECT_EQ(core::get_header_value(block, "content-encoding"), "zstd");
    EXPECT_EQ(block->available(), std::string_view("HTTP/1.1 200 OK\r\nContent-Encoding: zstd\r\nX-Avatar-Hash: 123\r\n\r\n").size());
    EXPECT_EQ(core::get_header_value(block, "X-AVATAR-HASH"), "123");

    EXPECT_EQ(core::get_header_value(headers_of("HTTP/1.1 200 OK\r\nContent-Encoding:zstd\r\n"), "Content-Encoding"), "");
    EXPECT_EQ(core::get_header_value(headers_of("Content-Encoding: gzip"), "Content-Encoding"), "gzip");
    EXPECT_EQ(core::get_header_value(headers_of("Content-Encoding: "), "Content-Encoding"), "");
    // Only the first occurrence counts, even when a later one would qualify.
    EXPECT_EQ(core::get_header_value(headers_of("X-Content-Encoding-Info\r\nContent-Encoding: gzip\r\n"), "Content-Encoding"), "");
    EXPECT_EQ(core::get_header_value(headers_of(""), "Content-Encoding"), "");
    EXPECT_EQ(core::get_header_value(nullptr, "Content-Encoding"), "");
    EXPECT_EQ(core::get_header_value(block, ""), "");
}

class http_request_service_test : public http_service_test
{
};

TEST_F(http_request_service_test, a_get_returns_status_headers_and_body)
{
    fake_response r = answer("not here", 404);
    r.headers = {{"X-Answer", "42"}};
    ASSERT_TRUE(service_->script_route("GET", "/missing", r));

    core::http_request_simple request("Palvex Test Agent", 10);
    request.set_url(url("/missing?q=1"));
    double time = -1;
    ASSERT_EQ(request.get(time), completion_code::success);
    EXPECT_EQ(request.get_response_code(), 404);
    EXPECT_EQ(http_testing::body_of(request), "not here");
    EXPECT_EQ(core::get_header_value(request.get_header(), "x-answer"), "42");
    EXPECT_GT(time, 0.0);

    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].query, "q=1");
    EXPECT_EQ(header(received[0], "User-Agent"), "Palvex Test Agent");
    EXPECT_EQ(header(received[0], "Accept-Encoding"), "gzip");
}

TEST_F(http_request_service_test, header_options_reach_the_service)
{
    ASSERT_TRUE(service_->script_route("GET", "/headers", answer("ok")));
    struct case_t
    {
        std::function<void(core::http_request_simple&)> set;
        const char* name;
        QString expected;
    };
    const case_t cases[] = {
        {[](auto& _r) { _r.set_etag("v1"); }, "If-None-Match", "\"v1\""},
        {[](auto& _r) { _r.set_etag(""); }, "If-None-Match", ""},
        {[](auto& _r) { _r.set_custom_header("X-One: 1"); }, "X-One", "1"},
        {[](auto& _r) { _r.set_range(0, 99); }, "Range", "bytes=0-99"},
        {[](auto& _r) { _r.set_range(0, 0); }, "Range", ""},
        {[](auto& _r) { _r.set_range(-1, 100); }, "Range", ""},
        {[](auto& _r) { _r.set_if_modified_since(1700000000); }, "If-Modified-Since", "Tue, 14 Nov 2023 22:13:20 GMT"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(service_->clear());
        ASSERT_TRUE(service_->script_route("GET", "/headers", answer("ok")));
        core::http_request_simple request("test", 10);
        request.set_url(url("/headers"));
        c.set(request);
        ASSERT_EQ(request.get(), completion_code::success) << c.name;
        const auto received = service_->requests();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(header(received[0], c.name), c.expected) << c.name;
    }
}

TEST_F(http_request_service_test, keep_alive_is_asked_for_once)
{
    ASSERT_TRUE(service_->script_route("GET", "/alive", answer("ok")));
    core::http_request_simple request("test", 10);
    request.set_url(url("/alive"));
    request.set_keep_alive();
    request.set_keep_alive();
    ASSERT_EQ(request.get(), completion_code::success);
    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 1u);
    int count = 0;
    for (const auto& [name, value] : received[0].headers)
        count += name.compare("Connection", Qt::CaseInsensitive) == 0 ? 1 : 0;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(header(received[0], "Connection"), "keep-alive");
}

TEST_F(http_request_service_test, post_bodies_go_only_with_post)
{
    ASSERT_TRUE(service_->script_route("POST", "/send", answer("sent")));
    ASSERT_TRUE(service_->script_route("GET", "/send", answer("got")));
    ASSERT_TRUE(service_->script_route("DELETE", "/send", answer("deleted")));

    core::http_request_simple request("test", 10);
    request.set_url(url("/send"));
    request.push_post_parameter("b", "");
    request.push_post_parameter("a", "1");
    ASSERT_EQ(request.post(), completion_code::success);
    ASSERT_EQ(request.get(), completion_code::success);
    ASSERT_EQ(request.del(), completion_code::success);
    // The output stream is not emptied between sends.
    EXPECT_EQ(http_testing::body_of(request), "sentgotdeleted");

    const std::string raw = "{\"raw\":true}";
    core::http_request_simple with_data("test", 10);
    with_data.set_url(url("/send"));
    with_data.push_post_parameter("ignored", "1");
    with_data.set_post_data(raw.data(), static_cast<int32_t>(raw.size()), false);
    ASSERT_EQ(with_data.post(), completion_code::success);

    core::http_request_simple empty("test", 10);
    empty.set_url(url("/send"));
    ASSERT_EQ(empty.post(), completion_code::success);

    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 5u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, "a=1&b=");
    EXPECT_EQ(received[1].method, "GET");
    EXPECT_EQ(received[1].body, "");
    EXPECT_EQ(received[2].method, "DELETE");
    EXPECT_EQ(received[2].body, "");
    EXPECT_EQ(received[3].body, QByteArray::fromStdString(raw));
    EXPECT_EQ(received[4].method, "POST");
    EXPECT_EQ(received[4].body, "");
    EXPECT_EQ(header(received[4], "Content-Length"), "0");
}

TEST_F(http_request_service_test, a_multipart_form_carries_fields_and_files)
{
    ASSERT_TRUE(service_->script_route("POST", "/upload", answer("ok")));
    const auto file_path = dir_.file(QStringLiteral("photo.jpg"));
    {
        QFile file(file_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("JPEGDATA");
    }
    {
        QFile file(dir_.file(QStringLiteral("empty.bin")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    core::http_request_simple request("test", 10);
    request.set_url(url("/upload"));
    request.set_post_form(true);
    request.push_post_form_parameter("title", "holiday");
    request.push_post_form_parameter("skipped", "");
    // A backslash separates too (Windows-made paths); here it is part of the file's name.
    const auto mixed_path = dir_.file(QStringLiteral("x\\second.jpg"));
    {
        QFile file(mixed_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("SECOND");
    }
    request.push_post_form_file(u"mixed", mixed_path.toStdU16String());
    request.push_post_form_file(u"photo", QDir::toNativeSeparators(file_path).toStdU16String());
    request.push_post_form_file(u"missing", dir_.file(QStringLiteral("none.jpg")).toStdU16String());
    request.push_post_form_file(u"empty", dir_.file(QStringLiteral("empty.bin")).toStdU16String());
    core::tools::binary_stream first;
    first.write("first part");
    core::tools::binary_stream second;
    second.write("second part");
    request.push_post_form_filedata("blob", std::move(first));
    request.push_post_form_filedata("blob", std::move(second));
    request.push_post_form_filedata("", core::tools::binary_stream());
    request.push_post_form_filedata("nothing", core::tools::binary_stream());
    ASSERT_EQ(request.post(), completion_code::success);

    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 1u);
    const auto& body = received[0].body;
    EXPECT_TRUE(header(received[0], "Content-Type").startsWith("multipart/form-data; boundary="));
    EXPECT_TRUE(body.contains("name=\"title\"\r\n\r\nholiday"));
    EXPECT_FALSE(body.contains("name=\"skipped\""));
    EXPECT_TRUE(body.contains("name=\"photo\"; filename=\"photo.jpg\"\r\nContent-Type: application/octet-stream\r\n\r\nJPEGDATA"));
    EXPECT_TRUE(body.contains("name=\"mixed\"; filename=\"second.jpg\"\r\nContent-Type: application/octet-stream\r\n\r\nSECOND"));
    EXPECT_FALSE(body.contains("name=\"missing\""));
    EXPECT_FALSE(body.contains("name=\"empty\""));
    EXPECT_FALSE(body.contains("name=\"nothing\""));
    const auto first_at = body.indexOf("filename=\"blob\"\r\nContent-Type: application/octet-stream\r\n\r\nfirst part");
    const auto second_at = body.indexOf("filename=\"blob\"\r\nContent-Type: application/octet-stream\r\n\r\nsecond part");
    EXPECT_GE(first_at, 0);
    EXPECT_GT(second_at, first_at);
    // Text fields come before every file part.
    EXPECT_LT(body.indexOf("name=\"title\""), body.indexOf("filename="));
}

TEST_F(http_request_service_test, a_get_url_longer_than_the_limit_is_refused_before_sending)
{
    ASSERT_TRUE(service_->script_route("GET", "/long", answer("ok")));
    ASSERT_TRUE(service_->script_route("POST", "/long", answer("ok")));
    const auto base = url("/long?x=");
    const auto url_of_length = [&](size_t _length) { return base + std::string(_length - base.size(), 'a'); };

    core::http_request_simple exact("test", 10);
    exact.set_url(url_of_length(3500));
    ASSERT_EQ(exact.get_url().size(), 3500u);
    EXPECT_EQ(exact.get(), completion_code::success);

    testing_support::log_capture log;
    core::http_request_simple too_long("test", 10);
    too_long.set_url(url_of_length(3501));
    too_long.set_normalized_url("long_get");
    double time = 12.5;
    EXPECT_EQ(too_long.get(time), completion_code::failed);
    EXPECT_EQ(too_long.get_response_code(), 414);
    EXPECT_EQ(time, 12.5);
    EXPECT_TRUE(log.contains("send_request: too long url 3501 > 3500 [GET long_get]"));

    core::http_request_simple too_long_async("test", 10);
    too_long_async.set_url(url_of_length(3600));
    too_long_async.set_normalized_url("long_async");
    std::vector<completion_code> codes;
    too_long_async.get_async([&](completion_code _code) { codes.push_back(_code); });
    EXPECT_EQ(codes, std::vector<completion_code>{completion_code::failed});
    EXPECT_EQ(too_long_async.get_response_code(), 414);
    EXPECT_TRUE(log.contains("send_request_async: too long url 3600 > 3500 [GET long_async]"));

    core::http_request_simple long_post("test", 10);
    long_post.set_url(url_of_length(3600));
    EXPECT_EQ(long_post.post(), completion_code::success);

    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[1].method, "POST");
}

TEST_F(http_request_service_test, a_non_blocking_send_calls_its_handler_once_on_a_transfer_thread)
{
    ASSERT_TRUE(service_->script_route("GET", "/async", answer("async body", 201)));
    auto request = std::make_shared<core::http_request_simple>("test", 1);
    request->set_url(url("/async"));
    std::promise<std::pair<completion_code, std::thread::id>> done;
    request->get_async([&done, request](completion_code _code) { done.set_value({_code, std::this_thread::get_id()}); });
    const auto [code, thread] = done.get_future().get();
    EXPECT_EQ(code, completion_code::success);
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(request->get_response_code(), 201);
    EXPECT_EQ(http_testing::body_of(*request), "async body");
}

TEST_F(http_request_service_test, answers_are_decoded_and_may_go_straight_to_a_file)
{
    fake_response gz = answer(QByteArray(5000, 'g'));
    gz.encoding = "gzip";
    ASSERT_TRUE(service_->script_route("GET", "/gzip", gz));

    core::http_request_simple request("test", 10);
    request.set_url(url("/gzip"));
    ASSERT_EQ(request.get(), completion_code::success);
    EXPECT_EQ(http_testing::body_of(request), std::string(5000, 'g'));

    const auto path = dir_.file(QStringLiteral("download.bin"));
    std::ofstream file(path.toStdString(), std::ios::binary);
    auto stream = std::make_shared<core::tools::file_output_stream>(std::move(file));
    core::http_request_simple download("test", 200);
    download.set_url(url("/gzip"));
    download.set_output_stream(stream);
    ASSERT_EQ(download.get(), completion_code::success);
    EXPECT_FALSE(download.get_response());
    stream->flush();
    EXPECT_EQ(http_testing::read_text_file(path), std::string(5000, 'g'));
}

TEST_F(http_request_service_test, bodies_are_compressed_only_when_that_saves_bytes)
{
    ASSERT_TRUE(service_->script_route("POST", "/compressed", answer("ok")));
    testing_support::log_capture log;

    const std::string big(4000, '{');
    core::http_request_simple large("test", 10);
    large.set_url(url("/compressed"));
    large.set_compression_auto();
    EXPECT_TRUE(large.is_compressed());
    large.set_post_data(big.data(), static_cast<int32_t>(big.size()), false);
    ASSERT_EQ(large.post(), completion_code::success);

    const std::string tiny = "{\"a\":1}";
    core::http_request_simple small("test", 10);
    small.set_url(url("/compressed"));
    small.set_compression_auto();
    small.set_post_data(tiny.data(), static_cast<int32_t>(tiny.size()), true);
    ASSERT_EQ(small.post(), completion_code::success);

    const auto received = service_->requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(header(received[0], "Content-Encoding"), "gzip");
    EXPECT_LT(received[0].raw_body.size(), 100);
    EXPECT_EQ(received[0].body, QByteArray::fromStdString(big));
    EXPECT_EQ(header(received[1], "Content-Encoding"), "");
    EXPECT_EQ(received[1].body, QByteArray::fromStdString(tiny));
    EXPECT_TRUE(log.contains("*** compressed size >= original size; sent without compression"));
    // The log shows the body as it was before compression.
    EXPECT_TRUE(log.contains(QString::fromStdString(big)));
}

TEST_F(http_request_service_test, a_download_that_cannot_be_stored_fails)
{
    ASSERT_TRUE(service_->script_route("GET", "/small", answer("small body")));
    ASSERT_TRUE(service_->script_route("GET", "/large", answer(QByteArray(1 << 20, 'L'))));
    for (const char* path : {"/small", "/large"})
    {
        std::ofstream full("/dev/full", std::ios::binary);
        ASSERT_TRUE(full.is_open());
        core::http_request_simple download("test", 200);
        download.set_url(url(path));
        download.set_output_stream(std::make_shared<core::tools::file_output_stream>(std::move(full)));
        EXPECT_EQ(download.get(), completion_code::failed) << path;
    }
}
