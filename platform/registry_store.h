#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// A small typed key/value store that stands in for the registry: one JSON file per hive,
// keys form a tree whose names compare without case, values keep their names' case and
// their type (text, 32-bit, 64-bit, bytes) across a save and a load.
namespace platform::registry
{
    // Environment variable that moves the store's folder (tests).
    inline constexpr const char* location_env = "PALVEX_REGISTRY_DIR";

    enum class hive
    {
        current_user,
        local_machine,
    };

    enum class status
    {
        ok,
        access_error, // the folder, the lock or the file could not be used
        invalid_path, // an empty key name
        invalid_type, // a value of a type the store does not keep
    };

    // Folder of the hive files, no trailing separator.
    QString store_dir();

    // The file that holds one hive.
    QString hive_file(hive _hive);

    // Every key of _path exists (names compared without case). The empty path is the hive itself.
    bool key_exists(hive _hive, const QStringList& _path);

    // Names of the subkeys and values of an existing key, as stored; empty for a missing key.
    QStringList subkey_names(hive _hive, const QStringList& _path);
    QStringList value_names(hive _hive, const QStringList& _path);

    // A value as stored: QString for text, int for a 32-bit value (as the registry hands DWORDs back),
    // qlonglong for a 64-bit value, QByteArray for bytes. Invalid when the key or value is missing.
    QVariant value(hive _hive, const QStringList& _path, const QString& _name);

    // Creates the key and any missing parents.
    status create_key(hive _hive, const QStringList& _path);

    // Removes every value and every subkey of the key; the key itself stays.
    status clear_key(hive _hive, const QStringList& _path);

    // Removes the value of that name and a subkey of the same name with all it holds.
    status remove_entry(hive _hive, const QStringList& _path, const QString& _name);

    // Stores a value in an existing key. QString, uint/int (32 bits), qlonglong/qulonglong (64 bits)
    // and QByteArray keep their type; other variants are refused.
    status set_value(hive _hive, const QStringList& _path, const QString& _name, const QVariant& _value);
} // namespace platform::registry
