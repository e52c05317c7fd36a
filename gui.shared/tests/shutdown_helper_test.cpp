// The installer's shutdown helper against real messenger stand-ins that serve the local channel.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <set>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "common.shared/win32/installer_utils.h"
#include "gui.shared/local_peer/local_peer.h"
#include "tests/support/log_capture.h"
#include "tests/support/source_tree.h"

using common::utils::installer::ShutdownHelper;

namespace
{
    // A messenger stand-in (its executable is named "palvex") in one of the test program's modes.
    std::unique_ptr<QProcess> startInstance(const QString& _mode,
                                            const QString& _program = testing_support::program_path(QStringLiteral(PALVEX_TEST_INSTANCE)))
    {
        auto process = std::make_unique<QProcess>();
        process->start(_program, {_mode});
        if (!process->waitForReadyRead(10000) || process->readLine() != "ready\n")
            ADD_FAILURE() << "the test instance did not start in mode " << _mode.toStdString();
        return process;
    }

    // Only the processes of this test are looked at; anything else named "palvex" stays untouched.
    std::function<bool(uint32_t)> only(std::initializer_list<const QProcess*> _processes)
    {
        std::set<uint32_t> pids;
        for (auto p : _processes)
            pids.insert(static_cast<uint32_t>(p->processId()));
        return [pids](uint32_t _pid) { return pids.count(_pid) > 0; };
    }

    bool ended(QProcess& _process)
    {
        return _process.waitForFinished(5000) || _process.state() == QProcess::NotRunning;
    }

    QString pidText(const QProcess& _process)
    {
        return QString::number(_process.processId());
    }
} // namespace

TEST(ShutdownHelper, NothingToTerminate)
{
    testing_support::log_capture log;
    ShutdownHelper helper([](uint32_t) { return false; });
    EXPECT_TRUE(helper.targetProcessIds().empty());
    EXPECT_TRUE(log.contains("[shutdown] nothing to terminate"));
    EXPECT_FALSE(log.contains("[pipe]"));
}

TEST(ShutdownHelper, NameMustMatchWithCase)
{
    QTemporaryDir dir;
    const auto other = dir.filePath("Palvex");
    ASSERT_TRUE(QFile::copy(testing_support::program_path(QStringLiteral(PALVEX_TEST_INSTANCE)), other));
    auto process = startInstance("idle", other);

    testing_support::log_capture log;
    ShutdownHelper helper(only({process.get()}));
    EXPECT_TRUE(helper.targetProcessIds().empty());
    EXPECT_EQ(process->state(), QProcess::Running);
    process->kill();
    process->waitForFinished(5000);
}

TEST(ShutdownHelper, MainInstanceExitsWhenAsked)
{
    auto main = startInstance("serve");
    testing_support::log_capture log;
    ShutdownHelper helper(only({main.get()}));

    EXPECT_EQ(helper.targetProcessIds(), std::vector<uint32_t>{static_cast<uint32_t>(main->processId())});
    EXPECT_TRUE(log.contains("[shutdown] append process id " + pidText(*main)));
    EXPECT_TRUE(log.contains("[pipe] processId = " + pidText(*main)));
    EXPECT_TRUE(log.contains("[pipe] response = vux"));
    EXPECT_TRUE(log.contains("[terminate] succeeded"));
    EXPECT_FALSE(log.contains("[kill]"));
    ASSERT_TRUE(ended(*main));
    EXPECT_EQ(main->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(main->exitCode(), 0);
}

TEST(ShutdownHelper, NoChannelMeansKill)
{
    auto idle = startInstance("idle");
    testing_support::log_capture log;
    ShutdownHelper helper(only({idle.get()}));

    EXPECT_TRUE(log.contains("[terminate] sendGetProcessId failed"));
    EXPECT_TRUE(log.contains("[kill] process id " + pidText(*idle)));
    EXPECT_TRUE(log.contains("[kill] succeeded"));
    ASSERT_TRUE(ended(*idle));
    EXPECT_EQ(idle->exitStatus(), QProcess::CrashExit);
}

TEST(ShutdownHelper, ForeignAnswersLeadToTheKillPathOverTheFoundProcessesOnly)
{
    auto idle = startInstance("idle");

    // a channel that names a process that is no messenger and does not acknowledge
    const auto path = QFile::encodeName(Utils::localPeerServerName());
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    ::unlink(path.constData());
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    std::thread answering(
        [server]
        {
            for (int i = 0; i < 2; ++i)
            {
                const int client = ::accept(server, nullptr, nullptr);
                if (client < 0)
                    return;
                char size[4];
                if (::recv(client, size, 4, MSG_WAITALL) == 4)
                {
                    QByteArray payload(static_cast<int>(qFromBigEndian<uint32_t>(size)), '\0');
                    ::recv(client, payload.data(), static_cast<size_t>(payload.size()), MSG_WAITALL);
                    const QByteArray reply = payload.startsWith("get_process_id") ? QByteArray("\x01\0\0\0", 4) : QByteArray("nope");
                    ::send(client, reply.constData(), static_cast<size_t>(reply.size()), MSG_NOSIGNAL);
                }
                ::close(client);
            }
        });

    testing_support::log_capture log;
    ShutdownHelper helper(only({idle.get()}));
    answering.join();
    ::close(server);
    ::unlink(path.constData());

    EXPECT_TRUE(log.contains("[pipe] processId = 1"));
    EXPECT_TRUE(log.contains("[terminate] targetProcessIds don't contain pipe processId"));
    EXPECT_TRUE(log.contains("[pipe] response = nope"));
    EXPECT_TRUE(log.contains("[terminate] sendShutdown failed"));
    EXPECT_EQ(log.count("[kill] process id"), 1);
    EXPECT_TRUE(log.contains("[kill] process id " + pidText(*idle)));
    ASSERT_TRUE(ended(*idle));
}

TEST(ShutdownHelper, IgnoredRequestIsKilledAfterTheTimeOut)
{
    auto stubborn = startInstance("serve-ignoring-shutdown");
    auto idle = startInstance("idle");
    testing_support::log_capture log;
    QElapsedTimer clock;
    clock.start();
    ShutdownHelper helper(only({stubborn.get(), idle.get()}));

    EXPECT_GE(clock.elapsed(), 9900); // the main instance had its ten seconds
    EXPECT_EQ(helper.targetProcessIds().size(), 2u);
    EXPECT_TRUE(log.contains("[pipe] response = vux"));
    EXPECT_TRUE(log.contains("[shutdown] failed with code 258, WAIT_FAILED=0"));
    EXPECT_TRUE(log.contains("[shutdown] try to kill process"));
    EXPECT_TRUE(log.contains("[kill] process id " + pidText(*stubborn)));
    EXPECT_TRUE(log.contains("[kill] process id " + pidText(*idle)));
    EXPECT_EQ(log.count("[kill] succeeded"), 2);
    ASSERT_TRUE(ended(*stubborn));
    ASSERT_TRUE(ended(*idle));
    EXPECT_EQ(stubborn->exitStatus(), QProcess::CrashExit);
}
