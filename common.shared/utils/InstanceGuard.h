#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace platform
{
    class file_lock;
}

namespace common::utils
{
    // Error codes of a guard, numbered like those of the shared-memory guards of the Windows build.
    enum class InstanceGuardError : int32_t
    {
        NoError = 0,
        PermissionDenied = 1,
        InvalidSize = 2,
        KeyError = 3,
        AlreadyExists = 4,
        NotFound = 5,
        LockError = 6,
        OutOfResources = 7,
        UnknownError = 8,
    };

    // Tells whether this process is the first of its kind: the first guard of a name holds a lock
    // on a file in the per-user runtime folder; later guards find it taken. The kernel frees the
    // lock when its holder ends, crashed or not.
    class InstanceGuard
    {
    public:
        // The installer guard (true) or the user's single-instance guard (false).
        explicit InstanceGuard(bool _forInstaller);
        ~InstanceGuard();
        InstanceGuard(const InstanceGuard&) = delete;
        InstanceGuard& operator=(const InstanceGuard&) = delete;

        // The lock file is open: held here, or found held by another process.
        bool isValid() const;
        // This guard's claim took the lock.
        bool isMainInstance() const { return created_; }
        // Set by a claim that could not open or lock the file; 0 otherwise.
        int32_t error() const { return error_; }

        bool attach();
        // Closes the file, which frees the lock when held here.
        bool detach();
        // Opens the file again and tries to take the lock; the created flag and error stay as they are.
        bool recreate();

        // The name of the guard and the path of its lock file.
        QString name() const;
        QString lockPath() const;

    private:
        bool open();
        bool tryLock();

        bool forInstaller_;
        bool created_ = false;
        int32_t error_ = 0;
        std::unique_ptr<platform::file_lock> lock_;
    };

    // "%1_%2": the instance-guard name of the product and the user name from "USER".
    QString userKey();

    // h = 31 * h + c over the UTF-16 code units of "USER" (or "USERNAME" when "USER" is empty).
    uint32_t userNameHash();

    // The messenger's start-up check: true only when an installer holds its guard. A guard that
    // cannot be made is logged as a warning and does not count as a running installer.
    bool installerIsRunning();
} // namespace common::utils
