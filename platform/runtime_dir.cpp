#include "runtime_dir.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // The folder must be ours and closed to everyone else, since whoever could write
    // into it could take our locks or pose as our channel.
    bool make_private_dir(const QString& _path)
    {
        const QByteArray native = QFile::encodeName(_path);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        {
            qWarning("runtime folder %s cannot be created: %s", native.constData(), std::strerror(errno));
            return false;
        }
        struct stat st
        {
        };
        if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        {
            qWarning("runtime folder %s is not a folder of this user", native.constData());
            return false;
        }
        if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        {
            qWarning("runtime folder %s cannot be closed to other users: %s", native.constData(), std::strerror(errno));
            return false;
        }
        return true;
    }
} // namespace

namespace platform
{
    QString runtime_dir()
    {
        QString dir;
        const auto overridden = qEnvironmentVariable(runtime_dir_env);
        if (!overridden.isEmpty())
        {
            dir = QDir::cleanPath(overridden);
            QDir().mkpath(QFileInfo(dir).absolutePath());
        }
        else
        {
            const auto xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
            struct stat st
            {
            };
            const bool xdg_usable =
                !xdg.isEmpty() && ::stat(QFile::encodeName(xdg).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
            dir = xdg_usable ? QDir::cleanPath(xdg) + QStringLiteral("/palvex") : QStringLiteral("/tmp/palvex-%1").arg(::geteuid());
        }
        return make_private_dir(dir) ? dir : QString();
    }

    QString runtime_path(const QString& _name)
    {
        const auto dir = runtime_dir();
        if (dir.isEmpty())
            return {};
        QString safe;
        const auto utf8 = _name.toUtf8();
        for (int i = 0; i < utf8.size(); ++i)
        {
            const char c = utf8.at(i);
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '{' || c == '}' ||
                               c == '_' || c == '-' || (c == '.' && i > 0);
            if (plain)
                safe += QLatin1Char(c);
            else
                safe += QStringLiteral("%%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0')).toUpper();
        }
        if (safe.isEmpty())
            safe = QStringLiteral("%00");
        return dir + QLatin1Char('/') + safe;
    }
} // namespace platform
