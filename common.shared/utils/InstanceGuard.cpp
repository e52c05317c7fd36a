#include "InstanceGuard.h"

#include "common.shared/config/config.h"
#include "platform/file_lock.h"
#include "platform/runtime_dir.h"

#include <QThread>
#include <QtDebug>

#include <cerrno>

namespace
{
    using common::utils::InstanceGuardError;

    // The product's instance-guard name; both programs read the same entry.
    QString mutexName()
    {
        const auto name = config::platform_string_value(config::values::main_instance_mutex_win);
        return QString::fromUtf8(name.data(), static_cast<int>(name.size()));
    }

    int32_t errorOf(int _errno)
    {
        switch (_errno)
        {
        case EACCES:
        case EPERM:
        case EROFS:
            return static_cast<int32_t>(InstanceGuardError::PermissionDenied);
        case ENOENT:
        case ENOTDIR:
            return static_cast<int32_t>(InstanceGuardError::NotFound);
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:
            return static_cast<int32_t>(InstanceGuardError::KeyError);
        case ENOSPC:
        case EMFILE:
        case ENFILE:
        case ENOMEM:
        case ENOLCK:
        case EDQUOT:
            return static_cast<int32_t>(InstanceGuardError::OutOfResources);
        default:
            return static_cast<int32_t>(InstanceGuardError::UnknownError);
        }
    }

    // Another process may hold a guard's lock for a moment only (the messenger's installer check
    // takes and drops it); a claim looks a few times before it concludes that the name is taken.
    constexpr int claim_attempts = 5;
    constexpr int claim_retry_ms = 10;
} // namespace

namespace common::utils
{
    InstanceGuard::InstanceGuard(bool _forInstaller) : forInstaller_(_forInstaller), lock_(std::make_unique<platform::file_lock>())
    {
        if (!open())
        {
            error_ = error_ ? error_ : static_cast<int32_t>(InstanceGuardError::KeyError);
            return;
        }
        if (tryLock())
        {
            created_ = true;
        }
        else if (lock_->error() != 0)
        {
            error_ = static_cast<int32_t>(InstanceGuardError::LockError);
            lock_->close();
        }
    }

    InstanceGuard::~InstanceGuard()
    {
        if (isValid())
            detach();
    }

    QString InstanceGuard::name() const
    {
        return forInstaller_ ? QStringLiteral("installer_%1").arg(mutexName()) : userKey();
    }

    QString InstanceGuard::lockPath() const
    {
        const auto path = platform::runtime_path(name());
        return path.isEmpty() ? path : path + QStringLiteral(".lock");
    }

    bool InstanceGuard::open()
    {
        const auto path = lockPath();
        if (path.isEmpty())
            return false;
        if (lock_->open(path))
            return true;
        error_ = errorOf(lock_->error());
        return false;
    }

    bool InstanceGuard::tryLock()
    {
        for (int attempt = 1;; ++attempt)
        {
            if (lock_->lock(platform::file_lock::mode::try_now))
                return true;
            if (lock_->error() != 0 || attempt == claim_attempts)
                return false;
            QThread::msleep(claim_retry_ms);
        }
    }

    bool InstanceGuard::isValid() const
    {
        return lock_->is_open();
    }

    bool InstanceGuard::attach()
    {
        if (isValid())
            return true;
        const auto path = lockPath();
        return !path.isEmpty() && lock_->open(path);
    }

    bool InstanceGuard::detach()
    {
        if (!isValid())
            return false;
        lock_->close();
        return true;
    }

    bool InstanceGuard::recreate()
    {
        lock_->close();
        const auto path = lockPath();
        if (path.isEmpty() || !lock_->open(path))
            return false;
        if (!tryLock() && lock_->error() != 0)
            lock_->close();
        return isValid();
    }

    QString userKey()
    {
        auto key = QStringLiteral("%1_%2").arg(mutexName(), QString::fromUtf8(qgetenv("USER")));
        if (config::get().is_develop())
            key += QStringLiteral("_develop");
        return key;
    }

    uint32_t userNameHash()
    {
        auto user = QString::fromLocal8Bit(qgetenv("USER"));
        if (user.isEmpty())
            user = QString::fromLocal8Bit(qgetenv("USERNAME"));
        uint32_t h = 0;
        for (const QChar c : qAsConst(user))
            h = 31 * h + c.unicode();
        return h;
    }

    bool installerIsRunning()
    {
        bool valid = false;
        bool main = false;
        int32_t error = 0;
        {
            // released before anything else happens, so that an installer starting now is not kept out
            InstanceGuard guard(true);
            valid = guard.isValid();
            main = guard.isMainInstance();
            error = guard.error();
        }
        qInfo("Installer guard: is_valid=%d, is_main_instance=%d, error=%d", valid, main, error);
        if (!valid)
        {
            qWarning("Installer guard could not be made (error %d); going on as if no installer runs", error);
            return false;
        }
        return !main;
    }
} // namespace common::utils
