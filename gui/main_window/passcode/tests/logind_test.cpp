// Sleep and the desktop lock from logind: python3-dbusmock's logind on a private bus given as the
// system bus (ctest entries passcode_tests_logind and passcode_tests_no_bus).
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>

#include "gui/main_window/passcode/tests/passcode_fixture.h"
#include "platform/logind_watcher.h"

using namespace passcode_testing;

namespace logind_tests
{
    const QString service = QStringLiteral("org.freedesktop.login1");
    const QString managerPath = QStringLiteral("/org/freedesktop/login1");
    const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

    class Logind : public PasscodeTest
    {
    protected:
        void SetUp() override
        {
            if (qEnvironmentVariable("PALVEX_TEST_LOGIND") != QLatin1String("bus"))
                GTEST_SKIP() << "needs the private bus of passcode_tests_logind";
            PasscodeTest::SetUp();
            mock_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Debian's interpreter, which has the dbusmock module
            mock_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                                                             QStringLiteral("--template"), QStringLiteral("logind")});
            ASSERT_TRUE(mock_.waitForStarted());
            auto bus = QDBusConnection::systemBus();
            ASSERT_TRUE(bus.isConnected());
            ASSERT_TRUE(testing_support::wait_until([&bus] { return bus.interface()->isServiceRegistered(service).value(); }));
            const auto added =
                call(managerPath, mockInterface, QStringLiteral("AddSession"),
                     {QStringLiteral("c7"), QStringLiteral("seat0"), QVariant::fromValue(uint(1000)), QStringLiteral("alice"), true});
            ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
            qputenv("XDG_SESSION_ID", "c7");
        }
        void TearDown() override
        {
            if (mock_.state() == QProcess::NotRunning)
                return;
            PasscodeTest::TearDown();
            qunsetenv("XDG_SESSION_ID");
            mock_.kill();
            mock_.waitForFinished();
        }

        static QDBusMessage call(const QString& _path, const QString& _interface, const QString& _method, const QVariantList& _args)
        {
            auto m = QDBusMessage::createMethodCall(service, _path, _interface, _method);
            m.setArguments(_args);
            return QDBusConnection::systemBus().call(m);
        }

        static void prepareForSleep(bool _start)
        {
            call(managerPath, mockInterface, QStringLiteral("EmitSignal"),
                 {QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), QStringLiteral("b"),
                  QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(_start))})});
        }

        // the session's own methods emit its Lock and Unlock signals
        static void session(const char* _method)
        {
            call(QStringLiteral("/org/freedesktop/login1/session/c7"), QStringLiteral("org.freedesktop.login1.Session"),
                 QString::fromLatin1(_method), {});
        }

        QProcess mock_;
    };
} // namespace logind_tests

using namespace logind_tests;

TEST_F(Logind, sleepAndTheDesktopLockReachTheWindow)
{
    auto& w = window();
    QSignalSpy sleep(&w, &Ui::MainWindow::sleep);
    QSignalSpy wake(&w, &Ui::MainWindow::wakeUp);

    prepareForSleep(true);
    ASSERT_TRUE(testing_support::wait_until([&sleep] { return sleep.count() == 1; }));
    prepareForSleep(false);
    ASSERT_TRUE(testing_support::wait_until([&wake] { return wake.count() == 1; }));
    EXPECT_FALSE(w.isSleeping());

    // without a passcode the desktop lock only puts the window to sleep
    session("Lock");
    ASSERT_TRUE(testing_support::wait_until([&sleep] { return sleep.count() == 2; }));
    EXPECT_FALSE(Ui::LocalPIN::instance()->locked());
    session("Unlock");
    ASSERT_TRUE(testing_support::wait_until([&wake] { return wake.count() == 2; }));

    // with a passcode and idle minutes it locks the messenger too
    Ui::getGuiSettings()->setIntValue(QStringLiteral("local_pin_timeout"), 5);
    Ui::LocalPIN::instance()->setEnabled(true);
    session("Lock");
    ASSERT_TRUE(testing_support::wait_until([&sleep] { return sleep.count() == 3; }));
    EXPECT_TRUE(Ui::LocalPIN::instance()->locked());
    EXPECT_EQ(currentPageName(), QStringLiteral("AS LocalPin"));
    session("Unlock");
    ASSERT_TRUE(testing_support::wait_until([&wake] { return wake.count() == 3; }));
    // the desktop's unlock leaves the passcode to the user
    EXPECT_TRUE(Ui::LocalPIN::instance()->locked());
}

TEST(LogindAbsent, staysInert)
{
    if (qEnvironmentVariable("PALVEX_TEST_LOGIND") != QLatin1String("none"))
        GTEST_SKIP() << "needs the missing bus of passcode_tests_no_bus";
    platform::logind_watcher watcher;
    EXPECT_FALSE(watcher.watches_sleep());
    EXPECT_TRUE(watcher.session_path().isEmpty());
}
