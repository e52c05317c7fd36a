#include "file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform
{
    file_lock::~file_lock()
    {
        close();
    }

    bool file_lock::open(const QString& _path)
    {
        close();
        const QByteArray native = _path.toLocal8Bit();
        // O_CLOEXEC: a program we start must not inherit (and so keep) the lock
        fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        error_ = fd_ < 0 ? errno : 0;
        return fd_ >= 0;
    }

    bool file_lock::lock(mode _mode)
    {
        if (fd_ < 0)
            return false;
        if (locked_)
            return true;
        const int op = LOCK_EX | (_mode == mode::try_now ? LOCK_NB : 0);
        int rc;
        do
            rc = ::flock(fd_, op);
        while (rc != 0 && errno == EINTR);
        if (rc == 0)
        {
            locked_ = true;
            error_ = 0;
            return true;
        }
        error_ = errno == EWOULDBLOCK ? 0 : errno;
        return false;
    }

    void file_lock::close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        locked_ = false;
    }
} // namespace platform
