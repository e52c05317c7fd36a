#pragma once

#include <QString>

class QWebEngineProfile;

namespace WebUtils
{
    // Moves the profile's cache and storage below "webengine" in the product data folder.
    void setProfilePaths(QWebEngineProfile* _profile);
    // A web-engine path after "Local/<product>/" moved below "webengine" in the product data folder;
    // any other path is left where it is (with native separators) and logged.
    QString editToProductPath(const QString& _path);
    // "source: %1; message: %2" on one line, session ids masked.
    void writeLog(const QString& _source, const QString& _message);
} // namespace WebUtils
