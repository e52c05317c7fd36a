#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

class QFileInfo;

// File helpers shared by the GUI and the core. Failures are logged with the
// file name and the system's error text and reported by the result; nothing throws.
namespace Utils
{
    enum WriteMode
    {
        Overwrite = 0,    // an existing target is replaced
        KeepExisting = 1, // an existing target is left alone and the operation fails
    };

    // Writes the whole file through a temporary file beside it that replaces the
    // target only when everything was written: a failure never leaves a half file.
    bool saveToFile(const QString& _path, const QByteArray& _data, WriteMode _mode = Overwrite);

    // The whole content, or empty bytes when the file cannot be opened.
    QByteArray readAll(const QString& _path);

    bool copyFile(const QString& _source, const QString& _destination, WriteMode _mode = Overwrite);

    // Never replaces a file of the same name in the folder; failures are logged.
    void moveFileToDir(const QString& _file, const QString& _dir);

    // An absolute path beside the given one that does not exist yet: "name(1).ext",
    // "name(2).ext", ...; a maximum length above 0 shortens the base name to fit.
    QString uniqueFilePath(const QString& _path, int _maxLength = 0);
    QString uniqueFilePath(const QFileInfo& _info, int _maxLength = 0);

    // Every key of an ini file (groups joined by "/") with its value, in key order.
    QMap<QString, QVariant> readIniValues(const QString& _path);

    QString removeTrailingDots(QString _text);
} // namespace Utils
