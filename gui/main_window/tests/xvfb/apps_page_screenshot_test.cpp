// The apps page with its bar on a real display, saved for the developer to look at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include "common.shared/config/config.h"
#include "gui/main_window/AppsPage.h"
#include "gui/main_window/MainPage.h"
#include "gui/styles/tests/themes_fixture.h"
#include "tests/gui_support/gui_test_support.h"

namespace
{
    using AppsPageScreen = styles_testing::ScreenPageTest;
} // namespace

TEST_F(AppsPageScreen, barWithChatsCurrentAndSettingsBadge)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    auto o = std::make_shared<config::external_configuration>();
    o->feature_overrides.emplace_back(config::features::need_contacts_tab, true);
    o->feature_overrides.emplace_back(config::features::group_policy_enabled, false);
    config::set_external_configuration(o, false);
    {
        Ui::AppsPage page;
        page.resize(Utils::scaleValue(800), Utils::scaleValue(560));
        page.show();
        ASSERT_TRUE(testing_support::wait_until([&page] { return page.windowHandle() && page.windowHandle()->isExposed(); }));
        page.setBadgeText(QStringLiteral("messenger"), QStringLiteral("42"));
        // the mouse over calls shows its hover look
        if (auto calls = testing_support::find_one_by_automation_name(&page, QStringLiteral("AS Tab AS CallsTab")))
            static_cast<Ui::SimpleListItem*>(calls)->setHoverState(true);
        QCoreApplication::processEvents();
        EXPECT_TRUE(testing_support::saveScreenshot(page.grab().toImage(), QStringLiteral("apps_page"), QStringLiteral("bar")));
    }
    config::reset_external_configuration();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
