#include "tests/support/fake_service.h"

#include <QTemporaryDir>
#include <QFile>
#include <curl/curl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using testing_support::fake_certificate;
using testing_support::fake_response;
using testing_support::fake_service;

namespace
{
    struct transfer
    {
        CURLcode code = CURLE_OK;
        long status = 0;
        std::string body;
        std::string headers;
    };

    size_t append(char* _data, size_t _size, size_t _count, void* _out)
    {
        static_cast<std::string*>(_out)->append(_data, _size * _count);
        return _size * _count;
    }

    transfer fetch(const fake_service& _service, const QString& _path, const char* _post = nullptr, long _version = CURL_HTTP_VERSION_1_1)
    {
        transfer t;
        CURL* curl = curl_easy_init();
        const QByteArray url = (_service.base_url() + _path).toUtf8();
        const QByteArray ca = _service.ca_path().toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(curl, CURLOPT_PROXY, ""); // loopback only, whatever the environment says
        curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, _version);
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t.body);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, append);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t.headers);
        curl_slist* headers = curl_slist_append(nullptr, "X-Client: palvex-test");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        if (_post)
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, _post);
        t.code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &t.status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return t;
    }

    class fake_service_test : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE(service_.is_running()) << service_.error().toStdString(); }
        fake_service service_;
    };
} // namespace

TEST_F(fake_service_test, scripted_answer_reaches_curl_and_request_is_recorded)
{
    fake_response r;
    r.status = 201;
    r.headers = {{"X-Answer", "42"}};
    r.body = "{\"status\": \"ok\"}";
    r.encoding = "zstd";
    ASSERT_TRUE(service_.script_route("POST", "/api/send", r, {{"kind", "text"}}));

    const transfer t = fetch(service_, "/api/send?kind=text&to=a%20b", "message=hello");
    EXPECT_EQ(t.code, CURLE_OK) << curl_easy_strerror(t.code);
    EXPECT_EQ(t.status, 201);
    EXPECT_EQ(t.body, "{\"status\": \"ok\"}");
    EXPECT_NE(t.headers.find("X-Answer: 42"), std::string::npos);

    const auto requests = service_.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& q = requests.front();
    EXPECT_EQ(q.scheme, "https");
    EXPECT_EQ(q.method, "POST");
    EXPECT_EQ(q.path, "/api/send");
    EXPECT_EQ(q.query_item("to"), "a b");
    EXPECT_EQ(q.header("x-client"), "palvex-test");
    EXPECT_EQ(q.body, "message=hello");
    EXPECT_EQ(q.status, 201);

    EXPECT_TRUE(service_.clear());
    EXPECT_EQ(fetch(service_, "/api/send?kind=text", "x").status, 404);
    EXPECT_EQ(service_.requests().size(), 1u);
}

TEST_F(fake_service_test, transfer_outcomes_seen_by_curl)
{
    struct
    {
        const char* name;
        fake_response response;
        CURLcode code;
        long version = CURL_HTTP_VERSION_1_1;
    } cases[] = {
        {"responses in turn", {}, CURLE_OK},
        {"stall in body", {}, CURLE_OK},
        {"drop before headers", {}, CURLE_GOT_NOTHING},
        {"drop in body", {}, CURLE_PARTIAL_FILE},
        // HTTP/2 drops reset the stream
        {"h2 stall in body", {}, CURLE_OK, CURL_HTTP_VERSION_2TLS},
        {"h2 drop before headers", {}, CURLE_HTTP2_STREAM, CURL_HTTP_VERSION_2TLS},
        {"h2 drop in body", {}, CURLE_HTTP2_STREAM, CURL_HTTP_VERSION_2TLS},
    };
    cases[1].response.stall_seconds = cases[4].response.stall_seconds = 1;
    cases[2].response.drop = cases[5].response.drop = fake_response::drop_mode::before_headers;
    cases[3].response.drop = cases[6].response.drop = fake_response::drop_mode::in_body;
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.response.body = QByteArray(1000, 'x');
        ASSERT_TRUE(service_.script_route("GET", "/t", std::vector<fake_response>{c.response, fake_response{}}));
        const transfer t = fetch(service_, "/t", nullptr, c.version);
        EXPECT_EQ(t.code, c.code) << curl_easy_strerror(t.code);
        if (c.code == CURLE_OK)
        {
            EXPECT_EQ(t.body.size(), 1000u);
        }
        EXPECT_EQ(service_.requests().back().protocol, c.version == CURL_HTTP_VERSION_1_1 ? "http/1.1" : "h2");
        const transfer next = fetch(service_, "/t", nullptr, c.version);
        EXPECT_EQ(next.code, CURLE_OK);
        EXPECT_EQ(next.body, "");
    }
}

TEST_F(fake_service_test, certificates_not_chaining_to_the_test_ca_are_refused)
{
    ASSERT_TRUE(service_.script_route("GET", "/c", fake_response{}));
    for (auto cert : {fake_certificate::other_ca, fake_certificate::self_signed, fake_certificate::expired})
    {
        ASSERT_TRUE(service_.set_certificate(cert));
        EXPECT_EQ(fetch(service_, "/c").code, CURLE_PEER_FAILED_VERIFICATION) << service_.certificate_path().toStdString();
    }
    ASSERT_TRUE(service_.set_certificate(fake_certificate::good));
    EXPECT_EQ(fetch(service_, "/c").code, CURLE_OK);
}

TEST(fake_service_start, failure_to_start_is_reported_clearly)
{
    QTemporaryDir dir;
    const auto script = [&](const char* _name, const char* _text)
    {
        QFile f(dir.filePath(_name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(_text);
        return f.fileName();
    };
    const QString exits = script("exits.py", "import sys\nsys.exit(3)\n");
    const QString refuses = script("refuses.py", "print('{\"ready\": false, \"error\": \"openssl missing\"}')\n");

    EXPECT_NONFATAL_FAILURE(fake_service("/nonexistent/fake_service.py"), "script not found: /nonexistent/fake_service.py");
    EXPECT_NONFATAL_FAILURE(fake_service{exits}, "did not announce itself (exit code 3");
    EXPECT_NONFATAL_FAILURE(fake_service{refuses}, "could not start: openssl missing");

    std::unique_ptr<fake_service> failed;
    EXPECT_NONFATAL_FAILURE(failed = std::make_unique<fake_service>(refuses), "openssl missing");
    EXPECT_FALSE(failed->is_running());
    EXPECT_NONFATAL_FAILURE(failed->clear(), "clear: the service is not running (could not start: openssl missing)");
}
