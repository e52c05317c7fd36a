#include <gtest/gtest.h>

#include <QSettings>

#include "common.shared/versioninfo.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

TEST(VersionInfo, RunningVersionParsesAndDisplays)
{
    const VersionInfo v;
    EXPECT_EQ(v.major(), 24);
    EXPECT_EQ(v.minor(), 11);
    EXPECT_EQ(v.build(), 4);
    EXPECT_EQ(v.revision(), 55440);
    EXPECT_EQ(v.toString(), "24.11.4.55440");
    EXPECT_EQ(v.toMajorMinorBuildString(), "24.11.4");
    EXPECT_EQ(v.toMajorMinorString(), "24.11");
    EXPECT_EQ(v.toDisplayString(), "24.11.4(55440)");
}

TEST(VersionInfo, BadTextsGiveZeroAndCriticalLine)
{
    for (const char* text : {"24.11.4", "24..4.1", "24.-1.4.1", "a.b.c.d", ""})
    {
        testing_support::log_capture log;
        const VersionInfo v{QString::fromLatin1(text)};
        EXPECT_EQ(v, VersionInfo(0, 0, 0, 0)) << text;
        EXPECT_TRUE(v.isValid()) << text;
        EXPECT_TRUE(log.contains(QStringLiteral("load \"%1\" failed").arg(QLatin1String(text)))) << text;
    }
}

TEST(VersionInfo, ExtraPiecesIgnored)
{
    EXPECT_EQ(VersionInfo(QStringLiteral("1.2.3.4.5")), VersionInfo(1, 2, 3, 4));
}

TEST(VersionInfo, OrderIsNumeric)
{
    const VersionInfo running;
    EXPECT_LT(running, VersionInfo(QStringLiteral("24.11.5.0")));
    EXPECT_LT(running, VersionInfo(QStringLiteral("24.12.0.0")));
    EXPECT_LT(VersionInfo(QStringLiteral("24.11.4.9")), VersionInfo(QStringLiteral("24.11.4.10")));
    EXPECT_GE(running, VersionInfo(QStringLiteral("24.11.4.55440")));
    EXPECT_LT(VersionInfo(QStringLiteral("bad")), VersionInfo(0, 0, 0, 1));
    EXPECT_FALSE(VersionInfo(-1, 0, 0, 0).isValid());
}

TEST(VersionInfo, SaveToIniFileKeepsOtherKeys)
{
    testing_support::temp_data_dir dir;
    const auto path = dir.file(QStringLiteral("app.ini"));
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("kept"), 7);
    }
    Utils::saveToIniFile(path, {{QStringLiteral("fulllog"), true}, {QStringLiteral("dev/x"), 3}});
    QSettings s(path, QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("kept")).toInt(), 7);
    EXPECT_TRUE(s.value(QStringLiteral("fulllog")).toBool());
    EXPECT_EQ(s.value(QStringLiteral("dev/x")).toInt(), 3);
}
