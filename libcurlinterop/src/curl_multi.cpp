#include "libcurlinterop/src/curl_multi.h"
#include "libcurlinterop/src/curl_easy.h"

#include <QDebug>
#include <QMutex>
#include <QSharedPointer>
#include <QSocketNotifier>
#include <QThreadStorage>
#include <QTimer>

#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
    struct SocketRecord
    {
        curl_socket_t socket = CURL_SOCKET_BAD;
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };

    struct QStringHash
    {
        size_t operator()(const QString& s) const { return qHash(s); }
    };

    QMutex caMutex;
    QString caPath;

    // A notifier may be the sender that is running right now: let the event loop delete it.
    void dropNotifier(QSocketNotifier*& notifier)
    {
        if (!notifier)
            return;
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
    }
} // namespace

class CurlMultiPrivate
{
public:
    explicit CurlMultiPrivate(CurlMulti* owner) : q(owner) {}

    static int staticCurlSocketFunction(CURL* easy, curl_socket_t socket, int what, void* userPointer, void* socketPointer)
    {
        if (!userPointer)
        {
            qCritical() << "CurlMulti pointer is not set to an instance of an object";
            return 0;
        }
        static_cast<CurlMulti*>(userPointer)->d->handleSocket(socket, what, static_cast<SocketRecord*>(socketPointer));
        return 0;
    }

    static int staticCurlTimerFunction(CURLM*, long timeoutMs, void* userPointer)
    {
        if (!userPointer)
        {
            qCritical() << "CurlMulti pointer is not set to an instance of an object";
            return 0;
        }
        QTimer* timer = static_cast<CurlMulti*>(userPointer)->d->timer;
        if (timeoutMs < 0)
            QMetaObject::invokeMethod(timer, "stop", Qt::AutoConnection);
        else
            QMetaObject::invokeMethod(timer, "start", Qt::AutoConnection,
                                      Q_ARG(int, int(std::min<long>(timeoutMs, std::numeric_limits<int>::max()))));
        return 0;
    }

    void handleSocket(curl_socket_t socket, int what, SocketRecord* record)
    {
        if (!record)
        {
            if (what == CURL_POLL_NONE || what == CURL_POLL_REMOVE)
                return;
            record = new SocketRecord;
            record->socket = socket;
            curl_multi_assign(handle, socket, record);
            sockets.insert(record);
        }
        if (what == CURL_POLL_REMOVE)
        {
            curl_multi_assign(handle, socket, nullptr);
            dropRecord(record);
            return;
        }
        const int fd = int(socket);
        if (what == CURL_POLL_IN || what == CURL_POLL_INOUT)
        {
            if (!record->read)
            {
                record->read = new QSocketNotifier(socket, QSocketNotifier::Read);
                QObject::connect(record->read, &QSocketNotifier::activated, q, [this, fd] { q->socketReadyRead(fd); });
            }
            record->read->setEnabled(true);
        }
        else if (record->read)
            record->read->setEnabled(false);
        if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT)
        {
            if (!record->write)
            {
                record->write = new QSocketNotifier(socket, QSocketNotifier::Write);
                QObject::connect(record->write, &QSocketNotifier::activated, q, [this, fd] { q->socketReadyWrite(fd); });
            }
            record->write->setEnabled(true);
        }
        else if (record->write)
            record->write->setEnabled(false);
    }

    void dropRecord(SocketRecord* record)
    {
        dropNotifier(record->read);
        dropNotifier(record->write);
        sockets.erase(record);
        delete record;
    }

    CurlMulti* q;
    QTimer* timer = nullptr;
    CURLM* handle = nullptr;
    CURLSH* share = nullptr;
    std::unordered_set<CurlEasy*> transfers;
    std::unordered_map<QString, std::vector<CURL*>, QStringHash> idleHandles;
    std::unordered_set<SocketRecord*> sockets; // to free what curl still holds at destruction
};

CurlMulti* CurlMulti::instance()
{
    static QThreadStorage<QSharedPointer<CurlMulti>*> storage;
    if (!storage.hasLocalData())
        storage.setLocalData(new QSharedPointer<CurlMulti>(new CurlMulti));
    return storage.localData()->data();
}

CurlMulti::CurlMulti(QObject* parent) : QObject(parent), d(std::make_unique<CurlMultiPrivate>(this))
{
    qRegisterMetaType<CURLcode>("CURLcode");
    qRegisterMetaType<curl_socket_t>("curl_socket_t");
    curl_global_init(CURL_GLOBAL_DEFAULT);
    d->share = curl_share_init();
    curl_share_setopt(d->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(d->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(d->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    CURLM* handle = curl_multi_init();
    Q_ASSERT_X(handle != nullptr, "CurlMulti", "handle != nullptr");
    if (!handle)
        qFatal("handle != nullptr");
    d->handle = handle;
    curl_multi_setopt(handle, CURLMOPT_SOCKETFUNCTION, &CurlMultiPrivate::staticCurlSocketFunction);
    curl_multi_setopt(handle, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(handle, CURLMOPT_TIMERFUNCTION, &CurlMultiPrivate::staticCurlTimerFunction);
    curl_multi_setopt(handle, CURLMOPT_TIMERDATA, this);
    d->timer = new QTimer(this);
    d->timer->setSingleShot(true);
    connect(d->timer, &QTimer::timeout, this, &CurlMulti::curlMultiTimeout);
}

CurlMulti::~CurlMulti()
{
    while (!d->transfers.empty())
        (*d->transfers.begin())->abort();
    for (auto& [host, handles] : d->idleHandles)
    {
        for (CURL* handle : handles)
            curl_easy_cleanup(handle);
    }
    d->idleHandles.clear();
    curl_multi_cleanup(d->handle);
    curl_share_cleanup(d->share);
    while (!d->sockets.empty())
        d->dropRecord(*d->sockets.begin());
}

CURL* CurlMulti::takeHandle(const QUrl& url)
{
    if (url.isEmpty() || !url.isValid())
        return nullptr;
    auto& handles = d->idleHandles[url.host(QUrl::FullyDecoded)];
    if (handles.empty())
        return curl_easy_init();
    CURL* handle = handles.back();
    handles.pop_back();
    return handle;
}

void CurlMulti::addTransfer(CurlEasy* transfer)
{
    if (!transfer)
        return;
    CURL* handle = transfer->d_handle();
    d->transfers.insert(transfer);
    curl_easy_setopt(handle, CURLOPT_SHARE, d->share);
    curl_multi_add_handle(d->handle, handle);
}

void CurlMulti::removeTransfer(CurlEasy* transfer)
{
    if (!transfer || d->transfers.erase(transfer) == 0)
        return;
    CURL* handle = transfer->d_handle();
    curl_multi_remove_handle(d->handle, handle);
    d->idleHandles[transfer->host()].push_back(handle);
}

void CurlMulti::setCaFile(const QString& path)
{
    QMutexLocker lock(&caMutex);
    caPath = path;
}

QString CurlMulti::caFile()
{
    QMutexLocker lock(&caMutex);
    return caPath;
}

void CurlMulti::curlMultiTimeout()
{
    curlSocketAction(CURL_SOCKET_TIMEOUT, 0);
}

void CurlMulti::socketReadyRead(int socketDescriptor)
{
    curlSocketAction(socketDescriptor, CURL_CSELECT_IN);
}

void CurlMulti::socketReadyWrite(int socketDescriptor)
{
    curlSocketAction(socketDescriptor, CURL_CSELECT_OUT);
}

void CurlMulti::socketException(int socketDescriptor)
{
    curlSocketAction(socketDescriptor, CURL_CSELECT_ERR);
}

void CurlMulti::curlSocketAction(curl_socket_t socketDescriptor, int eventsBitmask)
{
    int running = 0;
    const CURLMcode code = curl_multi_socket_action(d->handle, socketDescriptor, eventsBitmask, &running);
    if (code != CURLM_OK)
    {
        qCritical() << "CURL Multi error:" << code;
        return;
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(d->handle, &left))
    {
        if (!message->easy_handle)
            continue;
        void* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        if (owner)
            static_cast<CurlEasy*>(owner)->onCurlMessage(message);
    }
}
