#include "registry_utils.h"

#include "platform/registry_store.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QtDebug>

#include <mutex>
#include <optional>
#include <vector>

namespace
{
    using common::reg::Root;
    namespace store = platform::registry;

    constexpr int pass_period_ms = 100;

    QString rootPath(Root _root)
    {
        switch (_root)
        {
        case Root::CurrentUser:
            return QStringLiteral("HKEY_CURRENT_USER\\");
        case Root::LocalMachine:
            return QStringLiteral("HKEY_LOCAL_MACHINE\\");
        }
        qWarning("Unrecognized enum Root value");
        return {};
    }

    std::optional<store::hive> hiveOf(Root _root)
    {
        switch (_root)
        {
        case Root::CurrentUser:
            return store::hive::current_user;
        case Root::LocalMachine:
            return store::hive::local_machine;
        }
        return std::nullopt;
    }

    QStringList pieces(const QString& _key)
    {
        return _key.split(QLatin1Char('\\'), Qt::KeepEmptyParts);
    }

    // The three texts of a log line, in the order the lines name them.
    struct LogArgs
    {
        LogArgs(Root _root, const QString& _key, const QString& _valueName = {})
            : root(rootPath(_root).toUtf8()), key(_key.toUtf8()), valueName(_valueName.toUtf8())
        {
        }
        QByteArray root;
        QByteArray key;
        QByteArray valueName;
    };

    bool setValue(Root _root, const QString& _key, const QString& _valueName, const QVariant& _value)
    {
        const LogArgs a(_root, _key, _valueName);
        qInfo("[registry] set %s registry key %s value %s", a.root.constData(), a.key.constData(), a.valueName.constData());
        if (!common::reg::keyExists(_root, _key))
        {
            qWarning("[registry] %s registry key %s doesn't exist", a.root.constData(), a.key.constData());
            return false;
        }
        if (_valueName.isEmpty())
        {
            qWarning("[registry] %s registry key %s empty value", a.root.constData(), a.key.constData());
            return false;
        }
        const auto hive = hiveOf(_root);
        if (!hive || store::set_value(*hive, pieces(_key), _valueName, _value) != store::status::ok)
        {
            qWarning("[registry] error during setting %s registry key %s value %s", a.root.constData(), a.key.constData(),
                     a.valueName.constData());
            return false;
        }
        return true;
    }
} // namespace

namespace common::reg
{
    bool keyExists(Root _root, const QString& _key)
    {
        const auto hive = hiveOf(_root);
        if (!hive)
        {
            rootPath(_root);
            return false;
        }
        return store::key_exists(*hive, pieces(_key));
    }

    bool valueExists(Root _root, const QString& _key, const QString& _valueName)
    {
        if (!keyExists(_root, _key))
            return false;
        return store::value_names(*hiveOf(_root), pieces(_key)).contains(_valueName, Qt::CaseSensitive);
    }

    bool createKey(Root _root, const QString& _key)
    {
        const LogArgs a(_root, _key);
        qInfo("[registry] create %s registry key %s", a.root.constData(), a.key.constData());
        const auto hive = hiveOf(_root);
        if (!hive || store::create_key(*hive, pieces(_key)) != store::status::ok)
        {
            qWarning("[registry] error during creation %s registry key %s", a.root.constData(), a.key.constData());
            return false;
        }
        return true;
    }

    bool createKeyIfNotExists(Root _root, const QString& _key)
    {
        return keyExists(_root, _key) || createKey(_root, _key);
    }

    bool removeKey(Root _root, const QString& _key)
    {
        const LogArgs a(_root, _key);
        qInfo("[registry] remove %s registry key %s", a.root.constData(), a.key.constData());
        if (!keyExists(_root, _key))
        {
            qInfo("[registry] %s registry key %s doesn't exist", a.root.constData(), a.key.constData());
            return true;
        }
        if (store::clear_key(*hiveOf(_root), pieces(_key)) != store::status::ok)
        {
            qWarning("[registry] error during removing %s registry key %s", a.root.constData(), a.key.constData());
            return false;
        }
        return true;
    }

    bool removeValue(Root _root, const QString& _key, const QString& _valueName)
    {
        const LogArgs a(_root, _key, _valueName);
        qInfo("[registry] remove %s registry key %s value %s", a.root.constData(), a.key.constData(), a.valueName.constData());
        if (!valueExists(_root, _key, _valueName))
        {
            qInfo("[registry] %s registry key %s value %s doesn't exist", a.root.constData(), a.key.constData(), a.valueName.constData());
            return true;
        }
        if (store::remove_entry(*hiveOf(_root), pieces(_key), _valueName) != store::status::ok)
        {
            qWarning("[registry] error during removing %s registry key %s value %s", a.root.constData(), a.key.constData(),
                     a.valueName.constData());
            return false;
        }
        return true;
    }

    bool setValueString(Root _root, const QString& _key, const QString& _valueName, const QString& _value)
    {
        return setValue(_root, _key, _valueName, QVariant(_value));
    }

    bool setValueUInt(Root _root, const QString& _key, const QString& _valueName, uint32_t _value)
    {
        return setValue(_root, _key, _valueName, QVariant(static_cast<uint>(_value)));
    }

    QVariant value(Root _root, const QString& _key, const QString& _valueName, const QVariant& _default)
    {
        if (!valueExists(_root, _key, _valueName))
        {
            const LogArgs a(_root, _key, _valueName);
            qWarning("[registry] %s registry key %s requested value %s doesn't exist", a.root.constData(), a.key.constData(),
                     a.valueName.constData());
            return _default;
        }
        auto stored = store::value(*hiveOf(_root), pieces(_key), _valueName);
        return stored.isValid() ? stored : _default;
    }

    QString valueString(Root _root, const QString& _key, const QString& _valueName, const QString& _default)
    {
        const auto v = value(_root, _key, _valueName, QVariant(_default));
        if (v.userType() == QMetaType::QString)
            return v.toString();
        const LogArgs a(_root, _key, _valueName);
        qWarning("[registry] %s registry key %s incorrect requested string value %s", a.root.constData(), a.key.constData(),
                 a.valueName.constData());
        return _default;
    }

    uint32_t valueUInt(Root _root, const QString& _key, const QString& _valueName, uint32_t _default)
    {
        const auto v = value(_root, _key, _valueName, QVariant(static_cast<uint>(_default)));
        if (v.userType() == QMetaType::Int)
            return static_cast<uint32_t>(v.toInt());
        if (v.userType() == QMetaType::UInt)
            return v.toUInt();
        const LogArgs a(_root, _key, _valueName);
        qWarning("[registry] %s registry key %s incorrect requested unsigned integer value %s", a.root.constData(), a.key.constData(),
                 a.valueName.constData());
        return _default;
    }

    struct RegistryChangeNotifier::Watch
    {
        std::vector<std::unique_ptr<Entry>> entries;
        std::mutex mutex;
    };

    RegistryChangeNotifier::RegistryChangeNotifier(QObject* _parent) : QThread(_parent), watch_(std::make_unique<Watch>()) {}

    RegistryChangeNotifier::~RegistryChangeNotifier()
    {
        stop_.exchange(true);
        quit();
        wait();
    }

    void RegistryChangeNotifier::addValue(Root _root, const QString& _key, const QString& _valueName)
    {
        std::scoped_lock lock(watch_->mutex);
        auto current = value(_root, _key, _valueName, QVariant());
        if (current.isValid())
            watch_->entries.push_back(std::make_unique<Entry>(Entry{_root, _key, _valueName, std::move(current)}));
    }

    bool RegistryChangeNotifier::pass()
    {
        bool changedNow = false;
        {
            std::scoped_lock lock(watch_->mutex);
            for (auto& e : watch_->entries)
            {
                auto current = value(e->root, e->key, e->valueName, QVariant());
                if (current != e->lastValue)
                {
                    e->lastValue = std::move(current);
                    changedNow = true;
                }
            }
        }
        if (changedNow)
            Q_EMIT changed();
        return changedNow;
    }

    QStringList RegistryChangeNotifier::watchedFiles() const
    {
        std::scoped_lock lock(watch_->mutex);
        QStringList files;
        for (const auto& e : watch_->entries)
        {
            if (const auto hive = hiveOf(e->root))
            {
                const auto file = store::hive_file(*hive);
                if (!files.contains(file))
                    files.push_back(file);
            }
        }
        return files;
    }

    void RegistryChangeNotifier::run()
    {
        {
            std::scoped_lock lock(watch_->mutex);
            if (watch_->entries.empty())
                return;
        }

        // A pass runs once the store's files settle after a change (writes replace the file through
        // a rename, seen on the folder); changes closer together than the period share one pass.
        QFileSystemWatcher watcher;
        QTimer passTimer;
        passTimer.setSingleShot(true);
        passTimer.setInterval(pass_period_ms);

        const auto rewatch = [this, &watcher, &passTimer]
        {
            bool complete = true;
            for (const auto& file : watchedFiles())
            {
                for (const auto& path : {file, QFileInfo(file).absolutePath()})
                {
                    if (watcher.files().contains(path) || watcher.directories().contains(path))
                        continue;
                    if (!QFileInfo::exists(path) || !watcher.addPath(path))
                        complete = false;
                }
            }
            // whatever cannot be watched is polled instead
            if (!complete && !passTimer.isActive())
                passTimer.start();
        };
        const auto schedule = [&passTimer]
        {
            if (!passTimer.isActive())
                passTimer.start();
        };
        QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &passTimer, schedule);
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &passTimer, schedule);
        QObject::connect(&passTimer, &QTimer::timeout, &watcher,
                         [this, rewatch]
                         {
                             if (stop_.load())
                                 return;
                             pass();
                             rewatch();
                         });

        rewatch();
        // a change between addValue and the watch being set up is caught by this first pass
        schedule();
        if (!stop_.load())
            exec();
    }
} // namespace common::reg
