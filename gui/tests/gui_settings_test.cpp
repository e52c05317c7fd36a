#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>

#include "gui/gui_settings.h"
#include "gui/tests/dispatcher_fixture.h"

using gui_testing::DispatcherTest;

namespace
{
    class SettingsStore : public DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            settings()->clear();
        }

        static Ui::qt_gui_settings* settings() { return Ui::getGuiSettings(); }

        static QByteArray raw(const char* _key)
        {
            QByteArray bytes;
            EXPECT_TRUE(settings()->getRawValue(_key, bytes)) << _key;
            return bytes;
        }

        // a "gui_settings" message with one value
        static QJsonObject guiSettingsWith(const QString& _name, const QByteArray& _bytes)
        {
            return {{"values", QJsonArray{QJsonObject{{"name", _name},
                                                      {"value", QJsonObject{{"$stream", QString::fromLatin1(_bytes.toBase64())}}}}}}};
        }
    };
} // namespace

TEST_F(SettingsStore, valuesAreStoredInTheirEncoding)
{
    auto s = settings();
    s->setBoolValue(QStringLiteral("b"), true);
    s->setIntValue(QStringLiteral("i"), -2);
    s->setInt64Value(QStringLiteral("l"), 3000000000LL);
    s->setDoubleValue(QStringLiteral("d"), 1.25);
    s->setStringValue(QStringLiteral("t"), QString::fromUtf8("äb"));
    s->setRectValue(QStringLiteral("r"), QRect(1, 2, 30, 40));
    s->setIntVectorValue(QStringLiteral("v"), {1, 2, 3});
    s->setStringIntMapValue(QStringLiteral("m"), {{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2}});
    s->setInt64MapValue(QStringLiteral("n"), {{5, 6}});

    struct Case
    {
        const char* key;
        int bytes;
    };
    for (const auto& c : {Case{"b", 1}, Case{"i", 4}, Case{"l", 8}, Case{"d", 8}, Case{"t", 4}, Case{"r", 16}, Case{"v", 12}})
        EXPECT_EQ(raw(c.key).size(), c.bytes) << c.key;
    EXPECT_EQ(raw("t"), QByteArray("\xc3\xa4"
                                   "b",
                                   3) +
                            QByteArray(1, '\0'));

    QByteArray expectedMap;
    {
        QDataStream out(&expectedMap, QIODevice::WriteOnly);
        out << "x" << qint32(1) << "y" << qint32(2);
    }
    EXPECT_EQ(raw("m"), expectedMap);
    QByteArray expectedInt64Map;
    {
        QDataStream out(&expectedInt64Map, QIODevice::WriteOnly);
        out << qint64(5) << qint64(6);
    }
    EXPECT_EQ(raw("n"), expectedInt64Map);

    EXPECT_TRUE(s->getBoolValue("b", false));
    EXPECT_EQ(s->getIntValue("i", 0), -2);
    EXPECT_EQ(s->getInt64Value("l", 0), 3000000000LL);
    EXPECT_EQ(s->getDoubleValue("d", 0), 1.25);
    EXPECT_EQ(s->getStringValue("t", QString()), QString::fromUtf8("äb"));
    EXPECT_EQ(s->getRectValue("r", QRect()), QRect(1, 2, 30, 40));
    EXPECT_EQ(s->getIntVectorValue("v", {}), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(s->getStringIntMapValue(u"m", {}).at(QStringLiteral("y")), 2);
    EXPECT_EQ(s->getInt64MapValue(u"n"), (std::map<int64_t, int64_t>{{5, 6}}));
}

TEST_F(SettingsStore, bytesOfAnotherShapeReadAsTheDefault)
{
    auto s = settings();
    s->setIntValue(QStringLiteral("int_as_bool"), 1);
    EXPECT_FALSE(s->getBoolValue("int_as_bool", false));
    s->setBoolValue(QStringLiteral("bool_as_int"), true);
    EXPECT_EQ(s->getIntValue("bool_as_int", 77), 77);
    s->setRawValue(QStringLiteral("six"), "abcdef", 6, false);
    EXPECT_EQ(s->getIntVectorValue("six", {9}), std::vector<int32_t>{9});
    s->setIntVectorValue(QStringLiteral("empty_list"), {});
    EXPECT_EQ(s->getIntVectorValue("empty_list", {9}), std::vector<int32_t>{9});
    // a text without its zero byte reads to the end, one with a zero byte stops there
    s->setRawValue(QStringLiteral("unterminated"), "abc", 3, false);
    EXPECT_EQ(s->getStringValue("unterminated", QStringLiteral("d")), QStringLiteral("abc"));
    s->setRawValue(QStringLiteral("inner_zero"), "ab\0cd", 5, false);
    EXPECT_EQ(s->getStringValue("inner_zero", QStringLiteral("d")), QStringLiteral("ab"));
    s->setRawValue(QStringLiteral("present_empty"), "", 0, false);
    EXPECT_EQ(s->getStringValue("present_empty", QStringLiteral("default")), QString());
    EXPECT_EQ(s->getStringValue("missing", QStringLiteral("default")), QStringLiteral("default"));
    const int32_t farRect[4] = {INT32_MAX, 0, 2, 1};
    s->setRawValue(QStringLiteral("far_rect"), reinterpret_cast<const char*>(farRect), 16, false);
    EXPECT_EQ(s->getRectValue("far_rect", QRect(1, 1, 1, 1)), QRect(1, 1, 1, 1));
    s->setRawValue(QStringLiteral("bad_map"), "\x01\x02\x03", 3, false);
    EXPECT_EQ(s->getInt64MapValue(u"bad_map", {{1, 1}}), (std::map<int64_t, int64_t>{{1, 1}}));
}

TEST_F(SettingsStore, everySetPostsAndAnnounces)
{
    QSignalSpy changed(settings(), &Ui::qt_gui_settings::changed);
    settings()->setIntValue(QStringLiteral("fps"), 30);
    settings()->setIntValue(QStringLiteral("fps"), 30);
    EXPECT_EQ(changed.count(), 2);
    const auto posted = core_->received("settings/value/set");
    ASSERT_EQ(posted.size(), 2u);
    for (const auto& m : posted)
    {
        EXPECT_EQ(m.collection.value(QLatin1String("name")).toString(), QStringLiteral("fps"));
        EXPECT_EQ(m.collection.value(QLatin1String("value")).toObject().value(QLatin1String("$stream")).toString(),
                  QString::fromLatin1(QByteArray("\x1e\0\0\0", 4).toBase64()));
    }
    settings()->save();
    EXPECT_EQ(core_->received("settings/save").size(), 1u);
}

TEST_F(SettingsStore, fillFromTheCore)
{
    QSignalSpy received(settings(), &Ui::qt_gui_settings::received);
    deliver("gui_settings", 0, {{"os_version", "x"}});
    EXPECT_FALSE(settings()->isLoaded());
    EXPECT_EQ(received.count(), 0);

    core_->clear_received();
    deliver("gui_settings", 0, guiSettingsWith(QStringLiteral("settings_show_last_message"), QByteArray(1, '\0')));
    EXPECT_TRUE(settings()->isLoaded());
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(settings()->getIntValue("settings_recents_view", -1), 2);
    QByteArray bytes;
    EXPECT_FALSE(settings()->getRawValue("settings_show_last_message", bytes));
    const auto posted = core_->received("settings/value/set");
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].collection.value(QLatin1String("name")).toString(), QStringLiteral("settings_recents_view"));
    EXPECT_EQ(posted[1].collection, (QJsonObject{{"name", "settings_show_last_message"}, {"value", QJsonObject{{"$stream", ""}}}}));

    // with the density present, nothing is migrated or posted
    core_->clear_received();
    deliver("gui_settings", 0, guiSettingsWith(QStringLiteral("settings_recents_view"), QByteArray("\1\0\0\0", 4)));
    EXPECT_EQ(settings()->getIntValue("settings_recents_view", -1), 1);
    EXPECT_TRUE(core_->received("settings/value/set").empty());
}

TEST_F(SettingsStore, shadowWidthIsZeroWhileMaximised)
{
    settings()->setShadowWidth(10);
    settings()->setBoolValue(QStringLiteral("window_maximized"), true);
    EXPECT_EQ(settings()->getCurrentShadowWidth(), 0);
    EXPECT_EQ(settings()->getShadowWidth(), 10);
    settings()->setBoolValue(QStringLiteral("window_maximized"), false);
    EXPECT_EQ(settings()->getCurrentShadowWidth(), 10);
}

TEST_F(SettingsStore, downloadFolders)
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    ASSERT_TRUE(QDir().mkpath(downloads));
    const QString custom = QDir(qEnvironmentVariable("PALVEX_DATA_DIR")).filePath(QStringLiteral("my_downloads"));

    // an old default folder is emptied; a custom one is carried over while the user chose none
    settings()->setStringValue(QStringLiteral("download_directory"), downloads);
    Ui::migrateDownloadPath();
    EXPECT_EQ(settings()->getStringValue("download_directory", QStringLiteral("x")), QString());

    settings()->setStringValue(QStringLiteral("download_directory"), custom);
    Ui::migrateDownloadPath();
    EXPECT_EQ(settings()->getStringValue("user_download_directory", QString()), custom);

    const QString chosen = custom + QStringLiteral("_later");
    settings()->setStringValue(QStringLiteral("user_download_directory"), chosen);
    Ui::migrateDownloadPath();
    EXPECT_EQ(settings()->getStringValue("user_download_directory", QString()), chosen);

    // a chosen folder that no longer exists is forgotten
    Ui::setDownloadPath(custom, true);
    EXPECT_EQ(Ui::getDownloadPath(), QFileInfo(custom).canonicalFilePath());
    ASSERT_TRUE(QDir(custom).removeRecursively());
    EXPECT_EQ(Ui::getDownloadPath(), QFileInfo(downloads).canonicalFilePath());
    EXPECT_EQ(settings()->getStringValue("user_download_directory", QStringLiteral("x")), QString());

    EXPECT_TRUE(Ui::checkFoldersView());
    settings()->setIntValue(QStringLiteral("settings_folders_view"), 1);
    EXPECT_FALSE(Ui::checkFoldersView());
}
