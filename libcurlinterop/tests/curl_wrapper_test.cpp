#include "libcurlinterop/src/curl_easy.h"
#include "libcurlinterop/src/curl_multi.h"
#include "libcurlinterop/src/data_masking.h"
#include "tests/support/fake_service.h"
#include "tests/support/log_capture.h"

#include <QEventLoop>
#include <QJsonObject>
#include <QTimer>
#include <gtest/gtest.h>

using testing_support::fake_response;
using testing_support::fake_service;

namespace
{
    class curl_wrapper_test : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            qputenv("NO_PROXY", "127.0.0.1,localhost"); // loopback only, whatever the environment says
            qputenv("no_proxy", "127.0.0.1,localhost");
        }

        void SetUp() override
        {
            ASSERT_TRUE(service.is_running()) << service.error().toStdString();
            CurlMulti::setCaFile(service.ca_path());
        }

        void TearDown() override { CurlMulti::setCaFile({}); }

        // Runs the transfer from the event loop until it reports done; false on a time-out.
        static bool run(CurlTransfer& _transfer, const HttpRequest& _request, CURLcode& _result)
        {
            QEventLoop loop;
            bool finished = false;
            QObject::connect(&_transfer, &CurlEasy::done, &loop,
                             [&](CURLcode _code)
                             {
                                 _result = _code;
                                 finished = true;
                                 loop.quit();
                             });
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            _transfer.perform(_request);
            if (!finished)
                loop.exec();
            QObject::disconnect(&_transfer, &CurlEasy::done, &loop, nullptr);
            return finished;
        }

        HttpRequest request(const QString& _path, int _method)
        {
            HttpRequest r;
            r.setName("test/api");
            r.setTag("t1");
            r.setUrl(QUrl(service.base_url() + _path));
            r.setMethod(_method);
            return r;
        }

        fake_service service;
    };
} // namespace

TEST_F(curl_wrapper_test, get_from_event_loop_with_parsed_records)
{
    ASSERT_TRUE(service.script_route("GET", "/api/get", fake_response{200, {{"Content-Type", "application/json"}}, R"({"ok":1})"}));
    DataMasking::addPattern("aimsid", DataMasking::ExactMatch, DataMasking::SessionId);
    testing_support::log_capture log;

    CurlTransfer transfer;
    HttpRequest r = request("/api/get?aimsid=123.1234567890.1234567890:login&x=2", HttpRequest::Get);
    r.setRawHeader("X-Test", "1");
    CURLcode code = CURLE_FAILED_INIT;
    ASSERT_TRUE(run(transfer, r, code));
    EXPECT_EQ(code, CURLE_OK);
    EXPECT_FALSE(transfer.isRunning());
    EXPECT_TRUE(transfer.errorString().isEmpty());
    EXPECT_EQ(transfer.host(), "127.0.0.1");

    HttpResponse response(code, transfer.headers(), transfer.body());
    EXPECT_EQ(response.httpCode(), 200);
    EXPECT_EQ(response.curlCode(), 0);
    EXPECT_EQ(response.toJson(nullptr).object().value("ok").toInt(), 1);

    const auto requests = service.wait_for_requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].header("X-Test"), "1");
    EXPECT_EQ(requests[0].query_item("aimsid"), "123.1234567890.1234567890:login");

    EXPECT_TRUE(log.contains("aimsid=" + QString(25, '*') + ":login&x=2"));
    EXPECT_FALSE(log.contains("1234567890.1234567890"));
    DataMasking::clearPatterns();

    // The same host again reuses the pooled handle.
    transfer.reset();
    ASSERT_TRUE(run(transfer, request("/api/get", HttpRequest::Get), code));
    EXPECT_EQ(code, CURLE_OK);
    EXPECT_EQ(HttpResponse(code, transfer.headers(), transfer.body()).httpCode(), 200);
}

TEST_F(curl_wrapper_test, post_sends_json_body)
{
    ASSERT_TRUE(service.script_route("POST", "/api/post", fake_response{201, {}, "created"}));
    CurlTransfer transfer;
    HttpRequest r = request("/api/post", HttpRequest::Post);
    r.setBody(QJsonObject{{"a", "b"}});
    CURLcode code = CURLE_FAILED_INIT;
    ASSERT_TRUE(run(transfer, r, code));
    EXPECT_EQ(code, CURLE_OK);
    EXPECT_EQ(HttpResponse(code, transfer.headers(), transfer.body()).httpCode(), 201);
    const auto requests = service.wait_for_requests(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, R"({"a":"b"})");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json;charset=utf-8");
}

TEST_F(curl_wrapper_test, other_methods_go_out_as_get)
{
    ASSERT_TRUE(service.script_route("GET", "/api/other", fake_response{200, {}, "x"}));
    struct method_case
    {
        int method;
        QByteArray custom;
        QString logged;
    };
    const method_case cases[] = {{HttpRequest::Put, {}, "PUT"}, {HttpRequest::Delete, {}, "DELETE"}, {-1, "PATCH", "PATCH"}};
    for (const auto& c : cases)
    {
        testing_support::log_capture log;
        HttpRequest r = request("/api/other", c.method);
        if (!c.custom.isEmpty())
            r.setCustomMethod(c.custom);
        r.setBody(QByteArray("ignored"));
        CurlTransfer transfer;
        CURLcode code = CURLE_FAILED_INIT;
        ASSERT_TRUE(run(transfer, r, code));
        EXPECT_EQ(code, CURLE_OK);
        EXPECT_TRUE(log.contains("unknown http method: " + c.logged)) << log.lines().join('\n').toStdString();
    }
    const auto requests = service.wait_for_requests(3);
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& r : requests)
    {
        EXPECT_EQ(r.method, "GET");
        EXPECT_TRUE(r.body.isEmpty());
    }
}

TEST_F(curl_wrapper_test, failures_abort_and_untrusted_server)
{
    ASSERT_TRUE(service.script_route("GET", "/api/slow", fake_response{200, {}, "late", {}, {}, 3.0}));
    CurlTransfer transfer;
    int aborted = 0;
    int done = 0;
    QObject::connect(&transfer, &CurlEasy::aborted, [&] { ++aborted; });
    QObject::connect(&transfer, &CurlEasy::done, [&] { ++done; });

    // Abort of an idle transfer does nothing.
    transfer.abort();
    EXPECT_EQ(aborted, 0);

    transfer.perform(request("/api/slow", HttpRequest::Get));
    EXPECT_TRUE(transfer.isRunning());
    transfer.perform(request("/api/slow", HttpRequest::Get)); // ignored while running
    transfer.abort();
    EXPECT_FALSE(transfer.isRunning());
    EXPECT_EQ(aborted, 1);
    EXPECT_EQ(transfer.errorString(), "aborted");

    // A time-out is a failed transfer with curl's text.
    HttpRequest r = request("/api/slow", HttpRequest::Get);
    r.setTimeout(300);
    CURLcode code = CURLE_OK;
    ASSERT_TRUE(run(transfer, r, code));
    EXPECT_EQ(code, CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(transfer.errorString(), curl_easy_strerror(CURLE_OPERATION_TIMEDOUT));

    // Without the test CA the server is not trusted.
    CurlMulti::setCaFile({});
    ASSERT_TRUE(service.script_route("GET", "/api/get", fake_response{200, {}, "x"}));
    ASSERT_TRUE(run(transfer, request("/api/get", HttpRequest::Get), code));
    EXPECT_NE(code, CURLE_OK);

    // An invalid URL starts nothing.
    transfer.perform(HttpRequest());
    EXPECT_FALSE(transfer.isRunning());
    EXPECT_EQ(transfer.result(), CURLE_URL_MALFORMAT);
    EXPECT_EQ(aborted, 1);
}
