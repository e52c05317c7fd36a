#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include "gui/main_window/AppsNavigationBar.h"
#include "gui/main_window/MainPage.h"

namespace apps_navigation_bar_detail_test
{
    Ui::AppMetadata app(const char* _id)
    {
        return {QString::fromLatin1(_id), QString::fromLatin1(_id), QString(), QString()};
    }

    QStringList upperTypes(const Ui::AppsNavigationBar& _bar)
    {
        QStringList out;
        for (int i = 0; i < _bar.appsBar()->count(); ++i)
            out.push_back(qobject_cast<Ui::AppBarItem*>(_bar.appsBar()->itemAt(i))->getType());
        return out;
    }

    struct PositionCase
    {
        const char* name;
        QStringList present;
        const char* added;
        QStringList result;
    };
} // namespace apps_navigation_bar_detail_test

using namespace apps_navigation_bar_detail_test;

TEST(AppsNavigationBar, newTabsFollowTheOrder)
{
    const QStringList order = {"messenger", "calls", "amail", "contacts", "settings"};
    const PositionCase cases[] = {
        {"behind the nearest present tab before it", {"messenger", "contacts"}, "calls", {"messenger", "calls", "contacts"}},
        {"a type outside the order goes last", {"messenger", "contacts"}, "tasks", {"messenger", "contacts", "tasks"}},
        {"an empty group takes it first", {}, "contacts", {"contacts"}},
        {"nothing before it present", {"calls"}, "messenger", {"messenger", "calls"}},
        {"the same type replaces the old item", {"messenger", "calls"}, "messenger", {"messenger", "calls"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ui::AppsNavigationBar bar;
        for (const auto& t : c.present)
            bar.addTab(order, app(qPrintable(t)));
        bar.addTab(order, app(c.added));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(upperTypes(bar), c.result);
    }
}

TEST(AppsNavigationBar, groupsAndSelection)
{
    Ui::AppsNavigationBar bar;
    QSignalSpy clicked(&bar, &Ui::AppsNavigationBar::appTabClicked);
    const QStringList order = {"messenger", "calls", "amail", "settings"};
    bar.addTab(order, app("messenger"));
    bar.addTab(order, app("calls"));
    bar.addTab(order, app("amail"));
    auto shared = bar.addTab(order, app("sharedMiniApp"));
    bar.addBottomTab(app("settings"));

    // the first tab of the upper group is current without a signal; the lower group has none
    EXPECT_EQ(bar.currentTab(), "messenger");
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(bar.bottomBar()->getCurrentIndex(), -1);
    EXPECT_TRUE(bar.hasTab(QStringLiteral("sharedMiniApp")));
    EXPECT_TRUE(shared->isHidden());

    // selecting the current tab by id does nothing
    bar.selectTab(QStringLiteral("messenger"), OpenTabType::fromOtherApp);
    EXPECT_EQ(clicked.count(), 0);

    // a user click on the current tab reports it once
    Q_EMIT bar.appsBar()->clicked(0);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), "messenger");
    EXPECT_EQ(clicked.at(0).at(1).toString(), "messenger");

    // a change is reported before and after the selection moves, a quiet one only after
    clicked.clear();
    bar.selectTab(QStringLiteral("settings"));
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_EQ(bar.currentTab(), "settings");
    EXPECT_EQ(bar.appsBar()->getCurrentIndex(), -1) << "one group holds the current tab";
    clicked.clear();
    bar.selectTab(QStringLiteral("calls"), OpenTabType::quiet);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(1).toString(), "settings");
    EXPECT_EQ(bar.bottomBar()->getCurrentIndex(), -1);

    // the mail tab is a button: reported once, the current tab stays
    clicked.clear();
    Q_EMIT bar.appsBar()->clicked(2);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), "amail");
    EXPECT_EQ(bar.currentTab(), "calls");

    // removal keeps the index; clearing leaves no current tab
    bar.removeTab(QStringLiteral("amail"));
    bar.removeTab(QStringLiteral("nothing"));
    EXPECT_FALSE(bar.hasTab(QStringLiteral("amail")));
    EXPECT_EQ(bar.currentTab(), "calls");
    bar.clearAppsBarSelection();
    EXPECT_EQ(bar.currentTab(), "");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Ui::MainPage::reset();
}
