// The desktop's colour scheme through the settings portal, on a private session bus: run by
// ctest under dbus-run-session (the bus address handed over in PALVEX_TEST_SESSION_BUS, since
// the test main hides the session bus from every other test); skipped without one.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QThread>

#include "gui/styles/tests/themes_fixture.h"
#include "tests/gui_support/gui_test_support.h"

using styles_testing::ThemesTest;

namespace
{
    const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
    const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");

    // Answers "Read" of the colour scheme, wrapped twice as older portals do.
    class FakeSettingsPortal : public QDBusVirtualObject
    {
    public:
        std::atomic<uint> scheme{1};

        QString introspect(const QString&) const override { return QString(); }

        bool handleMessage(const QDBusMessage& _message, const QDBusConnection& _connection) override
        {
            if (_message.interface() != portalInterface || _message.member() != QLatin1String("Read"))
                return false;
            const auto args = _message.arguments();
            if (args.size() != 2 || args[0].toString() != QLatin1String("org.freedesktop.appearance") ||
                args[1].toString() != QLatin1String("color-scheme"))
            {
                _connection.send(_message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QString()));
                return true;
            }
            const QDBusVariant inner(QVariant::fromValue(scheme.load()));
            _connection.send(_message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(inner)))));
            return true;
        }
    };

    class SystemDarkModePortal : public ThemesTest
    {
    protected:
        void SetUp() override
        {
            const QByteArray address = qgetenv("PALVEX_TEST_SESSION_BUS");
            if (address.isEmpty())
                GTEST_SKIP() << "no private session bus";
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);
            ThemesTest::SetUp();

            portalThread_.start();
            portal_.moveToThread(&portalThread_);
            portalBus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QString::fromLatin1(address), "fake-portal"));
            ASSERT_TRUE(portalBus_->isConnected());
            ASSERT_TRUE(portalBus_->registerVirtualObject(portalPath, &portal_));
            ASSERT_TRUE(portalBus_->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

            // the real desktop answer, and a container that watches the bus
            Styling::setSystemDarkModeProvider({});
            Styling::resetThemesContainerForTests();
        }

        void TearDown() override
        {
            if (portalBus_)
            {
                portalBus_->unregisterObject(portalPath);
                portalBus_.reset();
                QDBusConnection::disconnectFromBus("fake-portal");
            }
            portalThread_.quit();
            portalThread_.wait();
            if (!qgetenv("PALVEX_TEST_SESSION_BUS").isEmpty())
                ThemesTest::TearDown();
        }

        void announce(uint _scheme)
        {
            auto signal = QDBusMessage::createSignal(portalPath, portalInterface, QStringLiteral("SettingChanged"));
            signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
                   << QVariant::fromValue(QDBusVariant(QVariant::fromValue(_scheme)));
            portalBus_->send(signal);
        }

        FakeSettingsPortal portal_;
        QThread portalThread_;
        std::unique_ptr<QDBusConnection> portalBus_;
    };
} // namespace

TEST_F(SystemDarkModePortal, followsTheDesktopsColourScheme)
{
    EXPECT_TRUE(Styling::isSystemDarkMode());
    applySettings(QByteArray());
    EXPECT_EQ(themes().getColorScheme(), 2);
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));

    QSignalSpy schemeChanged(&themes(), &Styling::ThemesContainer::colorSchemeChanged);
    // another setting of the portal changes nothing
    auto other = QDBusMessage::createSignal(portalPath, portalInterface, QStringLiteral("SettingChanged"));
    other << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("accent-color") << QVariant::fromValue(QDBusVariant(0u));
    portalBus_->send(other);
    // 0: no preference, which is light
    announce(0);
    ASSERT_TRUE(testing_support::wait_until([this] { return themes().getCurrentThemeId() == QLatin1String("default"); }));
    EXPECT_EQ(schemeChanged.count(), 1);
    EXPECT_FALSE(Styling::isSystemDarkMode());

    // under a fixed scheme the desktop is not followed
    themes().setColorScheme(0);
    announce(1);
    ASSERT_TRUE(testing_support::wait_until([] { return Styling::isSystemDarkMode(); }));
    EXPECT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    EXPECT_EQ(schemeChanged.count(), 1);
}
