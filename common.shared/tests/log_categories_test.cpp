#include <gtest/gtest.h>

#include <QString>

#include "common.shared/log_categories.h"
#include "tests/support/log_capture.h"

TEST(LogCategories, DefaultThresholds)
{
    const struct
    {
        const QLoggingCategory& category;
        const char* name;
        bool debug, info, warning, critical;
    } cases[] = {
        {lcAutoupdates(), "autoupdates", false, true, true, true},
        {lcCurl(), "curl", false, false, false, true},
        {lcDraft(), "draft", false, true, true, true},
        {lcHistory(), "history", false, true, true, true},
        {lcHistoryVerbose(), "historyVerbose", false, true, true, true},
        {lcPtt(), "ptt", false, true, true, true},
        {lcScheduled(), "scheduled", false, false, true, true},
        {lcQloplugins(), "qloplugins", false, true, true, true},
        {lcWebserver(), "webserver", false, false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.category.categoryName(), c.name);
        EXPECT_EQ(c.category.isDebugEnabled(), c.debug);
        EXPECT_EQ(c.category.isInfoEnabled(), c.info);
        EXPECT_EQ(c.category.isWarningEnabled(), c.warning);
        EXPECT_EQ(c.category.isCriticalEnabled(), c.critical);
    }
}

TEST(LogCategories, MessagesBelowTheThresholdAreDropped)
{
    testing_support::log_capture log;
    qCDebug(lcHistory) << "history debug";
    qCInfo(lcHistory) << "history info";
    qCInfo(lcScheduled) << "scheduled info";
    qCWarning(lcScheduled) << "scheduled warning";
    qCWarning(lcCurl) << "curl warning";
    qCCritical(lcCurl) << "curl critical";

    EXPECT_FALSE(log.contains(QStringLiteral("history debug")));
    EXPECT_TRUE(log.contains(QStringLiteral("history info")));
    EXPECT_FALSE(log.contains(QStringLiteral("scheduled info")));
    EXPECT_TRUE(log.contains(QStringLiteral("scheduled warning")));
    EXPECT_FALSE(log.contains(QStringLiteral("curl warning")));
    EXPECT_TRUE(log.contains(QStringLiteral("curl critical")));
}

TEST(LogCategories, ListInRegistrationOrderAndStable)
{
    const auto first = allLogCategories();
    QStringList names;
    for (const QLoggingCategory& category : first)
        names.push_back(QString::fromLatin1(category.categoryName()));
    EXPECT_EQ(names, QStringList({QStringLiteral("curl"), QStringLiteral("webserver"), QStringLiteral("autoupdates"),
                                  QStringLiteral("scheduled"), QStringLiteral("ptt"), QStringLiteral("draft"), QStringLiteral("qloplugins"),
                                  QStringLiteral("history"), QStringLiteral("historyVerbose")}));

    const auto second = allLogCategories();
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(&second[i].get(), &first[i].get()) << i;
    EXPECT_EQ(&first[1].get(), &lcWebserver());
}
