// The proxy settings dialog over the sign-in page on a real display, saved for the developer to
// look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "common.shared/config/config.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/main_window/LoginPage.h"
#include "gui/main_window/MainWindow.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/ProxySettings.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace
{
    using ProxyDialogScreen = styles_testing::ScreenPageTest;
} // namespace

TEST_F(ProxyDialogScreen, overTheSignInPage)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    auto o = std::make_shared<config::external_configuration>();
    for (auto f : {config::features::otp_login, config::features::user_agreement_first, config::features::login_by_phone_allowed,
                   config::features::login_by_oauth2_allowed, config::features::need_gdpr_window})
        o->feature_overrides.emplace_back(f, false);
    o->feature_overrides.emplace_back(config::features::login_by_mail_default, true);
    config::set_external_configuration(o, false);
    *Utils::getProxySettings() = Utils::ProxySettings();
    Utils::getProxySettings()->type = 0;
    Utils::getProxySettings()->proxyServer = QStringLiteral("proxy.example.org");
    Utils::getProxySettings()->port = 3128;
    Utils::getProxySettings()->needAuth = true;

    Ui::MainWindow window(nullptr, false, false);
    window.resize(Utils::scaleValue(900), Utils::scaleValue(620));
    window.move(0, 0);
    window.show();
    ASSERT_TRUE(testing_support::wait_until([&window] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    auto page = window.getLoginPage();
    auto proxy = qobject_cast<QAbstractButton*>(testing_support::find_one_by_automation_name(page, QStringLiteral("AS LoginPage proxyButton")));
    ASSERT_TRUE(proxy);
    ASSERT_TRUE(proxy->isVisible());
    QCoreApplication::processEvents();
    const QString dir = qEnvironmentVariable("PALVEX_SCREENSHOT_DIR", QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    EXPECT_TRUE(window.grab().save(dir + QStringLiteral("/sign_in_proxy_button.png")));

    bool shot = false;
    QTimer look;
    look.setInterval(50);
    QObject::connect(&look, &QTimer::timeout,
                     [&]
                     {
                         auto dialog = Ui::GeneralDialog::getVisibleDialog();
                         if (!dialog || !dialog->isVisible())
                             return;
                         look.stop();
                         // let the fade-in end before the picture
                         QTimer::singleShot(500, dialog,
                                            [&shot, dialog, dir]
                                            {
                                                const auto image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
                                                shot = image.save(dir + QStringLiteral("/sign_in_proxy_dialog.png"));
                                                dialog->rejectDialog();
                                            });
                     });
    look.start();
    proxy->click();
    EXPECT_TRUE(shot);
    config::reset_external_configuration();
    *Utils::getProxySettings() = Utils::ProxySettings();
}
