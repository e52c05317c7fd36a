#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThread>

#include "gui/utils/log/log.h"

namespace
{
    Q_LOGGING_CATEGORY(lcLinkedForTest, "history")
    Q_LOGGING_CATEGORY(lcUnlinkedForTest, "someone.else")

    QString readAll(const QString& _path)
    {
        QFile f(_path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }

    // The writer on a temporary logs folder with a clock the test moves.
    class LogTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(dir_.isValid());
            logs_ = dir_.path() + QStringLiteral("/logs");
            Utils::Log::setClock([this] { return now_; });
            Utils::Log::linkLogCategories();
            ASSERT_TRUE(Utils::Log::initRollingLog(logs_, QStringLiteral("palvex"), QStringLiteral("_24.11.4.55440")));
        }
        void TearDown() override
        {
            Utils::Log::shutdownLog();
            Utils::Log::setClock({});
            QLoggingCategory::setFilterRules(Utils::Log::defaultLogFilterRules());
        }
        QString current() const { return readAll(logs_ + QStringLiteral("/palvex")); }

        QTemporaryDir dir_;
        QString logs_;
        QDateTime now_{QDate(2025, 5, 5), QTime(10, 59, 58, 7)};
    };
} // namespace

TEST(LogLine, fieldsAndFunctionNames)
{
    const QMessageLogContext context("x.cpp", 42, "void Utils::Application::init(const QString&, int) const", "history");
    const QDateTime time(QDate(2025, 5, 5), QTime(9, 8, 7, 6));
    const auto thread = QStringLiteral("0x%1").arg(quintptr(QThread::currentThread()), 0, 16);
    const auto expected = QStringLiteral("[09:08:07.006] W %1 %2 %3 history hello\n")
                              .arg(QStringLiteral("Utils::Application::init"), -62)
                              .arg(QStringLiteral("42"), -4)
                              .arg(thread, -10);
    EXPECT_EQ(Utils::Log::formatLine(QtWarningMsg, context, QStringLiteral("hello"), time), expected);

    const QMessageLogContext plain("x.cpp", 12345, "int main(int, char**)", "default");
    const auto line = Utils::Log::formatLine(QtCriticalMsg, plain, QStringLiteral("m"), time);
    EXPECT_TRUE(line.startsWith(QStringLiteral("[09:08:07.006] E main") + QString(58, QLatin1Char(' ')) + QStringLiteral(" 12345 ")))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(" m\n"))) << "no category field for the default category";

    const std::pair<const char*, const char*> names[] = {
        {"static std::vector<int> Ns::Cls<int, char>::make(std::function<void(int)>)", "Ns::Cls<int, char>::make"},
        {"Utils::Application::Application(int&, char**)", "Utils::Application::Application"},
        {"Ui::core_dispatcher::registerHandlers()::<lambda(int64_t, core::coll_helper&)>", "Ui::core_dispatcher::registerHandlers"},
        {"void* operator new(std::size_t)", "operator new"},
    };
    for (const auto& [signature, cleaned] : names)
        EXPECT_EQ(Utils::Log::cleanFunctionName(signature), QString::fromLatin1(cleaned)) << signature;

    const QPair<QtMsgType, QChar> letters[] = {
        {QtDebugMsg, 'D'}, {QtInfoMsg, 'I'}, {QtWarningMsg, 'W'}, {QtCriticalMsg, 'E'}, {QtFatalMsg, 'F'}};
    for (const auto& [type, letter] : letters)
        EXPECT_EQ(Utils::Log::formatLine(type, plain, {}, time).at(15), letter);
}

TEST(LogLine, offsetsAndStartLine)
{
    const QDateTime west(QDate(2025, 1, 1), QTime(12, 0), Qt::OffsetFromUTC, -(3 * 3600 + 1800));
    EXPECT_EQ(Utils::Log::utcOffsetText(west), "-03:30");
    EXPECT_EQ(Utils::Log::utcOffsetText(QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::OffsetFromUTC, 3 * 3600)), "+03:00");
    EXPECT_EQ(Utils::Log::utcOffsetText(QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC)), "+00:00");
    const auto line = Utils::Log::startLine(west);
    EXPECT_TRUE(line.startsWith(QStringLiteral("== palvex 24.11.4.55440 started UTC-03:30 OS "))) << line.toStdString();
    EXPECT_EQ(Utils::Log::stopLine(), "== palvex 24.11.4.55440 stopped ==");
}

TEST_F(LogTest, rollsAtTheHourAndKeepsTenDays)
{
    const auto old = logs_ + QStringLiteral("/old.log");
    const auto recent = logs_ + QStringLiteral("/recent.log");
    for (const auto& [path, days] : {std::pair{old, 11}, std::pair{recent, 9}})
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setFileTime(now_.addDays(-days), QFileDevice::FileModificationTime));
    }

    qInfo("before the hour");
    EXPECT_TRUE(QFile::exists(old)) << "nothing is removed before a rollover";
    now_ = QDateTime(QDate(2025, 5, 5), QTime(11, 0));
    qInfo("after the hour");

    const auto rolled = readAll(logs_ + QStringLiteral("/palvex_24.11.4.55440_2025-05-05-10.log"));
    EXPECT_TRUE(rolled.contains(QStringLiteral("before the hour")));
    EXPECT_FALSE(rolled.contains(QStringLiteral("after the hour")));
    EXPECT_TRUE(current().contains(QStringLiteral("after the hour")));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(recent));
    // owner, group and others (the "user" bits of Qt repeat the owner's)
    const auto mode = QFile::permissions(logs_ + QStringLiteral("/palvex")) & QFileDevice::Permissions(0x7077);
    EXPECT_EQ(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner) << "the user's own";
}

TEST_F(LogTest, categoriesAndFilterRules)
{
    qCInfo(lcLinkedForTest) << "linked line";
    qCInfo(lcUnlinkedForTest) << "unlinked line";
    EXPECT_TRUE(current().contains(QStringLiteral(" history linked line\n")));
    EXPECT_FALSE(current().contains(QStringLiteral("unlinked line")));

    const auto ini = dir_.path() + QStringLiteral("/logging.ini");
    EXPECT_EQ(Utils::Log::applyLogFilterRules(ini), Utils::Log::defaultLogFilterRules());
    EXPECT_EQ(readAll(ini), "*.debug=false\nqml=true\nqml.debug=false");
    EXPECT_TRUE(current().contains(QStringLiteral("using logging filter rules: *.debug=false qml=true qml.debug=false\n")));
    qCDebug(lcLinkedForTest) << "hidden debug";
    EXPECT_FALSE(current().contains(QStringLiteral("hidden debug")));

    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("*.debug=true\n");
    }
    Utils::Log::applyLogFilterRules(ini);
    qCDebug(lcLinkedForTest) << "shown debug";
    EXPECT_TRUE(current().contains(QStringLiteral(" D ")));
    EXPECT_TRUE(current().contains(QStringLiteral("shown debug")));

    // a folder in its place cannot be read
    const auto unreadable = dir_.path() + QStringLiteral("/sub/logging.ini");
    ASSERT_TRUE(QDir().mkpath(unreadable));
    EXPECT_EQ(Utils::Log::applyLogFilterRules(unreadable), Utils::Log::defaultLogFilterRules());
    EXPECT_TRUE(current().contains(QStringLiteral("failed to open \"%1\" for reading: ").arg(unreadable)));
    EXPECT_TRUE(current().contains(QStringLiteral(". Default logging rules applied")));
}
