#include "tests/support/source_tree.h"

#include <QCoreApplication>
#include <QDir>

namespace testing_support
{
    QString source_path(const QString& _relative)
    {
        return QDir::cleanPath(QStringLiteral(PALVEX_SOURCE_DIR "/") + _relative);
    }

    QString program_path(const QString& _relative)
    {
        return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + _relative);
    }
} // namespace testing_support
