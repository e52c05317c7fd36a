#include <gtest/gtest.h>

#include <QSignalSpy>

#include "gui/main_window/AppsPage.h"
#include "gui/main_window/MainPage.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/mini_apps/MiniAppsContainer.h"
#include "gui/statistics/PeriodicGuiMetrics.h"
#include "gui/utils/GalleryData.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/unread_badges.h"
#include "gui/utils/register/MailClientRegister.h"

TEST(UnreadsBadge, textByCount)
{
    const struct
    {
        int count;
        const char* text;
    } cases[] = {
        {-5, ""}, {0, ""}, {1, "1"}, {999, "999"}, {1000, "1k"}, {1999, "1k"}, {9999, "9k"}, {10000, "9k+"}, {2000000, "9k+"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::getUnreadsBadgeText(c.count), QString::fromLatin1(c.text)) << c.count;
}

TEST(PeriodicGuiMetrics, oneObjectPollingEveryThreeHours)
{
    auto& metrics = statistics::getPeriodicGuiMetrics();
    EXPECT_EQ(&metrics, &statistics::getPeriodicGuiMetrics());
    EXPECT_TRUE(metrics.isPolling());
    EXPECT_EQ(metrics.pollInterval(), 3 * 60 * 60 * 1000);
}

TEST(MiniApps, noAppsAndAFreshContainerAfterReset)
{
    auto first = Logic::getMiniAppsContainer();
    EXPECT_EQ(first, Logic::getMiniAppsContainer());
    EXPECT_FALSE(first->isAppEnabled(Utils::MiniApps::getTasksId()));
    EXPECT_FALSE(first->hasApp(Utils::MiniApps::getMailId()));
    QPointer<Logic::MiniAppsContainer> old(first);
    Logic::ResetMiniAppsContainer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_NE(Logic::getMiniAppsContainer(), nullptr);
}

TEST(MailClient, notOfferedWithoutTheMailApp)
{
    auto reg = Utils::MailClientRegister::instance();
    EXPECT_EQ(reg, Utils::MailClientRegister::instance());
    // a registration left from an earlier version goes when the account has no mail app
    reg->setRegistered(true);
    reg->registrate();
    EXPECT_FALSE(reg->isRegistered());
    EXPECT_FALSE(reg->isDefaultMailClient());
}

TEST(EventHubHandOver, galleryAndMembersResultNeedTheirReceivers)
{
    qRegisterMetaType<QMap<QString, int>>();
    auto& hub = Utils::InterConnector::instance();
    Utils::GalleryData data;
    data.aimId_ = QStringLiteral("chat@example.org");
    data.link_ = QStringLiteral("https://files.example.org/get/abc");
    const QMap<QString, int> results{{QStringLiteral("a@example.org"), 0}, {QStringLiteral("b@example.org"), 453}};

    // no main window: nothing to hand to, and nothing breaks
    hub.openGallery(data);
    hub.showMembersOperationResult(0, QStringLiteral("chat@example.org"), results);

    Ui::MainWindow window(nullptr, true, false, QString());
    // no gallery exists yet: the request opens none
    hub.openGallery(data);
    EXPECT_FALSE(window.isGalleryVisible());

    // the messenger page released: no page takes the result
    window.getAppsPage()->resetApps();
    ASSERT_EQ(hub.getMessengerPage(), nullptr);
    hub.showMembersOperationResult(0, QStringLiteral("chat@example.org"), results);

    auto page = new Ui::MainPage();
    window.getAppsPage()->setMessengerPage(page);
    QSignalSpy reported(page, &Ui::MainPage::membersOperationResult);
    hub.showMembersOperationResult(5, QStringLiteral("chat@example.org"), results);
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported.front().at(0).toInt(), 5);
    EXPECT_EQ(reported.front().at(1).toString(), QStringLiteral("chat@example.org"));
    EXPECT_EQ((reported.front().at(2).value<QMap<QString, int>>()), results);
}
