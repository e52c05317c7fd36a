#pragma once

#include <QLocalSocket>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class QLocalServer;
class QTimer;

namespace Utils
{
    // The main instance's channel: a local socket in the per-user runtime folder named
    // "<crossprocess pipe>_<user-name number>".
    QString localPeerServerName();

    // One connection of the channel, on either side. A command travels as a 4-byte big-endian
    // length and that many bytes of UTF-8; replies have no prefix, the client knows their size.
    // Deletes itself once its socket has disconnected.
    class LocalConnection : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void dataReady(const QByteArray& _data);
        void disconnected();
        void error();

    public:
        enum ConnPolicy
        {
            CloseAfterWrite = 0,
            WaitForReply = 1,
        };

        // Takes ownership of the socket.
        LocalConnection(QLocalSocket* _socket, ConnPolicy _policy);
        ~LocalConnection() override;

        // Connects, writes the framed command once connected, and gives the reply 2000 ms.
        void connectAndSendCommand(const QString& _command);
        void connectToServer();
        void disconnectFromServer();

        void sendText(const QString& _text);
        void sendRaw(const char* _data, int32_t _size);
        void setReplySize(int32_t _size);
        void exitOnDisconnect();

    private Q_SLOTS:
        void onBytesWritten(qint64 _bytes);
        void onReadyRead();
        void onDisconnected();
        void onError(QLocalSocket::LocalSocketError _error);

    private:
        void writeFramed(const QByteArray& _payload);
        void dropIfUnconnected();

        QLocalSocket* socket_;
        qint64 written_ = 0;
        int32_t replySize_ = -1;
        int32_t bytesToWrite_ = 0;
        bool exitOnDisconnect_ = false;
        bool messageRead_ = false;
        QTimer* timer_;
        ConnPolicy policy_;
    };

    // The main instance serves the channel; any process of the user can ask it for its process
    // id or main window, hand it a URL or ask it to exit.
    class LocalPeer : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void commandSent();
        void hwndReceived(uint32_t _hwnd);
        void processIdReceived(uint32_t _pid);
        void schemeUrl(const QString& _url);
        void needActivate();
        void error();

    public:
        LocalPeer(QObject* _parent, bool _serve);

        // The window whose native id answers "get_hwnd_and_activate" (anything with winId()).
        template <typename Window> void setMainWindow(Window* _window)
        {
            setMainWindowImpl(_window, [_window] { return static_cast<uint32_t>(_window->winId()); });
        }

        void requestProcessId();
        void requestHwndAndActivate();
        void requestShutdown();
        void sendUrlCommand(const QString& _url);

        bool isListening() const;

    private Q_SLOTS:
        void receiveConnection();

    private:
        void setMainWindowImpl(QObject* _window, std::function<uint32_t()> _windowId);
        void handleCommand(LocalConnection* _connection, const QString& _command);
        LocalConnection* makeRequest(int32_t _replySize);

        QPointer<QObject> mainWindow_;
        std::function<uint32_t()> mainWindowId_;
        QLocalServer* server_ = nullptr;
    };
} // namespace Utils
