#include "local_peer.h"

#include "common.shared/config/config.h"
#include "common.shared/utils/InstanceGuard.h"
#include "platform/peer_credentials.h"
#include "platform/runtime_dir.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLoggingCategory>
#include <QTimer>
#include <QtEndian>

Q_LOGGING_CATEGORY(localPeerLog, "localPeer")

namespace
{
    constexpr int reply_timeout_ms = 2000;
    constexpr int stale_probe_ms = 500;

    const QString get_process_id = QStringLiteral("get_process_id");
    const QString get_hwnd_and_activate = QStringLiteral("get_hwnd_and_activate");
    const QString execute_url_command = QStringLiteral("execute_url_command:");
    const QString shutdown_process = QStringLiteral("shutdown_process");
    const QByteArray ack = QByteArrayLiteral("vux");

    // The product's name of the channel, the first part of the socket's name.
    QString crossProcessPipeName()
    {
        auto name = config::get().qstring_value(config::values::crossprocess_pipe);
        if (config::get().is_develop())
            name += QStringLiteral("_develop");
        return name;
    }

    QByteArray littleEndian32(uint32_t _value)
    {
        QByteArray bytes(4, Qt::Uninitialized);
        qToLittleEndian(_value, bytes.data());
        return bytes;
    }

    // The payload as text, up to its first zero byte.
    QString commandText(const QByteArray& _payload)
    {
        const int zero = _payload.indexOf('\0');
        return QString::fromUtf8(zero < 0 ? _payload : _payload.left(zero));
    }

    // Whether a server listens on the socket file; one left behind by a main instance that
    // crashed is a file nobody listens on.
    bool someoneListens(const QString& _name)
    {
        if (!QFileInfo::exists(_name))
            return false;
        QLocalSocket probe;
        probe.connectToServer(_name);
        const bool live = probe.waitForConnected(stale_probe_ms);
        probe.abort();
        return live;
    }
} // namespace

namespace Utils
{
    QString localPeerServerName()
    {
        return platform::runtime_path(QStringLiteral("%1_%2").arg(crossProcessPipeName()).arg(common::utils::userNameHash()));
    }

    LocalConnection::LocalConnection(QLocalSocket* _socket, ConnPolicy _policy)
        : socket_(_socket), timer_(new QTimer(this)), policy_(_policy)
    {
        socket_->setParent(this);
        connect(socket_, &QLocalSocket::disconnected, this, &LocalConnection::onDisconnected);
        connect(socket_, &QLocalSocket::readyRead, this, &LocalConnection::onReadyRead);
        connect(socket_, &QLocalSocket::errorOccurred, this, &LocalConnection::onError);
        if (policy_ == CloseAfterWrite)
            connect(socket_, &QLocalSocket::bytesWritten, this, &LocalConnection::onBytesWritten);

        timer_->setSingleShot(true);
        timer_->setInterval(reply_timeout_ms);
        connect(timer_, &QTimer::timeout, this,
                [this]
                {
                    qCDebug(localPeerLog) << this << "timed out";
                    Q_EMIT error();
                    disconnectFromServer();
                });
    }

    LocalConnection::~LocalConnection()
    {
        if (exitOnDisconnect_)
            QCoreApplication::exit(0);
        qCDebug(localPeerLog) << this << "deleted";
    }

    void LocalConnection::connectAndSendCommand(const QString& _command)
    {
        connect(socket_, &QLocalSocket::connected, this,
                [this, _command]
                {
                    qCDebug(localPeerLog) << this << "connected";
                    sendText(_command);
                });
        connectToServer();
        timer_->start();
    }

    void LocalConnection::connectToServer()
    {
        qCDebug(localPeerLog) << this << "going to connect";
        socket_->connectToServer(localPeerServerName(), QIODevice::ReadWrite);
    }

    void LocalConnection::disconnectFromServer()
    {
        qCDebug(localPeerLog) << this << "going to disconnect";
        socket_->disconnectFromServer();
        dropIfUnconnected();
    }

    // A socket that never connected (or stopped connecting) sends no disconnected signal;
    // the connection must still go.
    void LocalConnection::dropIfUnconnected()
    {
        if (socket_->state() == QLocalSocket::UnconnectedState)
        {
            timer_->stop();
            deleteLater();
        }
    }

    void LocalConnection::writeFramed(const QByteArray& _payload)
    {
        bytesToWrite_ = _payload.size();
        QByteArray frame(4, Qt::Uninitialized);
        qToBigEndian(static_cast<uint32_t>(_payload.size()), frame.data());
        frame += _payload;
        socket_->write(frame);
    }

    void LocalConnection::sendText(const QString& _text)
    {
        writeFramed(_text.toUtf8());
    }

    void LocalConnection::sendRaw(const char* _data, int32_t _size)
    {
        bytesToWrite_ = _size;
        socket_->write(_data, _size);
    }

    void LocalConnection::setReplySize(int32_t _size)
    {
        replySize_ = _size;
    }

    void LocalConnection::exitOnDisconnect()
    {
        qInfo("Exit on disconnect requested");
        exitOnDisconnect_ = true;
    }

    void LocalConnection::onBytesWritten(qint64 _bytes)
    {
        written_ += _bytes;
        if (written_ >= bytesToWrite_)
        {
            qCDebug(localPeerLog) << this << "all needed" << written_ << "bytes written";
            disconnectFromServer();
        }
    }

    void LocalConnection::onReadyRead()
    {
        // one message per connection; whatever follows it is not ours to read
        if (messageRead_)
            return;
        const qint64 available = socket_->bytesAvailable();
        const qint64 needed = replySize_ == -1 ? 4 : replySize_;
        if (available < needed)
            return;
        if (replySize_ == -1)
        {
            char prefix[4];
            socket_->read(prefix, sizeof(prefix));
            const auto size = qFromBigEndian<int32_t>(prefix);
            if (size < 0)
            {
                qCDebug(localPeerLog) << this << "error: bad length" << size;
                Q_EMIT error();
                disconnectFromServer();
                return;
            }
            replySize_ = size;
            if (socket_->bytesAvailable() < replySize_)
                return;
        }
        qCDebug(localPeerLog) << this << "all needed" << replySize_ << "bytes read";
        timer_->stop();
        messageRead_ = true;
        Q_EMIT dataReady(socket_->read(replySize_));
    }

    void LocalConnection::onDisconnected()
    {
        qCDebug(localPeerLog) << this << "disconnected";
        timer_->stop();
        if (policy_ == CloseAfterWrite && written_ < bytesToWrite_)
        {
            qCDebug(localPeerLog) << this << "error: disconnected before all needed" << bytesToWrite_ << "bytes were written";
            Q_EMIT error();
        }
        else if (policy_ == WaitForReply && !messageRead_)
        {
            qCDebug(localPeerLog) << this << "error: disconnected before the reply";
            Q_EMIT error();
        }
        if (exitOnDisconnect_)
            QCoreApplication::exit(0);
        Q_EMIT disconnected();
        deleteLater();
    }

    void LocalConnection::onError(QLocalSocket::LocalSocketError _error)
    {
        // the peer closing is the normal end after a reply; onDisconnected tells whether anything was missing
        if (_error == QLocalSocket::PeerClosedError)
            return;
        qCDebug(localPeerLog) << this << "error" << _error << "-" << socket_->errorString();
        Q_EMIT error();
        disconnectFromServer();
    }

    LocalPeer::LocalPeer(QObject* _parent, bool _serve) : QObject(_parent)
    {
        if (!_serve)
            return;
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &LocalPeer::receiveConnection);
        const auto name = localPeerServerName();
        // listening replaces whatever file has the name; a live channel must not be taken over
        if (someoneListens(name))
        {
            qCWarning(localPeerLog) << "another instance already listens on" << name;
            return;
        }
        QLocalServer::removeServer(name);
        if (!server_->listen(name))
            qCWarning(localPeerLog) << "cannot listen on" << name << server_->errorString();
    }

    bool LocalPeer::isListening() const
    {
        return server_ && server_->isListening();
    }

    void LocalPeer::setMainWindowImpl(QObject* _window, std::function<uint32_t()> _windowId)
    {
        mainWindow_ = _window;
        mainWindowId_ = std::move(_windowId);
    }

    LocalConnection* LocalPeer::makeRequest(int32_t _replySize)
    {
        auto connection = new LocalConnection(new QLocalSocket(), LocalConnection::WaitForReply);
        connect(connection, &LocalConnection::error, this, &LocalPeer::error);
        connection->setReplySize(_replySize);
        return connection;
    }

    void LocalPeer::requestProcessId()
    {
        auto connection = makeRequest(4);
        connect(connection, &LocalConnection::dataReady, this,
                [this, connection](const QByteArray& _data)
                {
                    Q_EMIT processIdReceived(qFromLittleEndian<uint32_t>(_data.constData()));
                    connection->disconnectFromServer();
                });
        connection->connectAndSendCommand(get_process_id);
    }

    void LocalPeer::requestHwndAndActivate()
    {
        auto connection = makeRequest(4);
        connect(connection, &LocalConnection::dataReady, this,
                [this, connection](const QByteArray& _data)
                {
                    Q_EMIT hwndReceived(qFromLittleEndian<uint32_t>(_data.constData()));
                    connection->disconnectFromServer();
                });
        connection->connectAndSendCommand(get_hwnd_and_activate);
    }

    void LocalPeer::requestShutdown()
    {
        auto connection = makeRequest(ack.size());
        connect(connection, &LocalConnection::dataReady, this,
                [this, connection](const QByteArray& _data)
                {
                    if (_data == ack)
                        Q_EMIT commandSent();
                    connection->disconnectFromServer();
                });
        connection->connectAndSendCommand(shutdown_process);
    }

    void LocalPeer::sendUrlCommand(const QString& _url)
    {
        auto connection = new LocalConnection(new QLocalSocket(), LocalConnection::CloseAfterWrite);
        connect(connection, &LocalConnection::error, this, &LocalPeer::error);
        connect(connection, &LocalConnection::disconnected, this, &LocalPeer::commandSent);
        connection->connectAndSendCommand(execute_url_command + _url);
    }

    void LocalPeer::receiveConnection()
    {
        QLocalSocket* socket = server_->nextPendingConnection();
        if (!socket)
            return;
        // the folder is the user's own; this also keeps out anyone who got in regardless (root included)
        const auto peer = platform::socket_peer_uid(socket->socketDescriptor());
        if (!peer || *peer != platform::current_uid())
        {
            qCWarning(localPeerLog) << "refused a connection of another user" << (peer ? static_cast<qint64>(*peer) : -1);
            socket->abort();
            socket->deleteLater();
            return;
        }
        auto connection = new LocalConnection(socket, LocalConnection::CloseAfterWrite);
        connect(connection, &LocalConnection::dataReady, this,
                [this, connection](const QByteArray& _data) { handleCommand(connection, commandText(_data)); });
    }

    void LocalPeer::handleCommand(LocalConnection* _connection, const QString& _command)
    {
        if (_command == get_process_id)
        {
            const auto pid = littleEndian32(static_cast<uint32_t>(QCoreApplication::applicationPid()));
            _connection->sendRaw(pid.constData(), pid.size());
        }
        else if (_command == get_hwnd_and_activate)
        {
            uint32_t id = 0;
            if (mainWindow_ && mainWindowId_)
            {
                Q_EMIT needActivate();
                id = mainWindowId_();
            }
            const auto bytes = littleEndian32(id);
            _connection->sendRaw(bytes.constData(), bytes.size());
        }
        else if (_command.startsWith(execute_url_command) && _command.size() > execute_url_command.size())
        {
            Q_EMIT schemeUrl(_command.mid(execute_url_command.size()));
        }
        else
        {
            if (_command == shutdown_process)
                _connection->exitOnDisconnect();
            _connection->sendRaw(ack.constData(), ack.size());
        }
    }
} // namespace Utils
