#include "registry_store.h"

#include "file_lock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
    using platform::registry::hive;
    using platform::registry::status;

    constexpr int file_format = 1;

    // One key: its name as first written, its values (name and the stored JSON form, so that a type
    // this build does not know survives a save) and its subkeys.
    struct node
    {
        QString name;
        std::vector<std::pair<QString, QJsonObject>> values;
        std::vector<node> keys;
    };

    node* find_subkey(node& _parent, const QString& _name)
    {
        for (auto& k : _parent.keys)
        {
            if (k.name.compare(_name, Qt::CaseInsensitive) == 0)
                return &k;
        }
        return nullptr;
    }

    node* find_key(node& _root, const QStringList& _path)
    {
        node* current = &_root;
        for (const auto& piece : _path)
        {
            if (piece.isEmpty())
                return nullptr;
            current = find_subkey(*current, piece);
            if (!current)
                return nullptr;
        }
        return current;
    }

    bool valid_path(const QStringList& _path)
    {
        for (const auto& piece : _path)
        {
            if (piece.isEmpty())
                return false;
        }
        return true;
    }

    node node_from_json(const QJsonObject& _object)
    {
        node result;
        result.name = _object.value(QStringLiteral("name")).toString();
        const auto values = _object.value(QStringLiteral("values")).toArray();
        for (const auto& v : values)
        {
            const auto o = v.toObject();
            if (o.value(QStringLiteral("name")).isString())
                result.values.emplace_back(o.value(QStringLiteral("name")).toString(), o);
        }
        const auto keys = _object.value(QStringLiteral("keys")).toArray();
        for (const auto& k : keys)
        {
            const auto o = k.toObject();
            if (o.value(QStringLiteral("name")).isString() && !o.value(QStringLiteral("name")).toString().isEmpty())
                result.keys.push_back(node_from_json(o));
        }
        return result;
    }

    QJsonObject node_to_json(const node& _node)
    {
        QJsonObject result;
        result.insert(QStringLiteral("name"), _node.name);
        QJsonArray values;
        for (const auto& [name, stored] : _node.values)
            values.append(stored);
        result.insert(QStringLiteral("values"), values);
        QJsonArray keys;
        for (const auto& k : _node.keys)
            keys.append(node_to_json(k));
        result.insert(QStringLiteral("keys"), keys);
        return result;
    }

    QVariant from_stored(const QJsonObject& _stored)
    {
        const auto type = _stored.value(QStringLiteral("type")).toString();
        const auto data = _stored.value(QStringLiteral("data"));
        if (type == QLatin1String("string") && data.isString())
            return data.toString();
        if (type == QLatin1String("dword") && data.isDouble())
        {
            const double d = data.toDouble();
            if (d >= 0 && d <= 4294967295.0 && d == static_cast<double>(static_cast<quint32>(d)))
                return static_cast<int>(static_cast<quint32>(d)); // DWORDs come back signed, as from the registry
        }
        if (type == QLatin1String("qword") && data.isString())
        {
            bool ok = false;
            const qulonglong n = data.toString().toULongLong(&ok);
            if (ok)
                return static_cast<qlonglong>(n);
        }
        if (type == QLatin1String("binary") && data.isString())
            return QByteArray::fromBase64(data.toString().toLatin1());
        return {};
    }

    bool to_stored(const QString& _name, const QVariant& _value, QJsonObject& _stored)
    {
        QString type;
        QJsonValue data;
        switch (static_cast<QMetaType::Type>(_value.userType()))
        {
        case QMetaType::QString:
            type = QStringLiteral("string");
            data = _value.toString();
            break;
        case QMetaType::UInt:
            type = QStringLiteral("dword");
            data = static_cast<double>(_value.toUInt());
            break;
        case QMetaType::Int:
            type = QStringLiteral("dword");
            data = static_cast<double>(static_cast<quint32>(_value.toInt()));
            break;
        case QMetaType::LongLong:
            type = QStringLiteral("qword");
            data = QString::number(static_cast<qulonglong>(_value.toLongLong()));
            break;
        case QMetaType::ULongLong:
            type = QStringLiteral("qword");
            data = QString::number(_value.toULongLong());
            break;
        case QMetaType::QByteArray:
            type = QStringLiteral("binary");
            data = QString::fromLatin1(_value.toByteArray().toBase64());
            break;
        default:
            return false;
        }
        _stored = QJsonObject{{QStringLiteral("name"), _name}, {QStringLiteral("type"), type}, {QStringLiteral("data"), data}};
        return true;
    }

    QString hive_name(hive _hive)
    {
        return _hive == hive::local_machine ? QStringLiteral("HKEY_LOCAL_MACHINE") : QStringLiteral("HKEY_CURRENT_USER");
    }

    enum class load_result
    {
        ok,
        unreadable, // the file exists but could not be opened
        damaged,    // the file is not a store we can read
    };

    load_result load(const QString& _file, node& _root)
    {
        _root = node{};
        QFile f(_file);
        if (!f.exists())
            return load_result::ok;
        if (!f.open(QIODevice::ReadOnly))
        {
            qWarning() << "registry store: cannot read" << _file << f.errorString();
            return load_result::unreadable;
        }
        QJsonParseError error{};
        const auto doc = QJsonDocument::fromJson(f.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
        {
            qWarning() << "registry store: damaged file" << _file << error.errorString();
            return load_result::damaged;
        }
        _root = node_from_json(doc.object());
        _root.name.clear();
        return load_result::ok;
    }

    bool save(const QString& _file, const node& _root)
    {
        auto object = node_to_json(_root);
        object.insert(QStringLiteral("format"), file_format);
        QSaveFile f(_file);
        if (!f.open(QIODevice::WriteOnly))
        {
            qWarning() << "registry store: cannot write" << _file << f.errorString();
            return false;
        }
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
        if (!f.commit())
        {
            qWarning() << "registry store: cannot write" << _file << f.errorString();
            return false;
        }
        return true;
    }

    bool ensure_dir(const QString& _dir)
    {
        if (QFileInfo(_dir).isDir())
            return true;
        if (!QDir().mkpath(_dir))
        {
            qWarning() << "registry store: cannot create" << _dir;
            return false;
        }
        // like the registry, a user's store is for that user alone
        QFile::setPermissions(_dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return true;
    }

    // Runs one change under the store's lock on a freshly read copy and saves it when it changed.
    status modify(hive _hive, const std::function<status(node&, bool& _changed)>& _change)
    {
        const auto dir = platform::registry::store_dir();
        if (!ensure_dir(dir))
            return status::access_error;
        const auto file = platform::registry::hive_file(_hive);

        platform::file_lock lock;
        if (!lock.open(file + QStringLiteral(".lock")) || !lock.lock(platform::file_lock::mode::wait))
        {
            qWarning() << "registry store: cannot lock" << file << "errno" << lock.error();
            return status::access_error;
        }

        node root;
        switch (load(file, root))
        {
        case load_result::ok:
            break;
        case load_result::unreadable:
            return status::access_error;
        case load_result::damaged:
        {
            // keep the damaged file for inspection; the store starts over empty
            const QString aside =
                file + QStringLiteral(".damaged-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
            if (!QFile::rename(file, aside))
                return status::access_error;
            qWarning() << "registry store: moved damaged file aside to" << aside;
            break;
        }
        }

        bool changed = false;
        const auto result = _change(root, changed);
        if (result != status::ok || !changed)
            return result;
        return save(file, root) ? status::ok : status::access_error;
    }

    node read_hive(hive _hive)
    {
        node root;
        load(platform::registry::hive_file(_hive), root);
        return root;
    }
} // namespace

namespace platform::registry
{
    QString store_dir()
    {
        const auto overridden = qEnvironmentVariable(location_env);
        if (!overridden.isEmpty())
            return QDir::cleanPath(QDir::fromNativeSeparators(overridden));
        auto config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (config.isEmpty())
            config = QDir::homePath() + QStringLiteral("/.config");
        return QDir::cleanPath(config + QStringLiteral("/palvex/registry"));
    }

    QString hive_file(hive _hive)
    {
        return store_dir() + QLatin1Char('/') + hive_name(_hive) + QStringLiteral(".json");
    }

    bool key_exists(hive _hive, const QStringList& _path)
    {
        auto root = read_hive(_hive);
        return find_key(root, _path) != nullptr;
    }

    QStringList subkey_names(hive _hive, const QStringList& _path)
    {
        auto root = read_hive(_hive);
        QStringList names;
        if (const auto key = find_key(root, _path))
        {
            for (const auto& k : key->keys)
                names.push_back(k.name);
        }
        return names;
    }

    QStringList value_names(hive _hive, const QStringList& _path)
    {
        auto root = read_hive(_hive);
        QStringList names;
        if (const auto key = find_key(root, _path))
        {
            for (const auto& v : key->values)
                names.push_back(v.first);
        }
        return names;
    }

    QVariant value(hive _hive, const QStringList& _path, const QString& _name)
    {
        auto root = read_hive(_hive);
        if (const auto key = find_key(root, _path))
        {
            for (const auto& [name, stored] : key->values)
            {
                if (name == _name)
                    return from_stored(stored);
            }
        }
        return {};
    }

    status create_key(hive _hive, const QStringList& _path)
    {
        if (!valid_path(_path))
            return status::invalid_path;
        return modify(_hive,
                      [&_path](node& _root, bool& _changed)
                      {
                          node* current = &_root;
                          for (const auto& piece : _path)
                          {
                              auto next = find_subkey(*current, piece);
                              if (!next)
                              {
                                  current->keys.push_back(node{piece, {}, {}});
                                  next = &current->keys.back();
                                  _changed = true;
                              }
                              current = next;
                          }
                          return status::ok;
                      });
    }

    status clear_key(hive _hive, const QStringList& _path)
    {
        if (!valid_path(_path))
            return status::invalid_path;
        return modify(_hive,
                      [&_path](node& _root, bool& _changed)
                      {
                          if (auto key = find_key(_root, _path))
                          {
                              _changed = !key->values.empty() || !key->keys.empty();
                              key->values.clear();
                              key->keys.clear();
                          }
                          return status::ok;
                      });
    }

    status remove_entry(hive _hive, const QStringList& _path, const QString& _name)
    {
        if (!valid_path(_path))
            return status::invalid_path;
        return modify(_hive,
                      [&](node& _root, bool& _changed)
                      {
                          auto key = find_key(_root, _path);
                          if (!key)
                              return status::ok;
                          const auto values_before = key->values.size();
                          key->values.erase(
                              std::remove_if(key->values.begin(), key->values.end(), [&_name](const auto& v) { return v.first == _name; }),
                              key->values.end());
                          const auto keys_before = key->keys.size();
                          if (!_name.isEmpty())
                          {
                              key->keys.erase(std::remove_if(key->keys.begin(), key->keys.end(),
                                                             [&_name](const node& k)
                                                             { return k.name.compare(_name, Qt::CaseInsensitive) == 0; }),
                                              key->keys.end());
                          }
                          _changed = values_before != key->values.size() || keys_before != key->keys.size();
                          return status::ok;
                      });
    }

    status set_value(hive _hive, const QStringList& _path, const QString& _name, const QVariant& _value)
    {
        if (!valid_path(_path))
            return status::invalid_path;
        QJsonObject stored;
        if (!to_stored(_name, _value, stored))
            return status::invalid_type;
        return modify(_hive,
                      [&](node& _root, bool& _changed)
                      {
                          auto key = find_key(_root, _path);
                          if (!key)
                              return status::invalid_path;
                          _changed = true;
                          for (auto& v : key->values)
                          {
                              if (v.first == _name)
                              {
                                  v.second = stored;
                                  return status::ok;
                              }
                          }
                          key->values.emplace_back(_name, stored);
                          return status::ok;
                      });
    }
} // namespace platform::registry
