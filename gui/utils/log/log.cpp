#include "gui/utils/log/log.h"

#include <cstdio>
#include <set>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QSysInfo>
#include <QThread>

#include "common.shared/config/config.h"
#include "common.shared/log_categories.h"
#include "common.shared/versioninfo.h"

namespace log_writer_detail
{
    constexpr int retentionDays = 10;
    constexpr int functionWidth = 62;
    constexpr int lineWidth = 4;
    constexpr int threadWidth = 10;

    struct Writer
    {
        QMutex mutex;
        std::set<QString> categories;
        Utils::Log::Clock clock;
        QtMessageHandler previous = nullptr;
        bool installed = false;
        QFile file;
        QString logsDir;
        QString fileName;
        QString versionSuffix;
        QDateTime periodStart;

        QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }

        static QDateTime hourStart(const QDateTime& _time)
        {
            const auto t = _time.time();
            return QDateTime(_time.date(), QTime(t.hour(), 0), _time.timeSpec(), _time.offsetFromUtc());
        }

        bool open(const QDateTime& _now)
        {
            file.setFileName(logsDir + QLatin1Char('/') + fileName);
            periodStart = hourStart(_now);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
                return false;
            // logs name the user's contacts and chats: for the user only
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return true;
        }

        void removeOld(const QDateTime& _now)
        {
            const auto limit = _now.addDays(-retentionDays);
            const auto entries = QDir(logsDir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
            for (const auto& entry : entries)
            {
                if (entry.lastModified() < limit && entry.absoluteFilePath() != QFileInfo(file).absoluteFilePath())
                    QFile::remove(entry.absoluteFilePath());
            }
        }

        void rollIfDue(const QDateTime& _now)
        {
            if (!file.isOpen() || _now < periodStart.addSecs(3600))
                return;
            file.close();
            const auto rolled = QStringLiteral("%1/%2%3%4.log")
                                    .arg(logsDir, fileName, versionSuffix, periodStart.toString(QStringLiteral("_yyyy-MM-dd-hh")));
            QFile::remove(rolled);
            QFile::rename(file.fileName(), rolled);
            open(_now);
            removeOld(_now);
        }
    };

    Writer& writer()
    {
        static Writer w;
        return w;
    }

    char levelLetter(QtMsgType _type)
    {
        switch (_type)
        {
        case QtDebugMsg:
            return 'D';
        case QtInfoMsg:
            return 'I';
        case QtWarningMsg:
            return 'W';
        case QtCriticalMsg:
            return 'E';
        case QtFatalMsg:
            return 'F';
        }
        return 'T';
    }

    void handleMessage(QtMsgType _type, const QMessageLogContext& _context, const QString& _message)
    {
        auto& w = writer();
        const bool isDefault = !_context.category || qstrcmp(_context.category, "default") == 0;
        QByteArray bytes;
        {
            QMutexLocker lock(&w.mutex);
            if (!isDefault && w.categories.count(QString::fromLatin1(_context.category)) == 0)
                return;
            const auto now = w.now();
            bytes = Utils::Log::formatLine(_type, _context, _message, now).toUtf8();
            w.rollIfDue(now);
            if (w.file.isOpen())
            {
                w.file.write(bytes);
                w.file.flush();
            }
        }
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
        if (_type == QtFatalMsg)
            std::abort();
    }
} // namespace log_writer_detail

namespace Utils::Log
{
    using namespace log_writer_detail;

    void linkLogCategory(const QString& _name)
    {
        auto& w = writer();
        QMutexLocker lock(&w.mutex);
        w.categories.insert(_name);
    }

    void linkLogCategories()
    {
        for (const char* name : {"qml", "qt.qpa.gl", "qt.scenegraph.general"})
            linkLogCategory(QString::fromLatin1(name));
        for (const QLoggingCategory& category : allLogCategories())
            linkLogCategory(QString::fromLatin1(category.categoryName()));
    }

    bool initRollingLog(const QString& _logsDir, const QString& _fileName, const QString& _versionSuffix)
    {
        auto& w = writer();
        QMutexLocker lock(&w.mutex);
        QDir().mkpath(_logsDir);
        QFile::setPermissions(_logsDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        w.logsDir = _logsDir;
        w.fileName = _fileName;
        w.versionSuffix = _versionSuffix;
        w.file.close();
        const bool opened = w.open(w.now());
        if (!w.installed)
        {
            w.previous = qInstallMessageHandler(&handleMessage);
            w.installed = true;
        }
        return opened;
    }

    void shutdownLog()
    {
        auto& w = writer();
        QMutexLocker lock(&w.mutex);
        if (w.installed)
            qInstallMessageHandler(w.previous);
        w.installed = false;
        w.previous = nullptr;
        w.file.close();
    }

    void setClock(Clock _clock)
    {
        auto& w = writer();
        QMutexLocker lock(&w.mutex);
        w.clock = std::move(_clock);
    }

    QString cleanFunctionName(const char* _signature)
    {
        if (!_signature)
            return {};
        QString s = QString::fromLatin1(_signature);
        const auto lambda = s.indexOf(QLatin1String("::<lambda"));
        if (lambda >= 0)
            s.truncate(lambda);
        // the parameter list: the bracket that closes last, matched backwards
        const auto close = s.lastIndexOf(QLatin1Char(')'));
        if (close >= 0)
        {
            int depth = 0;
            for (int i = close; i >= 0; --i)
            {
                if (s.at(i) == QLatin1Char(')'))
                    ++depth;
                else if (s.at(i) == QLatin1Char('(') && --depth == 0)
                {
                    s.truncate(i);
                    break;
                }
            }
        }
        // the return type and calling convention: everything before the last space outside brackets
        int depth = 0;
        for (int i = s.size() - 1; i >= 0; --i)
        {
            const auto c = s.at(i);
            if (c == QLatin1Char('>') || c == QLatin1Char(')'))
                ++depth;
            else if (c == QLatin1Char('<') || c == QLatin1Char('('))
                --depth;
            else if (c == QLatin1Char(' ') && depth == 0)
            {
                // "operator new" and the like keep their space
                if (s.midRef(0, i).endsWith(QLatin1String("operator")))
                    continue;
                return s.mid(i + 1);
            }
        }
        return s;
    }

    QString formatLine(QtMsgType _type, const QMessageLogContext& _context, const QString& _message, const QDateTime& _time)
    {
        const bool isDefault = !_context.category || qstrcmp(_context.category, "default") == 0;
        const QString thread = QStringLiteral("0x") + QString::number(quintptr(QThread::currentThread()), 16);
        return QStringLiteral("[%1] %2 %3 %4 %5 %6%7\n")
            .arg(_time.toString(QStringLiteral("HH:mm:ss.zzz")))
            .arg(QLatin1Char(levelLetter(_type)))
            .arg(cleanFunctionName(_context.function), -functionWidth)
            .arg(QString::number(_context.line), -lineWidth)
            .arg(thread, -threadWidth)
            .arg(isDefault ? QString() : QString(QString::fromLatin1(_context.category) + QLatin1Char(' ')))
            .arg(_message);
    }

    QString utcOffsetText(const QDateTime& _time)
    {
        const int offset = _time.offsetFromUtc();
        const int minutes = qAbs(offset) / 60;
        return QStringLiteral("%1%2:%3")
            .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
            .arg(minutes / 60, 2, 10, QLatin1Char('0'))
            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }

    QString osName()
    {
        const auto pretty = QSysInfo::prettyProductName();
        if (pretty.isEmpty() || pretty == QLatin1String("unknown"))
            return QStringLiteral("%1 %2").arg(QSysInfo::productType(), QSysInfo::productVersion());
        return pretty;
    }

    QString startLine(const QDateTime& _now)
    {
        return QStringLiteral("== %1 %2 started UTC%3 OS %4 ==")
            .arg(config::get().qstring_value(config::values::product_name_short), QString::fromStdString(VersionInfo().toString()),
                 utcOffsetText(_now), osName());
    }

    QString stopLine()
    {
        return QStringLiteral("== %1 %2 stopped ==")
            .arg(config::get().qstring_value(config::values::product_name_short), QString::fromStdString(VersionInfo().toString()));
    }

    QString defaultLogFilterRules()
    {
        return QStringLiteral("*.debug=false\nqml=true\nqml.debug=false");
    }

    QString applyLogFilterRules(const QString& _path)
    {
        auto rules = defaultLogFilterRules();
        QFile file(_path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
        {
            file.write(rules.toUtf8());
            file.close();
        }
        if (file.open(QIODevice::ReadOnly))
            rules = QString::fromUtf8(file.readAll());
        else
            qCritical("failed to open \"%s\" for reading: %s. Default logging rules applied", qUtf8Printable(_path),
                      qUtf8Printable(file.errorString()));
        qInfo("using logging filter rules: %s", qUtf8Printable(rules.simplified()));
        QLoggingCategory::setFilterRules(rules);
        return rules;
    }
} // namespace Utils::Log
