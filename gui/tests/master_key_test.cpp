#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "common.shared/config/config.h"
#include "common.shared/encryption/cipher.h"
#include "common.shared/utils/paths.h"
#include "core/icore_interface.h"
#include "gui/core_dispatcher.h"
#include "gui/utils/KeychainManager.h"
#include "tests/gui_support/fake_core.h"
#include "tests/gui_support/gui_test_support.h"
#include "tests/support/log_capture.h"

namespace
{
    // A credential store whose entries and answers the test sets; it records every operation.
    struct ScriptedStore
    {
        std::map<QString, QByteArray> entries;
        int failAll = 0;    // every operation answers this code when not 0
        int eraseCode = -1; // the delete answers this code when not -1
        QStringList operations;
    };

    class ScriptedBackend final : public KeychainBackend
    {
    public:
        explicit ScriptedBackend(std::shared_ptr<ScriptedStore> _store) : store_(std::move(_store)) {}

        void read(const QString& _service, const QString& _key, Done _done) override
        {
            store_->operations.append(QStringLiteral("read ") + _key);
            EXPECT_EQ(_service, QStringLiteral("deskora"));
            if (store_->failAll)
                return _done(store_->failAll, true, {}, {});
            const auto it = store_->entries.find(_key);
            if (it == store_->entries.end())
                return _done(KeychainManager::EntryNotFound, true, {}, {});
            _done(KeychainManager::NoError, false, it->second, {});
        }

        void write(const QString&, const QString& _key, const QByteArray& _data, bool, Done _done) override
        {
            store_->operations.append(QStringLiteral("write ") + _key);
            if (store_->failAll)
                return _done(store_->failAll, true, {}, {});
            store_->entries[_key] = _data;
            _done(KeychainManager::NoError, false, {}, {});
        }

        void remove(const QString&, const QString& _key, Done _done) override
        {
            store_->operations.append(QStringLiteral("remove ") + _key);
            if (store_->failAll)
                return _done(store_->failAll, true, {}, {});
            if (store_->eraseCode != -1)
                return _done(store_->eraseCode, store_->eraseCode != 0, {}, {});
            if (store_->entries.erase(_key) == 0)
                return _done(KeychainManager::EntryNotFound, true, {}, {});
            _done(KeychainManager::NoError, false, {}, {});
        }

    private:
        std::shared_ptr<ScriptedStore> store_;
    };

    // Starts a dispatcher over a fake core with the store; returns the log of the start.
    QStringList startWith(const std::shared_ptr<ScriptedStore>& _store)
    {
        KeychainManager::instance()->setBackend(std::make_unique<ScriptedBackend>(_store));
        common::encryption::set_master_key({});
        testing_support::log_capture log;
        auto fake = new testing_support::fake_core();
        Ui::createDispatcher({[fake](core::icore_interface** _out)
                              {
                                  fake->add_ref();
                                  *_out = fake;
                                  return true;
                              },
                              {}});
        Ui::destroyDispatcher();
        fake->release();
        testing_support::use_file_credential_store();
        return log.lines();
    }

    QByteArray legacyKey()
    {
        QByteArray key(256, '\0');
        for (int i = 0; i < key.size(); ++i)
            key[i] = char(i * 7 + 3);
        return key;
    }

    void expectKeyNotLogged(const QStringList& _log, const QByteArray& _key)
    {
        for (const auto& line : _log)
        {
            EXPECT_FALSE(line.contains(QString::fromLatin1(_key.toHex()), Qt::CaseInsensitive)) << line.toStdString();
            EXPECT_FALSE(line.contains(QString::fromLatin1(_key.toBase64()))) << line.toStdString();
            EXPECT_FALSE(line.toLatin1().contains(_key.left(16))) << line.toStdString();
        }
    }
} // namespace

TEST(MasterKey, lifeCycles)
{
    struct Case
    {
        const char* name;
        std::map<QString, QByteArray> entries;
        int failAll;
        int eraseCode;
        QStringList operations;
        QStringList logged;   // fragments the log holds
        QStringList unlogged; // fragments it must not hold
        bool keyHandedOver;
        bool keyIsLegacy;
    };
    const QString palvex = QStringLiteral("palvex.desktop");
    const QString tamrin = QStringLiteral("tamrin.desktop");
    const Case cases[] = {
        {"first start",
         {},
         0,
         -1,
         {"read " + palvex, "read " + tamrin, "write " + palvex},
         {QStringLiteral("[MasterEncryptionKey] read key palvex.desktop res = 1"),
          QStringLiteral("[MasterEncryptionKey] write key palvex.desktop res = 0")},
         {QStringLiteral("retrieve key failed")},
         true,
         false},
        {"key present",
         {{palvex, legacyKey()}},
         0,
         -1,
         {"read " + palvex},
         {QStringLiteral("[MasterEncryptionKey] read key palvex.desktop res = 0")},
         {QStringLiteral("write key"), QStringLiteral("erase key")},
         true,
         true},
        {"legacy entry",
         {{tamrin, legacyKey()}},
         0,
         -1,
         {"read " + palvex, "read " + tamrin, "write " + palvex, "remove " + tamrin},
         {QStringLiteral("[MasterEncryptionKey] erase key tamrin.desktop res = 0")},
         {},
         true,
         true},
        // the legacy entry vanished after the copy: the copied key stays the key
        {"legacy erase not found",
         {{tamrin, legacyKey()}},
         0,
         1,
         {"read " + palvex, "read " + tamrin, "write " + palvex, "remove " + tamrin},
         {QStringLiteral("erase key tamrin.desktop res = 1")},
         {QStringLiteral("retrieve key failed")},
         true,
         true},
        // the copy is written: the key is handed over and the failed erase is logged
        {"legacy erase denied",
         {{tamrin, legacyKey()}},
         0,
         4,
         {"read " + palvex, "read " + tamrin, "write " + palvex, "remove " + tamrin},
         {QStringLiteral("erase key tamrin.desktop failed with error 4")},
         {QStringLiteral("retrieve key failed")},
         true,
         true},
        {"no store",
         {},
         5,
         -1,
         {"read " + palvex},
         {QStringLiteral("[encryption]: retrieve key failed with error 5")},
         {QStringLiteral("write key")},
         false,
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto store = std::make_shared<ScriptedStore>();
        store->entries = c.entries;
        store->failAll = c.failAll;
        store->eraseCode = c.eraseCode;
        const auto log = startWith(store);
        EXPECT_EQ(store->operations, c.operations);
        for (const auto& fragment : c.logged)
            EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(fragment)) << fragment.toStdString() << "\n"
                                                                        << log.join(QLatin1Char('\n')).toStdString();
        for (const auto& fragment : c.unlogged)
            EXPECT_FALSE(log.join(QLatin1Char('\n')).contains(fragment)) << fragment.toStdString();

        const auto handed = QByteArray::fromStdString(common::encryption::get_master_key());
        if (!c.keyHandedOver)
        {
            EXPECT_TRUE(handed.isEmpty());
            continue;
        }
        ASSERT_EQ(handed.size(), 256);
        EXPECT_EQ(store->entries[palvex], handed);
        if (c.keyIsLegacy)
            EXPECT_EQ(handed, legacyKey());
        if (c.eraseCode == -1 && c.keyIsLegacy && c.entries.count(tamrin))
            EXPECT_EQ(store->entries.count(tamrin), 0u);
        expectKeyNotLogged(log, handed);
    }
}

TEST(MasterKey, otherProductNamesNeverReadTheLegacyEntry)
{
    auto overrides = std::make_shared<config::external_configuration>();
    overrides->value_overrides.emplace_back(config::values::product_name_short, std::string("other"));
    config::set_external_configuration(overrides, false);
    auto store = std::make_shared<ScriptedStore>();
    store->entries[QStringLiteral("tamrin.desktop")] = legacyKey();
    startWith(store);
    config::reset_external_configuration();
    EXPECT_EQ(store->operations, (QStringList{QStringLiteral("read other.desktop"), QStringLiteral("write other.desktop")}));
    EXPECT_NE(QByteArray::fromStdString(common::encryption::get_master_key()), legacyKey());
}

TEST(KeychainManager, errorCodes)
{
    // qtkeychain's errors in their order: none, not found, could not delete, denied by user,
    // denied, no backend, not implemented, other
    const int expected[] = {0, 1, 2, 3, 4, 5, 0, 7};
    for (int e = 0; e < 8; ++e)
        EXPECT_EQ(KeychainManager::mapError(e), expected[e]) << e;
    EXPECT_EQ(KeychainManager::mapError(42), 7);
}

TEST(KeychainManager, keyFileStore)
{
    testing_support::use_file_credential_store();
    auto keychain = KeychainManager::instance();
    const QString path = common::utils::getProductDataPath() + QStringLiteral("/settings/keychain.json");
    const QByteArray secret("\x00\x01secret\xff", 9);

    QByteArray out("stale");
    EXPECT_EQ(keychain->readSync(QStringLiteral("test.entry"), out), KeychainManager::EntryNotFound);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(keychain->writeSync(QStringLiteral("test.entry"), secret), KeychainManager::NoError);
    EXPECT_EQ(QFile(path).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_EQ(keychain->readSync(QStringLiteral("test.entry"), out), KeychainManager::NoError);
    EXPECT_EQ(out, secret);

    QSignalSpy loaded(keychain, &KeychainManager::loaded);
    QSignalSpy errors(keychain, &KeychainManager::error);
    keychain->load(QStringLiteral("test.missing"));
    EXPECT_TRUE(testing_support::wait_until([&] { return errors.count() == 1; }));
    EXPECT_EQ(errors.at(0).at(1).toInt(), 1);
    EXPECT_EQ(loaded.count(), 0);

    EXPECT_EQ(keychain->removeSync(QStringLiteral("test.entry")), KeychainManager::NoError);
    EXPECT_EQ(keychain->removeSync(QStringLiteral("test.entry")), KeychainManager::EntryNotFound);

    // a damaged file is left alone and reported as unusable
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{damaged");
    }
    EXPECT_EQ(keychain->writeSync(QStringLiteral("test.entry"), secret), KeychainManager::NoBackendAvailable);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("{damaged"));
    QFile::remove(path);
}

namespace
{
    // A store that answers every operation as qtkeychain's "not implemented".
    class NotImplementedBackend final : public KeychainBackend
    {
    public:
        void read(const QString&, const QString&, Done _done) override
        {
            _done(KeychainManager::mapError(6), true, {}, QStringLiteral("n/a"));
        }
        void write(const QString&, const QString&, const QByteArray&, bool, Done _done) override
        {
            _done(KeychainManager::mapError(6), true, {}, QStringLiteral("n/a"));
        }
        void remove(const QString&, const QString&, Done _done) override
        {
            _done(KeychainManager::mapError(6), true, {}, QStringLiteral("n/a"));
        }
    };
} // namespace

TEST(KeychainManager, notImplementedIsSuccessWhenBlockingAndAnErrorOfCodeZeroWhenNot)
{
    auto keychain = KeychainManager::instance();
    keychain->setBackend(std::make_unique<NotImplementedBackend>());
    QByteArray out;
    EXPECT_EQ(keychain->readSync(QStringLiteral("k"), out), KeychainManager::NoError);
    EXPECT_EQ(keychain->writeSync(QStringLiteral("k"), "x"), KeychainManager::NoError);

    QSignalSpy saved(keychain, &KeychainManager::saved);
    QSignalSpy errors(keychain, &KeychainManager::error);
    keychain->save(QStringLiteral("k"), QStringLiteral("text"));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(1).toInt(), 0);
    EXPECT_EQ(saved.count(), 0);
    testing_support::use_file_credential_store();
}
