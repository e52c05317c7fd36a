// The passcode page on a real display, light and dark, before and after a wrong passcode, saved for
// the developer to look at; and the desktop's idle time from the display.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "gui/main_window/LocalPIN.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/passcode/LocalPINWidget.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/UserActivity.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace lock_page_screens
{
    class LockPageScreens : public styles_testing::ScreenPageTest
    {
    protected:
        void TearDown() override
        {
            Ui::LocalPIN::instance()->setLocked(false);
            Ui::LocalPIN::instance()->setEnabled(false);
            ScreenPageTest::TearDown();
        }

        void shoot(QWidget& _w, const QString& _name)
        {
            QCoreApplication::processEvents();
            const auto image = _w.grab().toImage();
            EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("lock_page"), _name));
        }

        void shootTheme(const QString& _theme)
        {
            Ui::LocalPIN::instance()->setLocked(false);
            Ui::LocalPIN::instance()->setEnabled(true);
            Ui::MainWindow window(nullptr, true, true);
            window.resize(Utils::scaleValue(900), Utils::scaleValue(620));
            window.move(0, 0);
            window.show();
            ASSERT_TRUE(testing_support::wait_until([&window] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
            auto page = window.lockPage();
            ASSERT_NE(page, nullptr);
            ASSERT_EQ(window.currentPage(), static_cast<QWidget*>(page));
            auto pin = qobject_cast<QLineEdit*>(testing_support::find_one_by_automation_name(page, QStringLiteral("AS LocalPin pinInput")));
            ASSERT_NE(pin, nullptr);
            EXPECT_TRUE(pin->isVisible());
            EXPECT_TRUE(testing_support::find_one_by_automation_name(page, QStringLiteral("AS LocalPin footer"))->isVisible());
            shoot(window, _theme);

            QTest::keyClicks(pin, QStringLiteral("0000"));
            QTest::keyClick(page, Qt::Key_Return);
            flush();
            const auto entered = core_->received("localpin/entered");
            ASSERT_FALSE(entered.empty());
            deliver("localpin/checked", entered.back().seq, {{"result", false}});
            auto error = page->findChild<QLabel*>(QStringLiteral("errorLabel"));
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(error->text(), QStringLiteral("Wrong passcode"));
            shoot(window, _theme + QStringLiteral("_wrong"));
        }
    };

    // The display's idle milliseconds, as the user activity clock reads them.
    int64_t displayIdle()
    {
        return UserActivity::idleTime();
    }
} // namespace lock_page_screens

using namespace lock_page_screens;

TEST_F(LockPageScreens, lightAndDark)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    deliver("my_info", 0, {{"aimId", "alice@example.org"}, {"friendly", "Alice Example"}});
    shootTheme(QStringLiteral("light"));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    shootTheme(QStringLiteral("dark"));
}

TEST(DisplayIdleTime, inputOnTheDisplayResetsIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // the program's own record stays far in the past, so a small value can only come from the display
    UserActivity::resetForTests();
    ASSERT_TRUE(testing_support::wait_until([] { return displayIdle() >= 500; }));
    const auto before = displayIdle();
    EXPECT_LT(before, int64_t(365) * 24 * 3600 * 1000);
    for (const char* to : {"17", "29"})
        ASSERT_EQ(
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::fromLatin1(to), QStringLiteral("23")}), 0);
    const auto after = displayIdle();
    EXPECT_LT(after, before);
}
