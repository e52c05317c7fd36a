#pragma once

#include <QString>

namespace platform
{
    // An advisory whole-file lock (flock). The kernel drops it when the holder's descriptor
    // closes, also when the process dies, so a crash never leaves it taken.
    class file_lock
    {
    public:
        enum class mode
        {
            wait,    // block until the lock is free
            try_now, // give up at once when another descriptor holds it
        };

        file_lock() = default;
        ~file_lock();
        file_lock(const file_lock&) = delete;
        file_lock& operator=(const file_lock&) = delete;

        // Opens (creating with mode 0600) the lock file. False with error() set on failure.
        bool open(const QString& _path);

        // Takes the lock exclusively. False when it is held elsewhere (error() is then 0)
        // or when locking failed (error() holds errno).
        bool lock(mode _mode);

        // Closes the descriptor, which drops the lock.
        void close();

        bool is_open() const { return fd_ >= 0; }
        bool is_locked() const { return locked_; }
        int error() const { return error_; }

    private:
        int fd_ = -1;
        bool locked_ = false;
        int error_ = 0;
    };
} // namespace platform
