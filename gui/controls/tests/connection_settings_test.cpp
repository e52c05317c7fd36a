#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "gui/controls/CheckBox.h"
#include "gui/controls/ConnectionSettingsWidget.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/tests/controls_fixture.h"
#include "gui/utils/ProxySettings.h"
#include "tests/gui_support/gui_test_support.h"

namespace
{
    class ConnectionSettings : public controls_testing::ControlsTest
    {
    protected:
        void SetUp() override
        {
            ControlsTest::SetUp();
            *Utils::getProxySettings() = Utils::ProxySettings();
        }
        void TearDown() override
        {
            *Utils::getProxySettings() = Utils::ProxySettings();
            ControlsTest::TearDown();
        }

        static QWidget* part(Ui::ConnectionSettingsWidget& _form, const char* _name)
        {
            return testing_support::find_one_by_automation_name(_form.dialog(),
                                                                QStringLiteral("AS ConnectionSettings ") + QLatin1String(_name));
        }
        static QLineEdit* input(Ui::ConnectionSettingsWidget& _form, const char* _name)
        {
            return qobject_cast<QLineEdit*>(part(_form, _name));
        }
        static void choose(Ui::ConnectionSettingsWidget& _form, const char* _chooser, int _index)
        {
            auto box = qobject_cast<QComboBox*>(part(_form, _chooser));
            box->setCurrentIndex(_index);
            Q_EMIT box->activated(_index);
        }
        // Runs the dialog, lets _fill set the form, then presses "Done".
        void runAccepted(Ui::ConnectionSettingsWidget& _form, const std::function<void()>& _fill)
        {
            QTimer::singleShot(0, &_form,
                               [&_form, _fill]
                               {
                                   _fill();
                                   _form.dialog()->acceptDialog();
                               });
            _form.execute();
        }
    };
} // namespace

TEST_F(ConnectionSettings, savesWhatTheFormHolds)
{
    const struct
    {
        const char* name;
        int type; // chooser index: Auto, HTTP Proxy, SOCKS4, SOCKS5
        const char* host;
        const char* port;
        bool auth;
        int authIndex;
        bool posted;
        int savedType;
        int savedPort;
        int savedAuthType;
    } cases[] = {
        {"http with digest", 1, "proxy.example.org", "8080", true, 1, true, 0, 8080, 1},
        {"socks5 without password keeps no scheme", 3, "proxy.example.org", "1080", false, 3, true, 5, 1080, 0},
        {"empty port", 2, "proxy.example.org", "", false, 0, true, 4, -1, 0},
        {"auto without host writes nothing", 0, "", "", false, 0, false, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        core_->clear_received();
        *Utils::getProxySettings() = Utils::ProxySettings();
        QWidget page;
        Ui::ConnectionSettingsWidget form(&page);
        runAccepted(form,
                    [&]
                    {
                        choose(form, "typeChooser", c.type);
                        input(form, "host")->setText(QString::fromLatin1(c.host));
                        input(form, "port")->setText(QString::fromLatin1(c.port));
                        qobject_cast<Ui::CheckBox*>(part(form, "authCheckBox"))->setChecked(c.auth);
                        input(form, "username")->setText(QStringLiteral("alice"));
                        input(form, "password")->setText(QStringLiteral("s3cret word"));
                        choose(form, "authChooser", c.authIndex);
                    });
        const auto posted = core_->received("set_user_proxy_settings");
        ASSERT_EQ(posted.size(), c.posted ? 1u : 0u) << c.name;
        if (!c.posted)
            continue;
        const auto& m = posted.front().collection;
        EXPECT_EQ(m.value(QStringLiteral("settings_proxy_type")).toInt(), c.savedType) << c.name;
        EXPECT_EQ(m.value(QStringLiteral("settings_proxy_server")).toString(), QString::fromLatin1(c.host)) << c.name;
        EXPECT_EQ(m.value(QStringLiteral("settings_proxy_port")).toInt(), c.savedPort) << c.name;
        EXPECT_EQ(m.value(QStringLiteral("settings_proxy_need_auth")).toBool(), c.auth) << c.name;
        EXPECT_EQ(m.value(QStringLiteral("settings_proxy_auth_type")).toInt(), c.savedAuthType) << c.name;
        EXPECT_EQ(m.value(QStringLiteral("settings_proxy_username")).toString(), QStringLiteral("alice")) << c.name;
        EXPECT_EQ(m.value(QStringLiteral("settings_proxy_password")).toString(), QStringLiteral("s3cret word")) << c.name;
        EXPECT_EQ(Utils::getProxySettings()->type, c.savedType) << c.name;
    }
}

TEST_F(ConnectionSettings, unknownTypeOpensOnAutoWithTheRowsHidden)
{
    Utils::getProxySettings()->type = 1;
    Utils::getProxySettings()->proxyServer = QStringLiteral("old.example.org");
    QWidget page;
    Ui::ConnectionSettingsWidget form(&page);
    EXPECT_EQ(qobject_cast<QComboBox*>(part(form, "typeChooser"))->currentIndex(), 0);
    EXPECT_TRUE(input(form, "host")->isHidden());
    EXPECT_TRUE(input(form, "port")->isHidden());
    EXPECT_TRUE(part(form, "authCheckBox")->isHidden());
}

TEST_F(ConnectionSettings, enterAcceptsOnlyWithHostAndPort)
{
    QWidget page;
    Ui::ConnectionSettingsWidget form(&page);
    bool acceptedWithoutPort = true;
    QTimer::singleShot(0, &form,
                       [&]
                       {
                           choose(form, "typeChooser", 3);
                           input(form, "host")->setText(QStringLiteral("proxy.example.org"));
                           form.enterClicked();
                           acceptedWithoutPort = !form.dialog()->isVisible();
                           input(form, "port")->setText(QStringLiteral("1080"));
                           form.enterClicked();
                       });
    form.execute();
    EXPECT_FALSE(acceptedWithoutPort);
    EXPECT_EQ(core_->received("set_user_proxy_settings").size(), 1u);
    // the port refuses what is no port number
    input(form, "port")->setText(QString());
    QTest::keyClicks(input(form, "port"), QStringLiteral("70000x"));
    EXPECT_EQ(input(form, "port")->text(), QStringLiteral("7000"));
}
