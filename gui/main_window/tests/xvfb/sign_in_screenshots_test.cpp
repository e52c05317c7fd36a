// The main window's sign-in page on a real display, in the light and the dark default theme at the
// display's scale, before and after a wrong password, saved for the developer to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "common.shared/config/config.h"
#include "gui/controls/BaseInput.h"
#include "gui/controls/BaseInputContainer.h"
#include "gui/controls/LineEditEx.h"
#include "gui/fonts.h"
#include "gui/main_window/LoginPage.h"
#include "gui/main_window/MainWindow.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace
{
    class SignInScreens : public styles_testing::ScreenPageTest
    {
    protected:
        void SetUp() override
        {
            ScreenPageTest::SetUp();
            using F = config::features;
            auto o = std::make_shared<config::external_configuration>();
            for (auto f :
                 {F::otp_login, F::user_agreement_first, F::login_by_phone_allowed, F::login_by_oauth2_allowed, F::need_gdpr_window})
                o->feature_overrides.emplace_back(f, false);
            o->feature_overrides.emplace_back(F::login_by_mail_default, true);
            o->feature_overrides.emplace_back(F::forgot_password, true);
            config::set_external_configuration(o, false);
        }

        void TearDown() override
        {
            config::reset_external_configuration();
            ScreenPageTest::TearDown();
        }

        QImage shoot(QWidget& _w, const QString& _name)
        {
            QCoreApplication::processEvents();
            const auto image = _w.grab().toImage();
            EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("sign_in"), _name));
            return image;
        }

        void shootTheme(const QString& _theme)
        {
            Ui::MainWindow window(nullptr, false, false);
            window.resize(Utils::scaleValue(900), Utils::scaleValue(620));
            window.move(0, 0);
            window.show();
            ASSERT_TRUE(testing_support::wait_until([&window] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
            auto page = window.getLoginPage();
            ASSERT_NE(page, nullptr);
            ASSERT_EQ(page->currentSignInPage(), 2);
            // the line edits inside the page's input containers
            const auto lineEdit = [page](const char* _name)
            {
                auto container =
                    qobject_cast<Ui::BaseInputContainer*>(testing_support::find_one_by_automation_name(page, QString::fromLatin1(_name)));
                return container ? static_cast<QLineEdit*>(container->input()->currentEdit()) : nullptr;
            };
            auto login = lineEdit("AS LoginPage loginInput");
            auto password = lineEdit("AS LoginPage passwordInput");
            ASSERT_TRUE(login && password);
            EXPECT_TRUE(login->isVisible());
            EXPECT_TRUE(password->isVisible());
            const auto empty = shoot(window, _theme + QStringLiteral("_page"));
            EXPECT_EQ(empty.pixelColor(empty.width() / 2, empty.height() - 5).rgb(),
                      Styling::getParameters().getColor(Styling::StyleVariable::BASE_GLOBALWHITE).rgb())
                << "the page has the theme's background";

            login->setText(QStringLiteral("alice@example.org"));
            password->setText(QStringLiteral("wrong"));
            QTest::keyClick(page, Qt::Key_Return);
            flush();
            deliver("login_result", page->lastSequence(), {{"result", false}, {"error", 1}});
            auto error =
                qobject_cast<QLabel*>(testing_support::find_one_by_automation_name(page, QStringLiteral("AS LoginPage errorLabel")));
            ASSERT_TRUE(error);
            EXPECT_TRUE(error->isVisible());
            EXPECT_EQ(error->text(), QStringLiteral("Invalid login or password"));
            shoot(window, _theme + QStringLiteral("_wrong_password"));
        }
    };
} // namespace

TEST_F(SignInScreens, lightAndDark)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    shootTheme(QStringLiteral("light"));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    shootTheme(QStringLiteral("dark"));
}
