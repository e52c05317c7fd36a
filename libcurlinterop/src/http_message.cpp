#include "libcurlinterop/src/http_message.h"
#include "libcurlinterop/src/data_masking.h"

#include <QJsonParseError>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTextStream>

namespace HttpTables
{
    namespace
    {
        const Table contentTypeTable = {
            {0, "application/binary"}, {1, "application/json;charset=utf-8"}, {2, "application/x-www-form-urlencoded"}, {3, "text/plain"},
            {4, "text/html"},
        };

        const Table methodTable = {{0, "GET"}, {1, "POST"}, {2, "PUT"}, {3, "HEAD"}, {4, "DELETE"}};

        Table makeHeaderTable()
        {
            static const char* const names[] = {
                "cache-control",
                "connection",
                "content-length",
                "content-md5",
                "content-type",
                "date",
                "pragma",
                "transfer-encoding",
                "via",
                "warning",
                "accept",
                "accept-charset",
                "accept-encoding",
                "accept-language",
                "authorization",
                "cookie",
                "expect",
                "from",
                "host",
                "if-match",
                "if-modified-since",
                "if-none-match",
                "if-Range",
                "if-unmodified-since",
                "max-forwards",
                "proxy-authorization",
                "range",
                "referer",
                "te",
                "upgrade",
                "user-agent",
                "accept-ranges",
                "age",
                "allow",
                "content-encoding",
                "content-language",
                "content-location",
                "content-disposition",
                "content-range",
                "content-security-policy",
                "etag",
                "expires",
                "last-modified",
                "link",
                "location",
                "p3p",
                "proxy-authenticate",
                "refresh",
                "retry-after",
                "server",
                "set-cookie",
                "trailer",
                "vary",
                "www-authenticate",
            };
            Table table;
            int id = 0;
            for (const char* name : names)
                table.insert(id++, name);
            return table;
        }

        const Table headerTable = makeHeaderTable();
    } // namespace

    const Table& contentTypes()
    {
        return contentTypeTable;
    }
    const Table& methods()
    {
        return methodTable;
    }
    const Table& knownHeaders()
    {
        return headerTable;
    }

    const char* text(const Table& table, int id)
    {
        return table.value(id, nullptr);
    }
} // namespace HttpTables

namespace
{
    QByteArray tableText(const HttpTables::Table& table, int id)
    {
        const char* text = HttpTables::text(table, id);
        return text ? QByteArray(text) : QByteArray();
    }

    // Credentials travel in these headers; their values never reach the log.
    bool isSecretHeader(const QByteArray& name)
    {
        const QByteArray lower = name.toLower();
        return lower == "authorization" || lower == "proxy-authorization" || lower == "cookie" || lower == "set-cookie";
    }

    void writeHeaders(QDebug& debug, const HttpMessage::Headers& headers)
    {
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        {
            const QByteArray value = isSecretHeader(it.key()) ? QByteArray(it.value().size(), '*') : it.value();
            debug << '[' << QString::fromUtf8(it.key()) << ':' << QString::fromUtf8(value) << ']';
        }
    }
} // namespace

HttpMessage::HttpMessage(HttpMessageData* data) : d(data)
{
    if (!data)
        qFatal("internal HttpMessageData pointer is not set to an instance of an object");
}

void HttpMessage::detach()
{
    if (d->ref.loadRelaxed() > 1)
        d = QExplicitlySharedDataPointer<HttpMessageData>(d->clone());
}

void HttpMessage::setName(const QString& name)
{
    detach();
    d->name = name;
}

void HttpMessage::setTag(const QString& tag)
{
    detach();
    d->tag = tag;
}

void HttpMessage::setKind(int kind)
{
    detach();
    d->kind = kind;
}

QByteArray HttpMessage::header(const QByteArray& name, const QByteArray& defaultValue) const
{
    return d->headers.value(name, defaultValue);
}

QByteArray HttpMessage::header(KnownHeader id, const QByteArray& defaultValue) const
{
    const QByteArray name = tableText(HttpTables::knownHeaders(), id);
    if (name.isEmpty())
        return defaultValue;
    return header(name, defaultValue);
}

void HttpMessage::setRawHeader(const QByteArray& name, const QByteArray& value)
{
    if (name.isEmpty())
        return;
    detach();
    d->headers.insert(name, value);
}

void HttpMessage::setHeader(KnownHeader id, const QByteArray& value)
{
    setRawHeader(tableText(HttpTables::knownHeaders(), id), value);
}

QImage HttpMessage::toImage() const
{
    return QImage::fromData(d->body);
}

QJsonDocument HttpMessage::toJson(QJsonParseError* error) const
{
    return QJsonDocument::fromJson(d->body, error);
}

QMimeType HttpMessage::mimeTypeFromBody() const
{
    return QMimeDatabase().mimeTypeForData(d->body);
}

QMimeType HttpMessage::mimeTypeFromHeader() const
{
    return QMimeDatabase().mimeTypeForName(QString::fromLatin1(header(ContentTypeHeader)));
}

HttpMessage::ContentType HttpMessage::contentType() const
{
    const QByteArray value = header(ContentTypeHeader);
    const auto& table = HttpTables::contentTypes();
    for (auto it = table.cbegin(); it != table.cend(); ++it)
    {
        if (value == it.value())
            return ContentType(it.key());
    }
    return Binary;
}

HttpRequest::HttpRequest() : HttpMessage(new HttpRequestData) {}

HttpRequestData* HttpRequest::mutableData()
{
    detach();
    return static_cast<HttpRequestData*>(d.data());
}

void HttpRequest::setUrl(const QUrl& url)
{
    mutableData()->url = url;
}

QUrlQuery HttpRequest::query() const
{
    return QUrlQuery(data()->url.query(QUrl::PrettyDecoded));
}

void HttpRequest::setQuery(const QUrlQuery& query)
{
    mutableData()->url.setQuery(query);
}

void HttpRequest::setMethod(int method)
{
    auto* data = mutableData();
    data->method = method;
    data->customMethod.clear();
}

void HttpRequest::setCustomMethod(const QByteArray& name)
{
    auto* data = mutableData();
    data->customMethod = name;
    data->method = None;
}

QByteArray HttpRequest::methodName() const
{
    if (!data()->customMethod.isEmpty())
        return data()->customMethod;
    return tableText(HttpTables::methods(), data()->method);
}

void HttpRequest::setFlags(int flags)
{
    mutableData()->flags = flags;
}

void HttpRequest::setTimeout(qint64 timeout)
{
    mutableData()->timeout = timeout;
}

void HttpRequest::setContentType(ContentType id)
{
    const QByteArray text = tableText(HttpTables::contentTypes(), id);
    const QByteArray name = tableText(HttpTables::knownHeaders(), ContentTypeHeader);
    if (!name.isEmpty())
        setRawHeader(name, text);
}

void HttpRequest::setBody(const QByteArray& body)
{
    mutableData()->body = body;
    setContentType(Binary);
}

void HttpRequest::setBody(const QJsonObject& object)
{
    mutableData()->body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    setContentType(Json);
}

HttpResponse::HttpResponse() : HttpMessage(new HttpResponseData) {}

HttpResponse::HttpResponse(int curlCode, QByteArray&& headerBytes, const QByteArray& body) : HttpMessage(new HttpResponseData)
{
    auto* data = static_cast<HttpResponseData*>(d.data());
    data->curlCode = curlCode;
    data->body = body;
    data->readHeaders(std::move(headerBytes));
}

void HttpResponseData::readHeaders(QByteArray&& headerBytes)
{
    static const QString patternText =
        QStringLiteral(R"((?>\ )*(?>HTTP\/(?<%1>[0-9.]+)) (?<%2>[0-9]+)|(?<%3>[\w-]+?):(?> )*(?<%4>.*))")
            .arg(QStringLiteral("version"), QStringLiteral("code"), QStringLiteral("key"), QStringLiteral("value"));
    static const QRegularExpression expression(patternText, QRegularExpression::CaseInsensitiveOption);

    const QByteArray bytes = std::move(headerBytes);
    QTextStream stream(bytes, QIODevice::ReadOnly);
    QString line;
    while (stream.readLineInto(&line, 256) && !line.isEmpty())
    {
        const QRegularExpressionMatch match = expression.match(line);
        if (!match.hasMatch())
            continue;
        const QString versionGroup = match.captured(QStringLiteral("version"));
        if (!versionGroup.isEmpty() && version.isEmpty())
            version = versionGroup;
        const QString codeGroup = match.captured(QStringLiteral("code"));
        if (!codeGroup.isEmpty() && httpCode == -1)
            httpCode = codeGroup.toInt(nullptr, 10);
        const QString key = match.captured(QStringLiteral("key"));
        if (!key.isEmpty())
        {
            const QString value = match.captured(QStringLiteral("value"));
            if (value.isEmpty())
                qWarning().noquote() << "empty value for header" << key;
            headers.insert(key.toUtf8(), value.toUtf8());
        }
    }
}

QDebug operator<<(QDebug debug, const HttpRequest& request)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace();
    debug << '[' << request.name() << "]: '" << request.tag() << "' " << QString::fromUtf8(request.methodName()) << ' '
          << DataMasking::masked(request.url()) << ' ';
    writeHeaders(debug, request.headers());
    const QByteArray body = request.body();
    debug << ' ' << DataMasking::masked(body);
    return debug;
}

QDebug operator<<(QDebug debug, const HttpResponse& response)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace();
    debug << '[' << response.name() << ']' << " HTTP code:" << response.httpCode() << " CURL code:" << response.curlCode() << ' ';
    writeHeaders(debug, response.headers());
    const QByteArray body = response.body();
    debug << ' ' << DataMasking::masked(body);
    return debug;
}
