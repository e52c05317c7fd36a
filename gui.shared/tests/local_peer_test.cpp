#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest/QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common.shared/utils/InstanceGuard.h"
#include "gui.shared/local_peer/local_peer.h"
#include "platform/runtime_dir.h"
#include "tests/support/log_capture.h"
#include "tests/support/source_tree.h"

using Utils::LocalPeer;

namespace
{
    QByteArray frame(const QByteArray& _payload)
    {
        QByteArray bytes(4, Qt::Uninitialized);
        qToBigEndian(static_cast<uint32_t>(_payload.size()), bytes.data());
        return bytes + _payload;
    }

    QByteArray le32(uint32_t _value)
    {
        QByteArray bytes(4, Qt::Uninitialized);
        qToLittleEndian(_value, bytes.data());
        return bytes;
    }

    const QByteArray ownPid = le32(static_cast<uint32_t>(::getpid()));

    // A client that writes raw bytes, in pieces if asked, and collects whatever comes back
    // until the server closes or the wait ends.
    QByteArray exchange(const QList<QByteArray>& _pieces, int _waitMs = 3000)
    {
        QLocalSocket socket;
        socket.connectToServer(Utils::localPeerServerName());
        if (!socket.waitForConnected(2000))
            return "not connected";
        QByteArray received;
        QObject::connect(&socket, &QLocalSocket::readyRead, [&] { received += socket.readAll(); });
        for (const auto& piece : _pieces)
        {
            socket.write(piece);
            socket.flush();
            QTest::qWait(50); // the server sees this piece on its own
        }
        // a server that keeps the connection open ends the wait at the time-out
        (void)QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, _waitMs);
        received += socket.readAll();
        return received;
    }

    // Anything with a native window id will do as the main window.
    class FakeWindow : public QObject
    {
    public:
        quintptr winId() const { return 0x51A7; }
    };

    // Counts a signal's emissions.
    template <typename Signal> std::shared_ptr<int> count(LocalPeer& _peer, Signal _signal)
    {
        auto n = std::make_shared<int>(0);
        QObject::connect(&_peer, _signal, [n] { ++*n; });
        return n;
    }
} // namespace

TEST(LocalPeer, ChannelNameIsPerUser)
{
    const QFileInfo name(Utils::localPeerServerName());
    EXPECT_EQ(name.absolutePath(), platform::runtime_dir());
    EXPECT_EQ(name.fileName(), QStringLiteral("{596CC23D-93D4-4C84-92A3-7381C828DD00}_%1").arg(common::utils::userNameHash()));

    const auto user = qgetenv("USER");
    qputenv("USER", "somebody_else");
    EXPECT_NE(Utils::localPeerServerName(), name.filePath());
    qputenv("USER", user);
}

TEST(LocalPeer, CommandsAndReplies)
{
    LocalPeer server(nullptr, true);
    ASSERT_TRUE(server.isListening());
    QStringList urls;
    QObject::connect(&server, &LocalPeer::schemeUrl, [&urls](const QString& _url) { urls.push_back(_url); });
    const auto activations = count(server, &LocalPeer::needActivate);

    const struct
    {
        const char* what;
        QList<QByteArray> pieces;
        QByteArray reply;
    } cases[] = {
        {"process id", {frame("get_process_id")}, ownPid},
        {"commands differ by case", {frame("GET_PROCESS_ID")}, "vux"},
        {"payload read up to its first zero byte", {frame(QByteArray("get_process_id\0tail", 19))}, ownPid},
        {"URL command without a URL", {frame("execute_url_command:")}, "vux"},
        {"unknown command", {frame("hello")}, "vux"},
        {"no main window yet", {frame("get_hwnd_and_activate")}, le32(0)},
        {"length prefix alone first", {frame("get_process_id").left(4), frame("get_process_id").mid(4)}, ownPid},
        {"prefix and part of the payload first", {frame("get_process_id").left(9), frame("get_process_id").mid(9)}, ownPid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exchange(c.pieces), c.reply) << c.what;
    EXPECT_TRUE(urls.isEmpty());
    EXPECT_EQ(*activations, 0);

    FakeWindow window;
    server.setMainWindow(&window);
    EXPECT_EQ(exchange({frame("get_hwnd_and_activate")}), le32(0x51A7));
    EXPECT_EQ(*activations, 1);

    // a URL gets no reply; the sender closes once it has written it
    LocalPeer client(nullptr, false);
    const auto sent = count(client, &LocalPeer::commandSent);
    const auto errors = count(client, &LocalPeer::error);
    client.sendUrlCommand("palvex://im/chat?id=7&text=%D0%BF");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !urls.isEmpty() && *sent == 1; }, 5000));
    EXPECT_EQ(urls, QStringList{"palvex://im/chat?id=7&text=%D0%BF"});
    EXPECT_EQ(*errors, 0);
}

TEST(LocalPeer, RequestsOfAClient)
{
    LocalPeer server(nullptr, true);
    FakeWindow window;
    server.setMainWindow(&window);
    LocalPeer client(nullptr, false);
    std::vector<uint32_t> pids, hwnds;
    QObject::connect(&client, &LocalPeer::processIdReceived, [&pids](uint32_t _pid) { pids.push_back(_pid); });
    QObject::connect(&client, &LocalPeer::hwndReceived, [&hwnds](uint32_t _hwnd) { hwnds.push_back(_hwnd); });
    const auto errors = count(client, &LocalPeer::error);

    client.requestProcessId();
    client.requestHwndAndActivate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pids.size() == 1 && hwnds.size() == 1; }, 5000));
    EXPECT_EQ(pids, std::vector<uint32_t>{static_cast<uint32_t>(::getpid())});
    EXPECT_EQ(hwnds, std::vector<uint32_t>{0x51A7});
    QTest::qWait(100);
    EXPECT_EQ(*errors, 0);
}

TEST(LocalPeer, NoServerIsAnError)
{
    LocalPeer client(nullptr, false);
    const auto errors = count(client, &LocalPeer::error);
    const auto pids = count(client, &LocalPeer::processIdReceived);
    const auto sent = count(client, &LocalPeer::commandSent);
    client.requestProcessId();
    client.sendUrlCommand("palvex://x");
    EXPECT_TRUE(QTest::qWaitFor([&] { return *errors >= 2; }, 1500)); // at once, not after the time-out
    EXPECT_EQ(*pids, 0);
    EXPECT_EQ(*sent, 0);
}

TEST(LocalPeer, ClientGivesUpAfterTwoSecondsServerWaitsForever)
{
    LocalPeer server(nullptr, true);
    QLocalSocket quiet;
    quiet.connectToServer(Utils::localPeerServerName());
    ASSERT_TRUE(quiet.waitForConnected(2000));

    // a second channel, in another runtime folder, that accepts and never answers
    const auto runtime = qgetenv(platform::runtime_dir_env);
    QTemporaryDir other;
    qputenv(platform::runtime_dir_env, other.path().toUtf8());
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(Utils::localPeerServerName()));

    testing_support::log_capture log;
    LocalPeer client(nullptr, false);
    const auto errors = count(client, &LocalPeer::error);
    const auto pids = count(client, &LocalPeer::processIdReceived);
    QElapsedTimer clock;
    clock.start();
    client.requestProcessId();
    EXPECT_TRUE(QTest::qWaitFor([&] { return *errors >= 1; }, 6000));
    EXPECT_GE(clock.elapsed(), 1900);
    EXPECT_TRUE(log.contains("timed out"));
    EXPECT_EQ(*pids, 0);
    qputenv(platform::runtime_dir_env, runtime);

    // meanwhile the main instance kept the silent connection open, and still answers on it
    EXPECT_EQ(quiet.state(), QLocalSocket::ConnectedState);
    QByteArray reply;
    QObject::connect(&quiet, &QLocalSocket::readyRead, [&] { reply += quiet.readAll(); });
    quiet.write(frame("get_process_id"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply.size() >= 4; }, 3000));
    EXPECT_EQ(reply, ownPid);
}

TEST(LocalPeer, PeerOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
    LocalPeer server(nullptr, true);
    const auto dir = QFile::encodeName(platform::runtime_dir());
    const auto name = QFile::encodeName(Utils::localPeerServerName());
    // open the way that the folder's and the socket's modes normally close
    ASSERT_EQ(::chmod(dir.constData(), 0711), 0);
    ASSERT_EQ(::chmod(name.constData(), 0777), 0);

    testing_support::log_capture log;
    const pid_t child = fork();
    if (child == 0)
    {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            _exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            _exit(2);
        const auto request = frame("get_process_id");
        ::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL);
        timeval limit{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        char reply[4];
        _exit(::recv(fd, reply, sizeof(reply), 0) > 0 ? 1 : 0); // 0: closed (or reset) without a word
    }
    int status = -1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000));
    ::chmod(dir.constData(), 0700);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(log.contains("refused a connection of another user"));
}

TEST(LocalPeer, StaleSocketIsReplacedLiveOneIsNot)
{
    // a socket file left behind by a main instance that crashed
    const auto name = QFile::encodeName(Utils::localPeerServerName());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, name.constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(Utils::localPeerServerName()));

    LocalPeer server(nullptr, true);
    ASSERT_TRUE(server.isListening());
    LocalPeer intruder(nullptr, true);
    EXPECT_FALSE(intruder.isListening());
    EXPECT_EQ(exchange({frame("get_process_id")}), ownPid);
}

TEST(LocalPeer, SecondProcessHandsItsUrlToTheFirst)
{
    LocalPeer server(nullptr, true);
    QStringList urls;
    QObject::connect(&server, &LocalPeer::schemeUrl, [&urls](const QString& _url) { urls.push_back(_url); });

    QProcess second;
    second.start(testing_support::program_path(QStringLiteral(PALVEX_TEST_INSTANCE)), {"send-url", "palvex://im/chat?id=42"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !urls.isEmpty(); }, 2000));
    EXPECT_EQ(urls, QStringList{"palvex://im/chat?id=42"});
}

TEST(LocalPeer, MainInstanceInAnotherProcessAnswersAndShutsDown)
{
    QProcess main;
    main.start(testing_support::program_path(QStringLiteral(PALVEX_TEST_INSTANCE)), {"serve"});
    ASSERT_TRUE(main.waitForReadyRead(10000));
    ASSERT_EQ(main.readLine(), "ready\n");

    LocalPeer client(nullptr, false);
    std::vector<uint32_t> pids;
    QObject::connect(&client, &LocalPeer::processIdReceived, [&pids](uint32_t _pid) { pids.push_back(_pid); });
    const auto sent = count(client, &LocalPeer::commandSent);
    client.requestProcessId();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pids.empty(); }, 5000));
    EXPECT_EQ(pids, std::vector<uint32_t>{static_cast<uint32_t>(main.processId())});

    client.requestShutdown();
    EXPECT_TRUE(QTest::qWaitFor([&] { return *sent == 1 && main.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(main.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(main.exitCode(), 0);
    if (main.state() != QProcess::NotRunning)
        main.kill();
    main.waitForFinished(2000);
}
