#include "empty_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace core::tools
{
    bool create_empty_file(const QString& _path)
    {
        if (_path.isEmpty())
            return false;
        if (!QDir().mkpath(QFileInfo(_path).absolutePath()))
            return false;
        QSaveFile file(_path);
        return file.open(QIODevice::WriteOnly) && file.commit();
    }
} // namespace core::tools
