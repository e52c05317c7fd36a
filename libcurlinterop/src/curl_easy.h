#pragma once

#include "libcurlinterop/src/http_message.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <curl/curl.h>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(CURLcode)

class CurlMulti;
class CurlEasyPrivate;

// One non-blocking transfer on the calling thread's CurlMulti.
class CurlEasy : public QObject
{
    Q_OBJECT
public:
    using DataFunction = std::function<size_t(char* data, size_t size)>;
    using SeekFunction = std::function<int(curl_off_t offset, int origin)>;

    explicit CurlEasy(QObject* parent = nullptr);
    ~CurlEasy() override;

    void perform(const HttpRequest& request);
    void abort();
    void stop();
    bool isRunning() const;
    CURLcode result() const;
    QByteArray errorString() const;
    QString host() const;

    void setReadFunction(DataFunction function);
    void setWriteFunction(DataFunction function);
    void setHeaderFunction(DataFunction function);
    void setSeekFunction(SeekFunction function);

Q_SIGNALS:
    void aborted();
    void progress(qint64 downloadTotal, qint64 downloadNow, qint64 uploadTotal, qint64 uploadNow);
    void done(CURLcode result);

public Q_SLOTS:
    void deleteLater();

private:
    friend class CurlMulti;
    friend class CurlMultiPrivate;
    friend class CurlEasyPrivate;
    void onCurlMessage(CURLMsg* message);
    CURL* d_handle() const;

    std::unique_ptr<CurlEasyPrivate> d;
};

// A transfer that collects the answer in memory and carries the request's labels to the response.
class CurlTransfer : public CurlEasy
{
    Q_OBJECT
public:
    explicit CurlTransfer(QObject* parent = nullptr);

    void reset();
    QByteArray headers() const { return headers_; }
    QByteArray body() const { return body_; }
    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    QUrl url() const { return url_; }
    void setUrl(const QUrl& url) { url_ = url; }
    int kind() const { return kind_; }
    void setKind(int kind) { kind_ = kind; }

private:
    QByteArray headers_;
    QByteArray body_;
    QString tag_;
    QUrl url_;
    int kind_ = 0;
};
