#include "FileUtils.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace Utils
{
    bool saveToFile(const QString& _path, const QByteArray& _data, WriteMode _mode)
    {
        if (_mode == KeepExisting && QFileInfo::exists(_path))
        {
            qWarning("failed to save data %s: file already exists", qUtf8Printable(_path));
            return false;
        }

        QSaveFile file(_path);
        if (!file.open(QIODevice::WriteOnly))
        {
            qWarning("failed to open %s for writing: %s", qUtf8Printable(file.fileName()), qUtf8Printable(file.errorString()));
            return false;
        }

        if (file.write(_data) != _data.size())
        {
            qWarning("failed to write all data to %s: %s", qUtf8Printable(file.fileName()), qUtf8Printable(file.errorString()));
            file.cancelWriting();
            return false;
        }

        if (!file.commit())
        {
            qWarning("failed to commit %s: %s", qUtf8Printable(file.fileName()), qUtf8Printable(file.errorString()));
            return false;
        }

        qInfo("data saved to %s", qUtf8Printable(file.fileName()));
        return true;
    }

    QByteArray readAll(const QString& _path)
    {
        QFile file(_path);
        if (!file.open(QIODevice::ReadOnly))
        {
            qWarning("failed to open '%s' for reading: %s", qUtf8Printable(file.fileName()), qUtf8Printable(file.errorString()));
            return {};
        }
        return file.readAll();
    }

    bool copyFile(const QString& _source, const QString& _destination, WriteMode _mode)
    {
        qInfo("source=[%s], destination=[%s], overwrite=%d", qUtf8Printable(_source), qUtf8Printable(_destination),
              _mode == Overwrite ? 1 : 0);

        if (!QFileInfo::exists(_source))
        {
            qWarning("source doesn't exist");
            return false;
        }

        if (!QDir().mkpath(QFileInfo(_destination).absolutePath()))
        {
            qWarning("failed to make destination path");
            return false;
        }

        if (!QFileInfo::exists(_destination))
            return QFile::copy(_source, _destination);

        if (_mode == KeepExisting)
        {
            qWarning("%s already exists, abort", qUtf8Printable(_destination));
            return false;
        }

        if (!QFile::remove(_destination))
        {
            qWarning("failed to remove %s", qUtf8Printable(_destination));
            return false;
        }
        return QFile::copy(_source, _destination);
    }

    void moveFileToDir(const QString& _file, const QString& _dir)
    {
        qInfo("move file %s to %s requested", qUtf8Printable(_file), qUtf8Printable(_dir));

        const QString failure = QStringLiteral("move %1 to %2 failed!").arg(_file, _dir);
        const auto fail = [&failure](const QString& _reason) { qWarning() << QStringLiteral("%1 reason: %2").arg(failure, _reason); };

        const QFileInfo dirInfo(_dir);
        if (dirInfo.exists() && !dirInfo.isDir())
        {
            fail(QStringLiteral("%1 isn't dir path!").arg(_dir));
            return;
        }

        const QFileInfo fileInfo(_file);
        if (!fileInfo.isFile())
        {
            fail(QStringLiteral("%1 isn't file!").arg(_file));
            return;
        }

        if (!QDir().mkpath(_dir))
        {
            fail(QStringLiteral("Failed to create %1").arg(_dir));
            return;
        }

        // QFile::rename refuses an existing target, so nothing is ever replaced.
        if (!QFile::rename(_file, QStringLiteral("%1/%2").arg(_dir, fileInfo.fileName())))
            fail(QStringLiteral("QFile::rename failed"));
    }

    QString uniqueFilePath(const QString& _path, int _maxLength)
    {
        return uniqueFilePath(QFileInfo(_path), _maxLength);
    }

    QString uniqueFilePath(const QFileInfo& _info, int _maxLength)
    {
        if (!_info.exists())
            return _info.absoluteFilePath();

        const QString dir = _info.absolutePath();
        const QString base = _info.baseName();
        const QString suffix = _info.completeSuffix();

        for (int n = 1;; ++n)
        {
            const QString number = QString::number(n);
            QString candidate = QStringLiteral("%1/%2(%3).%4").arg(dir, base, number, suffix);
            if (_maxLength > 0 && candidate.size() > _maxLength)
            {
                const int excess = candidate.size() - _maxLength;
                if (excess <= base.size())
                    candidate = QStringLiteral("%1/%2(%3).%4").arg(dir, base.left(base.size() - excess), number, suffix);
            }
            if (!QFileInfo::exists(candidate))
                return candidate;
        }
    }

    QMap<QString, QVariant> readIniValues(const QString& _path)
    {
        QMap<QString, QVariant> values;
        const QSettings settings(_path, QSettings::IniFormat);
        for (const auto& key : settings.allKeys())
            values.insert(key, settings.value(key));
        return values;
    }

    QString removeTrailingDots(QString _text)
    {
        while (_text.endsWith(QLatin1Char('.')))
            _text.chop(1);
        return _text;
    }
} // namespace Utils
