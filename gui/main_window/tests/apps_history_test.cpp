#include <gtest/gtest.h>

#include <QSignalSpy>

#include "gui/main_window/AppsHistory.h"
#include "gui/main_window/MailApp.h"
#include "gui/my_info.h"

namespace apps_history_detail_test
{
    QStringList reported(const QSignalSpy& _spy)
    {
        QStringList out;
        for (const auto& args : _spy)
            out.push_back(args.at(0).toStringList().join(QLatin1Char(',')));
        return out;
    }
} // namespace apps_history_detail_test

using apps_history_detail_test::reported;

TEST(AppsHistory, addDropsThroughTheReopenedApp)
{
    SuperApp::History h;
    QSignalSpy removed(&h, &SuperApp::History::removedAppsFromGlobalHistory);
    h.add(QStringLiteral("messenger"), QStringLiteral("tasks"));
    EXPECT_EQ(h.entries(), (QStringList{"messenger", "tasks"}));
    h.add(QStringLiteral("messenger"), QStringLiteral("tasks"));
    EXPECT_EQ(h.entries(), (QStringList{"messenger", "tasks"})) << "the same switch twice is recorded once";
    EXPECT_EQ(removed.count(), 0);

    h.add(QStringLiteral("tasks"), QStringLiteral("calendar"));
    h.add(QStringLiteral("calendar"), QStringLiteral("tasks"));
    EXPECT_EQ(h.entries(), (QStringList{"calendar", "tasks"}));
    EXPECT_EQ(reported(removed), (QStringList{"messenger"}));
}

TEST(AppsHistory, backWalksToTheFirstAppThenEmpties)
{
    SuperApp::History h;
    h.add(QStringLiteral("messenger"), QStringLiteral("tasks"));
    h.add(QStringLiteral("tasks"), QStringLiteral("calendar"));
    QSignalSpy removed(&h, &SuperApp::History::removedAppsFromGlobalHistory);

    EXPECT_EQ(h.back(), "tasks");
    EXPECT_EQ(h.entries(), (QStringList{"messenger", "tasks"}));
    EXPECT_EQ(h.back(), "messenger");
    EXPECT_TRUE(h.entries().isEmpty());
    EXPECT_EQ(h.back(), "");
    EXPECT_EQ(reported(removed), (QStringList{"calendar", "messenger,tasks"}));

    // cleared by the last back: the same switch is recorded again
    h.add(QStringLiteral("messenger"), QStringLiteral("tasks"));
    EXPECT_EQ(h.last(), "tasks");
}

TEST(AppsHistory, clearReportsEvenWhenEmpty)
{
    SuperApp::History h;
    QSignalSpy removed(&h, &SuperApp::History::removedAppsFromGlobalHistory);
    h.clear();
    ASSERT_EQ(removed.count(), 1);
    EXPECT_TRUE(removed.at(0).at(0).toStringList().isEmpty());
    h.add(QStringLiteral("a"), QStringLiteral("b"));
    h.clear();
    EXPECT_EQ(reported(removed), (QStringList{"", "a,b"}));
    EXPECT_EQ(h.last(), "");
}

TEST(MailApp, mailboxIsTheReportedAddressElseTheOwnAccount)
{
    Ui::getMyInfo()->setAimId(QStringLiteral("me@example.org"));
    Logic::MailApp mail;
    EXPECT_EQ(mail.mailbox(), "me@example.org");
    mail.mailStatus(QStringLiteral("box@example.org"), 3);
    EXPECT_EQ(mail.mailbox(), "box@example.org");
    mail.mailStatus(QString(), 0);
    EXPECT_EQ(mail.mailbox(), "me@example.org");
    Ui::resetMyInfo();
}
