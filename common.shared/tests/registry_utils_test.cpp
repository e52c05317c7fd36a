#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <cstdio>
#include <thread>

#include "common.shared/registry/win32/registry_utils.h"
#include "platform/registry_store.h"
#include "tests/support/log_capture.h"

using namespace common::reg;

namespace
{
    const QString key = QStringLiteral("Software\\Palvex");

    // Points the store at a fresh folder for one test.
    class Registry : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            previous_ = qgetenv(platform::registry::location_env);
            qputenv(platform::registry::location_env, dir_.path().toUtf8());
        }
        void TearDown() override { qputenv(platform::registry::location_env, previous_); }

        QTemporaryDir dir_;
        QByteArray previous_;
    };
} // namespace

TEST_F(Registry, TypesSurviveTheStore)
{
    ASSERT_TRUE(createKey(Root::CurrentUser, key));
    ASSERT_TRUE(setValueUInt(Root::CurrentUser, key, "all_ones", 0xFFFFFFFFu));
    ASSERT_TRUE(setValueUInt(Root::CurrentUser, key, "small", 7));
    ASSERT_TRUE(setValueString(Root::CurrentUser, key, "text", QString::fromUtf8("Пальвекс \xF0\x9F\x98\x80")));
    ASSERT_TRUE(setValueString(Root::CurrentUser, key, "number_text", "42"));

    EXPECT_EQ(valueUInt(Root::CurrentUser, key, "all_ones", 1), 4294967295u);
    EXPECT_EQ(valueUInt(Root::CurrentUser, key, "small", 1), 7u);
    // a DWORD comes back as a signed 32-bit number, as the registry hands it out
    EXPECT_EQ(value(Root::CurrentUser, key, "all_ones").userType(), QMetaType::Int);
    EXPECT_EQ(value(Root::CurrentUser, key, "all_ones").toInt(), -1);
    EXPECT_EQ(valueString(Root::CurrentUser, key, "text"), QString::fromUtf8("Пальвекс \xF0\x9F\x98\x80"));

    testing_support::log_capture log;
    EXPECT_EQ(valueUInt(Root::CurrentUser, key, "number_text", 5), 5u);
    EXPECT_TRUE(log.contains("[registry] HKEY_CURRENT_USER\\ registry key Software\\Palvex incorrect requested unsigned integer value "
                             "number_text"));
    EXPECT_EQ(valueString(Root::CurrentUser, key, "small", "dflt"), "dflt");
    EXPECT_TRUE(log.contains("incorrect requested string value small"));

    // overwriting changes the type too
    ASSERT_TRUE(setValueString(Root::CurrentUser, key, "small", "now text"));
    EXPECT_EQ(valueString(Root::CurrentUser, key, "small"), "now text");
}

TEST_F(Registry, KeysCompareWithoutCaseValueNamesWithCase)
{
    ASSERT_TRUE(createKey(Root::CurrentUser, "Software\\Palvex\\Sub"));
    ASSERT_TRUE(setValueString(Root::CurrentUser, key, "Name", "v"));

    EXPECT_TRUE(keyExists(Root::CurrentUser, "software\\PALVEX\\sub"));
    EXPECT_TRUE(valueExists(Root::CurrentUser, "SOFTWARE\\palvex", "Name"));
    EXPECT_FALSE(valueExists(Root::CurrentUser, key, "name"));
    EXPECT_FALSE(keyExists(Root::LocalMachine, key)); // hives are apart

    for (const char* path : {"", "Software\\\\Palvex", "Software\\Palvex\\", "\\Software", "Software\\Other"})
        EXPECT_FALSE(keyExists(Root::CurrentUser, path)) << path;

    // creating a key under another spelling finds the existing one
    ASSERT_TRUE(createKey(Root::CurrentUser, "SOFTWARE\\palvex"));
    EXPECT_TRUE(valueExists(Root::CurrentUser, key, "Name"));
    EXPECT_TRUE(createKeyIfNotExists(Root::CurrentUser, key));
}

TEST_F(Registry, WritesNeedAnExistingKeyAndAName)
{
    testing_support::log_capture log;
    EXPECT_FALSE(setValueString(Root::CurrentUser, key, "v", "x"));
    EXPECT_TRUE(log.contains("[registry] HKEY_CURRENT_USER\\ registry key Software\\Palvex doesn't exist"));
    EXPECT_FALSE(keyExists(Root::CurrentUser, "Software"));

    ASSERT_TRUE(createKey(Root::CurrentUser, key));
    EXPECT_FALSE(setValueUInt(Root::CurrentUser, key, "", 1));
    EXPECT_TRUE(log.contains("[registry] HKEY_CURRENT_USER\\ registry key Software\\Palvex empty value"));

    EXPECT_FALSE(createKey(Root::CurrentUser, "Software\\\\Palvex"));
    EXPECT_TRUE(log.contains("[registry] error during creation HKEY_CURRENT_USER\\ registry key Software\\\\Palvex"));

    log.clear();
    EXPECT_FALSE(createKey(static_cast<Root>(7), key));
    EXPECT_TRUE(log.contains("Unrecognized enum Root value"));
}

TEST_F(Registry, RemovingEmptiesKeysAndRemovesValues)
{
    ASSERT_TRUE(createKey(Root::CurrentUser, key + "\\Child\\Grandchild"));
    ASSERT_TRUE(createKey(Root::CurrentUser, key + "\\dup"));
    ASSERT_TRUE(setValueString(Root::CurrentUser, key, "a", "1"));
    ASSERT_TRUE(setValueString(Root::CurrentUser, key, "dup", "2"));

    // a value and the subkey of the same name go together
    ASSERT_TRUE(removeValue(Root::CurrentUser, key, "dup"));
    EXPECT_FALSE(valueExists(Root::CurrentUser, key, "dup"));
    EXPECT_FALSE(keyExists(Root::CurrentUser, key + "\\dup"));
    EXPECT_TRUE(valueExists(Root::CurrentUser, key, "a"));

    ASSERT_TRUE(removeKey(Root::CurrentUser, key));
    EXPECT_TRUE(keyExists(Root::CurrentUser, key));
    EXPECT_FALSE(keyExists(Root::CurrentUser, key + "\\Child"));
    EXPECT_FALSE(valueExists(Root::CurrentUser, key, "a"));

    // absent things: success, and info lines only
    testing_support::log_capture log;
    EXPECT_TRUE(removeKey(Root::CurrentUser, "Software\\Nothing"));
    EXPECT_TRUE(removeValue(Root::CurrentUser, key, "nothing"));
    EXPECT_TRUE(log.contains("[registry] HKEY_CURRENT_USER\\ registry key Software\\Nothing doesn't exist"));
    EXPECT_TRUE(log.contains("[registry] HKEY_CURRENT_USER\\ registry key Software\\Palvex value nothing doesn't exist"));
    EXPECT_FALSE(log.contains("error"));
}

TEST_F(Registry, MissingValueGivesDefaultWithOneWarning)
{
    ASSERT_TRUE(createKey(Root::CurrentUser, key));
    testing_support::log_capture log;
    EXPECT_EQ(valueString(Root::CurrentUser, key, "absent", "dflt"), "dflt");
    EXPECT_EQ(valueUInt(Root::CurrentUser, key, "absent", 9), 9u);
    EXPECT_EQ(log.count("[registry] HKEY_CURRENT_USER\\ registry key Software\\Palvex requested value absent doesn't exist"), 2);
    EXPECT_FALSE(log.contains("incorrect requested"));
}

TEST_F(Registry, DamagedStoreIsKeptAsideAndStartsOver)
{
    const auto file = platform::registry::hive_file(platform::registry::hive::current_user);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{ not json");
    }
    testing_support::log_capture log;
    EXPECT_FALSE(keyExists(Root::CurrentUser, key));
    ASSERT_TRUE(createKey(Root::CurrentUser, key));
    ASSERT_TRUE(setValueUInt(Root::CurrentUser, key, "v", 3));
    EXPECT_EQ(valueUInt(Root::CurrentUser, key, "v"), 3u);

    const auto aside = QDir(dir_.path()).entryList({"HKEY_CURRENT_USER.json.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir_.filePath(aside.front()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "{ not json");
}

TEST_F(Registry, ConcurrentWritersLoseNothing)
{
    ASSERT_TRUE(createKey(Root::CurrentUser, key));
    constexpr int per_thread = 25;
    auto writer = [](const QString& _prefix)
    {
        for (int i = 0; i < per_thread; ++i)
            setValueUInt(Root::CurrentUser, key, _prefix + QString::number(i), i);
    };
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
    for (int i = 0; i < per_thread; ++i)
    {
        EXPECT_EQ(valueUInt(Root::CurrentUser, key, "a" + QString::number(i), 999), static_cast<uint32_t>(i));
        EXPECT_EQ(valueUInt(Root::CurrentUser, key, "b" + QString::number(i), 999), static_cast<uint32_t>(i));
    }
}

TEST_F(Registry, NotifierWithoutReadableValuesNeverRuns)
{
    RegistryChangeNotifier notifier;
    notifier.addValue(Root::CurrentUser, key, "absent");
    notifier.start();
    EXPECT_TRUE(notifier.wait(5000)); // the thread ends at once
    int changes = 0;
    QObject::connect(&notifier, &RegistryChangeNotifier::changed, [&changes] { ++changes; });
    ASSERT_TRUE(createKey(Root::CurrentUser, key));
    ASSERT_TRUE(setValueString(Root::CurrentUser, key, "absent", "now here"));
    QTest::qWait(300);
    EXPECT_EQ(changes, 0);
}

TEST_F(Registry, NotifierReportsOneChangePerPass)
{
    // The new state of both values is prepared in a second store and moved in with one rename,
    // so that a single pass sees both changes.
    QTemporaryDir staging;
    qputenv(platform::registry::location_env, staging.path().toUtf8());
    ASSERT_TRUE(createKey(Root::CurrentUser, key));
    ASSERT_TRUE(setValueUInt(Root::CurrentUser, key, "first", 2));
    ASSERT_TRUE(setValueString(Root::CurrentUser, key, "second", "new"));
    const auto staged = platform::registry::hive_file(platform::registry::hive::current_user);
    qputenv(platform::registry::location_env, dir_.path().toUtf8());

    ASSERT_TRUE(createKey(Root::CurrentUser, key));
    ASSERT_TRUE(setValueUInt(Root::CurrentUser, key, "first", 1));
    ASSERT_TRUE(setValueString(Root::CurrentUser, key, "second", "old"));

    RegistryChangeNotifier notifier;
    QObject context;
    int changes = 0;
    QObject::connect(&notifier, &RegistryChangeNotifier::changed, &context, [&changes] { ++changes; });
    notifier.addValue(Root::CurrentUser, key, "first");
    notifier.addValue(Root::CurrentUser, key, "second");
    notifier.start();
    QTest::qWait(250);
    EXPECT_EQ(changes, 0); // the starting state is no change

    const auto live = platform::registry::hive_file(platform::registry::hive::current_user);
    ASSERT_EQ(std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(live).constData()), 0);
    EXPECT_TRUE(QTest::qWaitFor([&changes] { return changes >= 1; }, 5000));
    QTest::qWait(400);
    EXPECT_EQ(changes, 1);

    ASSERT_TRUE(setValueUInt(Root::CurrentUser, key, "first", 3));
    EXPECT_TRUE(QTest::qWaitFor([&changes] { return changes >= 2; }, 5000));

    // a watched value that goes away is a change, and so is its return
    ASSERT_TRUE(removeValue(Root::CurrentUser, key, "second"));
    EXPECT_TRUE(QTest::qWaitFor([&changes] { return changes >= 3; }, 5000));
    ASSERT_TRUE(setValueString(Root::CurrentUser, key, "second", "back"));
    EXPECT_TRUE(QTest::qWaitFor([&changes] { return changes >= 4; }, 5000));
}
