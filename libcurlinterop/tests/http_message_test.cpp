#include "libcurlinterop/src/data_masking.h"
#include "libcurlinterop/src/http_message.h"
#include "tests/support/log_capture.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace
{
    template <typename T> std::string logForm(const T& _message)
    {
        QString out;
        QDebug(&out).nospace() << _message;
        return out.toStdString();
    }

    HttpResponse response(const QByteArray& _headers)
    {
        return HttpResponse(0, QByteArray(_headers), "body");
    }
} // namespace

TEST(http_tables, known_texts_and_missing_ids)
{
    EXPECT_STREQ(HttpTables::text(HttpTables::knownHeaders(), 4), "content-type");
    EXPECT_STREQ(HttpTables::text(HttpTables::knownHeaders(), 22), "if-Range");
    EXPECT_STREQ(HttpTables::text(HttpTables::knownHeaders(), 30), "user-agent");
    EXPECT_STREQ(HttpTables::text(HttpTables::knownHeaders(), 53), "www-authenticate");
    EXPECT_STREQ(HttpTables::text(HttpTables::contentTypes(), 1), "application/json;charset=utf-8");
    EXPECT_STREQ(HttpTables::text(HttpTables::methods(), 4), "DELETE");
    EXPECT_EQ(HttpTables::knownHeaders().size(), 54);
    for (const auto* table : {&HttpTables::contentTypes(), &HttpTables::methods()})
    {
        EXPECT_EQ(HttpTables::text(*table, -1), nullptr);
        EXPECT_EQ(HttpTables::text(*table, 5), nullptr);
    }
    EXPECT_EQ(HttpTables::text(HttpTables::knownHeaders(), 54), nullptr);
}

TEST(http_response, first_status_line_and_first_header_block_decide)
{
    const auto r = response("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\nHTTP/1.1 404 Not Found\r\nServer: x\r\n\r\n");
    EXPECT_EQ(r.version(), "1.1");
    EXPECT_EQ(r.httpCode(), 200);
    EXPECT_EQ(r.curlCode(), 0);
    ASSERT_EQ(r.headers().size(), 1);
    EXPECT_EQ(r.header("Content-Type"), "text/html");

    const auto h2 = response("HTTP/2 301\r\nlocation: /a\r\n\r\n");
    EXPECT_EQ(h2.version(), "2");
    EXPECT_EQ(h2.httpCode(), 301);
    EXPECT_EQ(h2.header(HttpMessage::Location), "/a");

    const auto none = response("Server: x\r\n");
    EXPECT_TRUE(none.version().isEmpty());
    EXPECT_EQ(none.httpCode(), -1);
}

TEST(http_response, header_lines)
{
    testing_support::log_capture log;
    const auto r = response("HTTP/1.1 200 OK\nX-Empty:\nA: 1\nA:   2\n");
    EXPECT_TRUE(log.contains("empty value for header X-Empty"));
    EXPECT_TRUE(r.headers().contains("X-Empty"));
    EXPECT_EQ(r.header("X-Empty", "default"), "");
    EXPECT_EQ(r.header("A"), "2");

    // Long lines come in pieces of 256 characters.
    const QByteArray value(300 - 3, 'v');
    const auto longLine = response("HTTP/1.1 200 OK\nL: " + value + "\n");
    EXPECT_EQ(longLine.header("L").size(), 256 - 3);
}

TEST(http_message, known_header_lookup_is_exact)
{
    EXPECT_EQ(response("HTTP/1.1 200 OK\ncontent-type: a/b\n").header(HttpMessage::ContentTypeHeader), "a/b");
    EXPECT_EQ(response("HTTP/1.1 200 OK\nContent-Type: a/b\n").header(HttpMessage::ContentTypeHeader, "none"), "none");
}

TEST(http_request, bodies_set_content_type)
{
    HttpRequest json;
    json.setBody(QJsonObject{{"a", 1}});
    EXPECT_EQ(json.body(), R"({"a":1})");
    EXPECT_EQ(json.header("content-type"), "application/json;charset=utf-8");
    EXPECT_EQ(json.contentType(), HttpMessage::Json);

    HttpRequest bytes;
    bytes.setBody(QByteArray("xyz"));
    EXPECT_EQ(bytes.header(HttpMessage::ContentTypeHeader), "application/binary");

    bytes.setRawHeader("content-type", "application/json");
    EXPECT_EQ(bytes.contentType(), HttpMessage::Binary);
    bytes.setRawHeader("", "ignored");
    EXPECT_FALSE(bytes.headers().contains(""));
}

TEST(http_request, methods)
{
    HttpRequest r;
    EXPECT_EQ(r.method(), HttpRequest::None);
    EXPECT_TRUE(r.methodName().isEmpty());
    r.setCustomMethod("PATCH");
    EXPECT_EQ(r.methodName(), "PATCH");
    EXPECT_EQ(r.method(), HttpRequest::None);
    r.setMethod(HttpRequest::Post);
    EXPECT_EQ(r.methodName(), "POST");
}

TEST(http_request, copies_are_independent)
{
    HttpRequest a;
    a.setUrl(QUrl("https://a.example/"));
    a.setMethod(HttpRequest::Post);
    a.setFlags(HttpRequest::FollowLocation);
    a.setTimeout(5);
    HttpRequest b = a;
    b.setUrl(QUrl("https://b.example/"));
    b.setTimeout(7);
    EXPECT_EQ(a.url(), QUrl("https://a.example/"));
    EXPECT_EQ(a.method(), HttpRequest::Post);
    EXPECT_EQ(a.flags(), HttpRequest::FollowLocation);
    EXPECT_EQ(a.timeout(), 5);
    EXPECT_EQ(b.method(), HttpRequest::Post); // the copy keeps the request's own fields
    EXPECT_EQ(b.timeout(), 7);
}

TEST(http_request, log_forms_mask_url_body_and_credentials)
{
    HttpRequest get;
    get.setName("n");
    get.setTag("t");
    get.setMethod(HttpRequest::Get);
    get.setUrl(QUrl("https://h.example/p"));
    EXPECT_EQ(logForm(get), "[n]: 't' GET https://h.example/p  ");

    DataMasking::addPattern("token", DataMasking::ExactMatch | DataMasking::JsonKey, DataMasking::Token);
    HttpRequest post = get;
    post.setMethod(HttpRequest::Post);
    post.setUrl(QUrl("https://h.example/p?token=abc&x=1"));
    post.setBody(QJsonObject{{"token", "secret"}});
    post.setRawHeader("Authorization", "Bearer xy");
    const std::string form = logForm(post);
    EXPECT_EQ(form.find("secret"), std::string::npos) << form;
    EXPECT_EQ(form.find("abc"), std::string::npos) << form;
    EXPECT_EQ(form.find("Bearer"), std::string::npos) << form;
    EXPECT_NE(form.find(R"({"token":"******"})"), std::string::npos) << form;
    EXPECT_NE(form.find("?token=***&x=1"), std::string::npos) << form;

    HttpResponse r(7, QByteArray("HTTP/1.1 500 x\r\n"), R"({"token":"zz"})");
    r.setName("n");
    EXPECT_EQ(logForm(r), R"([n] HTTP code:500 CURL code:7  {"token":"**"})");
    DataMasking::clearPatterns();
}
