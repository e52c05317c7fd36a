// A chat page with its overlay buttons shown over an empty messages area, in the light and the
// dark default theme at the display's scale, saved for the developer to look at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QScreen>

#include "gui/core_dispatcher.h"
#include "gui/main_window/history_control/HistoryButton.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/main_window/history_control/HistoryPageWidgets.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/fake_core.h"
#include "tests/gui_support/gui_test_support.h"

namespace history_page_screens_detail
{
    class HistoryPageScreens : public styles_testing::ScreenPageTest
    {
    protected:
        void SetUp() override
        {
            ScreenPageTest::SetUp();
            fake_ = new testing_support::fake_core();
            testing_support::dispatch_to(fake_);
        }

        void TearDown() override
        {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Ui::destroyDispatcher();
            fake_->release();
            ScreenPageTest::TearDown();
        }

        bool shoot(const QString& _theme)
        {
            Ui::HistoryControlPage page(23, Utils::ContactKey(QStringLiteral("friend@example.org")), QString(), -1, nullptr, nullptr, 1);
            page.resize(Utils::scaleSize(QSize(600, 400)));
            page.show();
            page.buttonDown()->show();
            page.buttonMentions()->setCounter(3);
            page.buttonMentions()->show();
            page.updateOverlaysGeometry();
            QCoreApplication::processEvents();
            const QString dir = qEnvironmentVariable("PALVEX_SCREENSHOT_DIR", QStringLiteral("screenshots"));
            QDir().mkpath(dir);
            const auto dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
            return page.grab().save(QStringLiteral("%1/history_page_%2_%3.png").arg(dir).arg(dpi).arg(_theme));
        }

        testing_support::fake_core* fake_ = nullptr;
    };

    TEST_F(HistoryPageScreens, lightAndDark)
    {
        EXPECT_TRUE(shoot(QStringLiteral("light")));
        themes().switchColorScheme();
        ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
        EXPECT_TRUE(shoot(QStringLiteral("dark")));
    }
} // namespace history_page_screens_detail
