#pragma once

#include <QObject>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

class CurlEasy;
class CurlMultiPrivate;

// One per thread: drives curl's multi handle from the thread's event loop.
class CurlMulti : public QObject
{
    Q_OBJECT
public:
    static CurlMulti* instance();

    explicit CurlMulti(QObject* parent = nullptr);
    ~CurlMulti() override;

    CURL* takeHandle(const QUrl& url);
    void addTransfer(CurlEasy* transfer);
    void removeTransfer(CurlEasy* transfer);

    // Trusted roots of every transfer: empty for curl's system bundle, else this PEM file instead.
    static void setCaFile(const QString& path);
    static QString caFile();

private Q_SLOTS:
    void curlMultiTimeout();
    void socketReadyRead(int socketDescriptor);
    void socketReadyWrite(int socketDescriptor);
    void socketException(int socketDescriptor);
    void curlSocketAction(curl_socket_t socketDescriptor, int eventsBitmask);

private:
    friend class CurlMultiPrivate;
    std::unique_ptr<CurlMultiPrivate> d;
};
