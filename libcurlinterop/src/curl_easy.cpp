#include "libcurlinterop/src/curl_easy.h"
#include "libcurlinterop/src/curl_multi.h"
#include "libcurlinterop/src/data_masking.h"

#include <QDebug>

class CurlEasyPrivate
{
public:
    explicit CurlEasyPrivate(CurlEasy* owner) : q(owner) {}
    ~CurlEasyPrivate() { curl_slist_free_all(headerList); }

    template <typename T> void setCurlOption(CURLoption option, T value)
    {
        if (curl_easy_setopt(handle, option, value) != CURLE_OK)
            qCritical().nospace() << "failed to set CURL option: " << int(option) << "=" << value;
    }
    void setCurlOption(CURLoption option, std::nullptr_t)
    {
        if (curl_easy_setopt(handle, option, nullptr) != CURLE_OK)
            qCritical().nospace() << "failed to set CURL option: " << int(option) << "="
                                  << "null";
    }

    static size_t writeCallback(char* data, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<CurlEasy*>(user)->d.get();
        const size_t length = size * count;
        return self->writeFunction ? self->writeFunction(data, length) : length;
    }
    static size_t headerCallback(char* data, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<CurlEasy*>(user)->d.get();
        const size_t length = size * count;
        return self->headerFunction ? self->headerFunction(data, length) : length;
    }
    static size_t readCallback(char* buffer, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<CurlEasy*>(user)->d.get();
        const size_t length = size * count;
        return self->readFunction ? self->readFunction(buffer, length) : length;
    }
    static int seekCallback(void* user, curl_off_t offset, int origin)
    {
        auto* self = static_cast<CurlEasy*>(user)->d.get();
        return self->seekFunction ? self->seekFunction(offset, origin) : CURL_SEEKFUNC_CANTSEEK;
    }
    static int progressCallback(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
    {
        Q_EMIT static_cast<CurlEasy*>(user)->progress(dltotal, dlnow, ultotal, ulnow);
        return 0;
    }

    void setupCallbacks()
    {
        setCurlOption(CURLOPT_PRIVATE, static_cast<void*>(q));
        setCurlOption(CURLOPT_XFERINFOFUNCTION, &progressCallback);
        setCurlOption(CURLOPT_XFERINFODATA, static_cast<void*>(q));
        setCurlOption(CURLOPT_NOPROGRESS, 0L);
        if (readFunction)
        {
            setCurlOption(CURLOPT_READFUNCTION, &readCallback);
            setCurlOption(CURLOPT_READDATA, static_cast<void*>(q));
        }
        else
        {
            setCurlOption(CURLOPT_READFUNCTION, nullptr);
            setCurlOption(CURLOPT_READDATA, nullptr);
        }
        // Always our own writer: curl's default would copy the body to stdout.
        setCurlOption(CURLOPT_WRITEFUNCTION, &writeCallback);
        setCurlOption(CURLOPT_WRITEDATA, static_cast<void*>(q));
        if (seekFunction)
        {
            setCurlOption(CURLOPT_SEEKFUNCTION, &seekCallback);
            setCurlOption(CURLOPT_SEEKDATA, static_cast<void*>(q));
        }
        else
        {
            setCurlOption(CURLOPT_SEEKFUNCTION, nullptr);
            setCurlOption(CURLOPT_SEEKDATA, nullptr);
        }
        if (headerFunction)
        {
            setCurlOption(CURLOPT_HEADERFUNCTION, &headerCallback);
            setCurlOption(CURLOPT_HEADERDATA, static_cast<void*>(q));
        }
        else
        {
            setCurlOption(CURLOPT_HEADERFUNCTION, nullptr);
            setCurlOption(CURLOPT_HEADERDATA, nullptr);
        }
    }

    void setupRequest(const HttpRequest& request)
    {
        curl_slist_free_all(headerList);
        headerList = nullptr;
        const QUrl url = request.url();
        host = url.host(QUrl::FullyDecoded);
        const QByteArray encodedUrl = url.toEncoded(QUrl::FullyEncoded);
        setCurlOption(CURLOPT_URL, encodedUrl.constData());
        switch (request.method())
        {
        case HttpRequest::Get:
            setCurlOption(CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Post:
        {
            const QByteArray body = request.body();
            setCurlOption(CURLOPT_POST, 1L);
            setCurlOption(CURLOPT_POSTFIELDSIZE, long(body.size()));
            setCurlOption(CURLOPT_COPYPOSTFIELDS, body.constData());
            break;
        }
        default:
            qWarning().noquote() << "unknown http method:" << QString::fromUtf8(request.methodName());
            break;
        }
        const auto headers = request.headers();
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            headerList = curl_slist_append(headerList, QByteArray(it.key() + ": " + it.value()).constData());
        setCurlOption(CURLOPT_HTTPHEADER, headerList);
        const auto timeout = qint32(quint32(quint64(request.timeout()) & 0xffffffffu));
        if (timeout > 0)
        {
            setCurlOption(CURLOPT_CONNECTTIMEOUT_MS, long(timeout));
            setCurlOption(CURLOPT_TIMEOUT_MS, long(timeout));
        }
        // Peer and host verification stay on as the reset left them.
        const QByteArray ca = CurlMulti::caFile().toLocal8Bit();
        if (!ca.isEmpty())
            setCurlOption(CURLOPT_CAINFO, ca.constData());
        setCurlOption(CURLOPT_TCP_KEEPALIVE, (request.flags() & HttpRequest::TcpKeepAlive) ? 1L : 0L);
        setCurlOption(CURLOPT_FOLLOWLOCATION, (request.flags() & HttpRequest::FollowLocation) ? 1L : 0L);
    }

    CurlEasy* q;
    QByteArray errorString;
    QString host;
    CURL* handle = nullptr;
    CurlMulti* multi = nullptr;
    CURLcode result = CURLE_OK;
    CurlEasy::DataFunction readFunction;
    CurlEasy::DataFunction writeFunction;
    CurlEasy::DataFunction headerFunction;
    CurlEasy::SeekFunction seekFunction;
    curl_slist* headerList = nullptr;
};

CurlEasy::CurlEasy(QObject* parent) : QObject(parent), d(std::make_unique<CurlEasyPrivate>(this))
{
    qRegisterMetaType<CURLcode>("CURLcode");
}

CurlEasy::~CurlEasy()
{
    stop();
}

CURL* CurlEasy::d_handle() const
{
    return d->handle;
}

void CurlEasy::perform(const HttpRequest& request)
{
    if (isRunning())
        return;
    CurlMulti* multi = CurlMulti::instance();
    CURL* handle = multi->takeHandle(request.url());
    if (!handle)
    {
        // Nothing to start: report it as a finished transfer so the caller is not left waiting.
        qCritical().noquote() << "no curl handle for the request url" << DataMasking::masked(request.url());
        d->result = CURLE_URL_MALFORMAT;
        d->errorString = curl_easy_strerror(d->result);
        Q_EMIT done(d->result);
        return;
    }
    d->handle = handle;
    qDebug().noquote() << "Perform on" << static_cast<void*>(handle) << DataMasking::masked(request.url());
    d->errorString.clear();
    d->result = CURLE_OK;
    curl_easy_reset(handle);
    d->setupCallbacks();
    d->setupRequest(request);
    d->multi = multi;
    multi->addTransfer(this);
}

void CurlEasy::abort()
{
    if (!isRunning())
        return;
    d->multi->removeTransfer(this);
    d->multi = nullptr;
    d->errorString = "aborted";
    Q_EMIT aborted();
}

void CurlEasy::stop()
{
    if (!isRunning())
        return;
    d->multi->removeTransfer(this);
    d->multi = nullptr;
}

void CurlEasy::deleteLater()
{
    stop();
    QObject::deleteLater();
}

bool CurlEasy::isRunning() const
{
    return d->multi != nullptr;
}

CURLcode CurlEasy::result() const
{
    return d->result;
}

QByteArray CurlEasy::errorString() const
{
    return d->errorString;
}

QString CurlEasy::host() const
{
    return d->host;
}

void CurlEasy::setReadFunction(DataFunction function)
{
    d->readFunction = std::move(function);
}

void CurlEasy::setWriteFunction(DataFunction function)
{
    d->writeFunction = std::move(function);
}

void CurlEasy::setHeaderFunction(DataFunction function)
{
    d->headerFunction = std::move(function);
}

void CurlEasy::setSeekFunction(SeekFunction function)
{
    d->seekFunction = std::move(function);
}

void CurlEasy::onCurlMessage(CURLMsg* message)
{
    if (message->msg != CURLMSG_DONE)
        return;
    const CURLcode result = message->data.result;
    d->result = result;
    if (result != CURLE_OK)
        d->errorString = curl_easy_strerror(result);
    if (isRunning())
    {
        d->multi->removeTransfer(this);
        d->multi = nullptr;
    }
    Q_EMIT done(result);
}

CurlTransfer::CurlTransfer(QObject* parent) : CurlEasy(parent)
{
    setWriteFunction(
        [this](char* data, size_t size)
        {
            body_.append(data, int(size));
            return size;
        });
    setHeaderFunction(
        [this](char* data, size_t size)
        {
            headers_.append(data, int(size));
            return size;
        });
}

void CurlTransfer::reset()
{
    setObjectName(QString());
    headers_.clear();
    body_.clear();
    url_.clear();
    tag_.clear();
    kind_ = 0;
}
