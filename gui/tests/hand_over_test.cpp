// The second instance's side of the hand-over, with the real program against a channel server
// of the test's own that records what arrives.
#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QtEndian>

#include "tests/support/source_tree.h"
#include "common.shared/utils/InstanceGuard.h"
#include "gui.shared/local_peer/local_peer.h"
#include "tests/gui_support/gui_test_support.h"

namespace
{
    // Plays the running instance before its first "core/logins": no main window, so the window
    // handle it answers is 0.
    class RecordingChannel
    {
    public:
        RecordingChannel()
        {
            QLocalServer::removeServer(Utils::localPeerServerName());
            EXPECT_TRUE(server_.listen(Utils::localPeerServerName()));
            QObject::connect(&server_, &QLocalServer::newConnection, [this] { accept(); });
        }

        QStringList commands;

    private:
        void accept()
        {
            while (auto socket = server_.nextPendingConnection())
            {
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { read(socket); });
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        }

        void read(QLocalSocket* _socket)
        {
            auto& buffer = buffers_[_socket];
            buffer += _socket->readAll();
            while (buffer.size() >= 4)
            {
                const auto size = qFromBigEndian<quint32>(buffer.constData());
                if (buffer.size() < int(4 + size))
                    return;
                const auto command = QString::fromUtf8(buffer.mid(4, int(size)));
                buffer.remove(0, int(4 + size));
                commands.push_back(command);
                if (command == QLatin1String("get_hwnd_and_activate"))
                {
                    char reply[4] = {};
                    _socket->write(reply, 4);
                    _socket->flush();
                }
                else
                {
                    _socket->disconnectFromServer();
                }
            }
        }

        QLocalServer server_;
        std::map<QLocalSocket*, QByteArray> buffers_;
    };

    int runSecondInstance(const QStringList& _arguments)
    {
        QProcess process;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(testing_support::program_path(QStringLiteral("palvex")), _arguments);
        EXPECT_TRUE(process.waitForStarted());
        EXPECT_TRUE(testing_support::wait_until([&process] { return process.state() == QProcess::NotRunning; }));
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1000;
    }
} // namespace

TEST(HandOver, secondStartAsksForTheWindowAndExits)
{
    common::utils::InstanceGuard running(false);
    ASSERT_TRUE(running.isMainInstance());
    RecordingChannel channel;

    EXPECT_EQ(runSecondInstance({}), 0);
    EXPECT_EQ(channel.commands, QStringList{QStringLiteral("get_hwnd_and_activate")});

    channel.commands.clear();
    EXPECT_EQ(runSecondInstance({QStringLiteral("-urlcommand"), QStringLiteral("palvex://im/x")}), 0);
    EXPECT_EQ(channel.commands,
              (QStringList{QStringLiteral("execute_url_command:palvex://im/x"), QStringLiteral("get_hwnd_and_activate")}));
}
