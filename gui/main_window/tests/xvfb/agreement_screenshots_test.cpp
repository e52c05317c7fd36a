// The consent page over the main window and the sign-in page's user agreement on a real
// display, in the light and the dark default theme at the display's scale, saved for the
// developer to look at.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QScreen>

#include "common.shared/config/config.h"
#include "gui/gui_settings.h"
#include "gui/main_window/LoginPage.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/UserAgreementWidget.h"
#include "gui/my_info.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace agreement_screens_detail
{
    class AgreementScreens : public styles_testing::ScreenPageTest
    {
    protected:
        void TearDown() override
        {
            config::reset_external_configuration();
            ScreenPageTest::TearDown();
        }

        void shoot(QWidget& _w, const QString& _name)
        {
            QCoreApplication::processEvents();
            const auto image = _w.grab().toImage();
            EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("agreement"), _name));
        }

        static void showWindow(Ui::MainWindow& _window)
        {
            _window.resize(Utils::scaleValue(900), Utils::scaleValue(620));
            _window.move(0, 0);
            _window.show();
            ASSERT_TRUE(testing_support::wait_until([&_window] { return _window.windowHandle() && _window.windowHandle()->isExposed(); }));
        }

        void shootTheme(const QString& _theme)
        {
            {
                Ui::getGuiSettings()->setBoolValue(QStringLiteral("keep_logged_in"), true);
                Ui::MainWindow window(nullptr, true, false);
                showWindow(window);
                Q_EMIT Ui::getMyInfo()->needGDPR();
                ASSERT_NE(window.getGDPRPage(), nullptr);
                EXPECT_TRUE(window.getGDPRPage()->isVisible());
                shoot(window, _theme + QStringLiteral("_gdpr"));
            }
            {
                auto o = std::make_shared<config::external_configuration>();
                o->feature_overrides.emplace_back(config::features::user_agreement_first, true);
                config::set_external_configuration(o, false);
                Ui::MainWindow window(nullptr, false, false);
                showWindow(window);
                auto login = window.getLoginPage();
                ASSERT_NE(login, nullptr);
                ASSERT_EQ(login->currentMainPage(), 2);
                auto agreement = qobject_cast<Ui::UserAgreementWidget*>(
                    testing_support::find_one_by_automation_name(login, QStringLiteral("AS UserAgreement userAgreementWidgetLocal")));
                ASSERT_NE(agreement, nullptr);
                agreement->confidentialCheckbox()->setChecked(true);
                shoot(window, _theme + QStringLiteral("_user_agreement"));
                config::reset_external_configuration();
            }
        }
    };
} // namespace agreement_screens_detail
using namespace agreement_screens_detail;

TEST_F(AgreementScreens, lightAndDark)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    shootTheme(QStringLiteral("light"));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    shootTheme(QStringLiteral("dark"));
}
