#pragma once

#include <functional>

#include <QDateTime>
#include <QString>

class QMessageLogContext;

// The program's log: every Qt message of a linked category goes to the standard error and to an
// hourly rolling file in the logs folder.
namespace Utils::Log
{
    using Clock = std::function<QDateTime()>;

    // Links the Qt categories the program writes ("qml", "qt.qpa.gl", "qt.scenegraph.general") and
    // the program's own; messages of any other named category are dropped.
    void linkLogCategories();
    void linkLogCategory(const QString& _name);

    // Installs the writer as Qt's message handler, writing the file _fileName in _logsDir (created
    // when missing); a rolled file gets _versionSuffix and the hour. False when the file cannot be opened.
    bool initRollingLog(const QString& _logsDir, const QString& _fileName, const QString& _versionSuffix);
    // Puts back the handler that was there before initRollingLog and closes the file.
    void shutdownLog();
    // Where the time of lines and rollovers comes from (tests); an empty clock is the system's.
    void setClock(Clock _clock);

    // One line as written: time, level letter, function, line, thread, category, message.
    QString formatLine(QtMsgType _type, const QMessageLogContext& _context, const QString& _message, const QDateTime& _time);
    // A compiler's function signature without return type and parameters.
    QString cleanFunctionName(const char* _signature);

    // "+hh:mm" or "-hh:mm", the offset of the time from UTC.
    QString utcOffsetText(const QDateTime& _time);
    // The operating system as the start line names it.
    QString osName();

    // "== palvex <version> started UTC<offset> OS <os> ==" for a start at _now.
    QString startLine(const QDateTime& _now);
    QString stopLine();

    // Reads the filter rules of _path (writing the defaults into a missing file), logs them and
    // hands them to Qt; returns the rules that apply.
    QString applyLogFilterRules(const QString& _path);
    QString defaultLogFilterRules();
} // namespace Utils::Log
