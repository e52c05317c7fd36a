#pragma once

#include <QByteArray>
#include <QDebug>
#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeType>
#include <QSharedData>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

// Id -> text tables of the records below; built before main, read-only afterwards.
namespace HttpTables
{
    using Table = QHash<int, const char*>;
    const Table& contentTypes();
    const Table& methods();
    const Table& knownHeaders();
    // The text of an id, or null when the table has none.
    const char* text(const Table& table, int id);
} // namespace HttpTables

class HttpMessageData : public QSharedData
{
public:
    virtual ~HttpMessageData() = default;
    virtual HttpMessageData* clone() const { return new HttpMessageData(*this); }

    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
    QString name;
    QString tag;
    int kind = 0;
};

class HttpRequestData : public HttpMessageData
{
public:
    HttpMessageData* clone() const override { return new HttpRequestData(*this); }

    QUrl url;
    QByteArray customMethod;
    int method = -1;
    int flags = 0;
    qint64 timeout = 30000;
};

class HttpResponseData : public HttpMessageData
{
public:
    HttpMessageData* clone() const override { return new HttpResponseData(*this); }
    void readHeaders(QByteArray&& headerBytes);

    QString version;
    int httpCode = -1;
    int curlCode = -1;
};

class HttpMessage
{
public:
    enum ContentType
    {
        Binary = 0,
        Json = 1,
        FormUrlEncoded = 2,
        TextPlain = 3,
        TextHtml = 4,
    };

    enum KnownHeader
    {
        CacheControl = 0,
        Connection,
        ContentLength,
        ContentMd5,
        ContentTypeHeader, // 4
        Date,
        Pragma,
        TransferEncoding,
        Via,
        Warning,
        Accept, // 10
        AcceptCharset,
        AcceptEncoding,
        AcceptLanguage,
        Authorization,
        Cookie,
        Expect,
        From,
        Host,
        IfMatch,
        IfModifiedSince, // 20
        IfNoneMatch,
        IfRange,
        IfUnmodifiedSince,
        MaxForwards,
        ProxyAuthorization,
        Range,
        Referer,
        Te,
        Upgrade,
        UserAgent, // 30
        AcceptRanges,
        Age,
        Allow,
        ContentEncoding,
        ContentLanguage,
        ContentLocation,
        ContentDisposition,
        ContentRange,
        ContentSecurityPolicy,
        ETag, // 40
        Expires,
        LastModified,
        Link,
        Location,
        P3p,
        ProxyAuthenticate,
        Refresh,
        RetryAfter,
        Server,
        SetCookie, // 50
        Trailer,
        Vary,
        WwwAuthenticate, // 53
    };

    using Headers = QHash<QByteArray, QByteArray>;

    QString name() const { return d->name; }
    void setName(const QString& name);
    QString tag() const { return d->tag; }
    void setTag(const QString& tag);
    int kind() const { return d->kind; }
    void setKind(int kind);

    QByteArray body() const { return d->body; }
    Headers headers() const { return d->headers; }
    QByteArray header(const QByteArray& name, const QByteArray& defaultValue = {}) const;
    QByteArray header(KnownHeader id, const QByteArray& defaultValue = {}) const;
    void setRawHeader(const QByteArray& name, const QByteArray& value);
    void setHeader(KnownHeader id, const QByteArray& value);

    QImage toImage() const;
    QJsonDocument toJson(QJsonParseError* error = nullptr) const;
    QMimeType mimeTypeFromBody() const;
    QMimeType mimeTypeFromHeader() const;
    ContentType contentType() const;

protected:
    explicit HttpMessage(HttpMessageData* data);
    // Gives this message a record of its own before a change.
    void detach();

    QExplicitlySharedDataPointer<HttpMessageData> d;
};

class HttpRequest : public HttpMessage
{
public:
    enum Method
    {
        None = -1,
        Get = 0,
        Post = 1,
        Put = 2,
        Head = 3,
        Delete = 4,
    };

    enum Flag
    {
        FollowLocation = 0x1,
        TcpKeepAlive = 0x2,
    };

    HttpRequest();

    QUrl url() const { return data()->url; }
    void setUrl(const QUrl& url);
    QUrlQuery query() const;
    void setQuery(const QUrlQuery& query);
    int method() const { return data()->method; }
    void setMethod(int method);
    void setCustomMethod(const QByteArray& name);
    QByteArray methodName() const;
    int flags() const { return data()->flags; }
    void setFlags(int flags);
    qint64 timeout() const { return data()->timeout; }
    void setTimeout(qint64 timeout);
    void setContentType(ContentType id);
    void setBody(const QByteArray& body);
    void setBody(const QJsonObject& object);

private:
    const HttpRequestData* data() const { return static_cast<const HttpRequestData*>(d.constData()); }
    HttpRequestData* mutableData();
};

class HttpResponse : public HttpMessage
{
public:
    HttpResponse();
    HttpResponse(int curlCode, QByteArray&& headerBytes, const QByteArray& body);

    int curlCode() const { return data()->curlCode; }
    int httpCode() const { return data()->httpCode; }
    QString version() const { return data()->version; }

private:
    const HttpResponseData* data() const { return static_cast<const HttpResponseData*>(d.constData()); }
};

QDebug operator<<(QDebug debug, const HttpRequest& request);
QDebug operator<<(QDebug debug, const HttpResponse& response);
