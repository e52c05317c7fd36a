#pragma once

#include <map>
#include <string>

#include <QString>
#include <QVariant>

// The four-part program version: major.minor.build.revision.
class VersionInfo
{
public:
    VersionInfo(); // the running version
    explicit VersionInfo(const QString& _text);
    explicit VersionInfo(const std::string& _text) : VersionInfo(QString::fromStdString(_text)) {}
    VersionInfo(int _major, int _minor, int _build, int _revision);

    bool isValid() const;

    bool operator==(const VersionInfo& _other) const;
    bool operator!=(const VersionInfo& _other) const { return !(*this == _other); }
    bool operator<(const VersionInfo& _other) const;
    bool operator>=(const VersionInfo& _other) const { return !(*this < _other); }

    std::string toString() const;
    std::string toMajorMinorBuildString() const;
    std::string toMajorMinorString() const;
    std::string toDisplayString() const;

    std::string majorString() const { return std::to_string(major_); }
    std::string minorString() const { return std::to_string(minor_); }
    std::string buildString() const { return std::to_string(build_); }
    std::string revisionString() const { return std::to_string(revision_); }

    int major() const { return major_; }
    int minor() const { return minor_; }
    int build() const { return build_; }
    int revision() const { return revision_; }

    static constexpr const char* running_version = "24.11.4.55440";

private:
    void parse(const QString& _text);

    int major_ = 0;
    int minor_ = 0;
    int build_ = 0;
    int revision_ = 0;
};

namespace Utils
{
    // Sets every key of _values in an INI file; keys absent from the map are kept.
    void saveToIniFile(const QString& _path, const std::map<QString, QVariant>& _values);
}
