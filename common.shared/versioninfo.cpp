#include "versioninfo.h"

#include <tuple>

#include <QSettings>
#include <QStringList>
#include <QtGlobal>

VersionInfo::VersionInfo()
{
    parse(QString::fromLatin1(running_version));
}

VersionInfo::VersionInfo(const QString& _text)
{
    parse(_text);
}

VersionInfo::VersionInfo(int _major, int _minor, int _build, int _revision)
    : major_(_major), minor_(_minor), build_(_build), revision_(_revision)
{
}

void VersionInfo::parse(const QString& _text)
{
    major_ = minor_ = build_ = revision_ = 0;
    const auto pieces = _text.split(QLatin1Char('.'));
    int parts[4];
    bool ok_all = true;
    for (int i = 0; i < 4; ++i)
    {
        bool ok = false;
        parts[i] = i < pieces.size() ? pieces[i].toInt(&ok) : 0;
        if (!ok || parts[i] < 0)
            ok_all = false;
    }
    if (!ok_all)
    {
        qCritical("load \"%s\" failed", _text.toLocal8Bit().constData());
        return;
    }
    major_ = parts[0];
    minor_ = parts[1];
    build_ = parts[2];
    revision_ = parts[3];
}

bool VersionInfo::isValid() const
{
    return major_ >= 0 && minor_ >= 0 && build_ >= 0 && revision_ >= 0;
}

bool VersionInfo::operator==(const VersionInfo& _other) const
{
    return std::tie(major_, minor_, build_, revision_) == std::tie(_other.major_, _other.minor_, _other.build_, _other.revision_);
}

bool VersionInfo::operator<(const VersionInfo& _other) const
{
    return std::tie(major_, minor_, build_, revision_) < std::tie(_other.major_, _other.minor_, _other.build_, _other.revision_);
}

std::string VersionInfo::toString() const
{
    return toMajorMinorBuildString() + '.' + revisionString();
}

std::string VersionInfo::toMajorMinorBuildString() const
{
    return toMajorMinorString() + '.' + buildString();
}

std::string VersionInfo::toMajorMinorString() const
{
    return majorString() + '.' + minorString();
}

std::string VersionInfo::toDisplayString() const
{
    return toMajorMinorBuildString() + '(' + revisionString() + ')';
}

namespace Utils
{
    void saveToIniFile(const QString& _path, const std::map<QString, QVariant>& _values)
    {
        QSettings settings(_path, QSettings::IniFormat);
        for (const auto& [key, value] : _values)
            settings.setValue(key, value);
    }
}
