#include "processes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
    QByteArray proc_path(uint32_t _pid, const char* _entry)
    {
        return "/proc/" + QByteArray::number(_pid) + "/" + _entry;
    }
} // namespace

namespace platform::processes
{
    std::optional<std::vector<uint32_t>> list(int& _error)
    {
        QDir proc(QStringLiteral("/proc"));
        if (!proc.exists() || !proc.isReadable())
        {
            _error = ENOENT;
            return std::nullopt;
        }
        std::vector<uint32_t> ids;
        for (const auto& name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        {
            bool ok = false;
            const uint pid = name.toUInt(&ok);
            if (ok && pid != 0)
                ids.push_back(pid);
        }
        std::sort(ids.begin(), ids.end());
        _error = 0;
        return ids;
    }

    std::optional<uint32_t> real_uid(uint32_t _pid)
    {
        QFile status(QString::fromLatin1(proc_path(_pid, "status")));
        if (!status.open(QIODevice::ReadOnly))
            return std::nullopt;
        // files of /proc report no size: read them whole, not up to a size
        const auto lines = status.readAll().split('\n');
        for (const auto& line : lines)
        {
            if (line.startsWith("Uid:"))
            {
                const auto fields = line.mid(4).simplified().split(' ');
                bool ok = false;
                const uint uid = fields.value(0).toUInt(&ok);
                if (ok)
                    return uid;
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    QString executable_name(uint32_t _pid, int& _error)
    {
        char target[4096];
        const auto size = ::readlink(proc_path(_pid, "exe").constData(), target, sizeof(target) - 1);
        if (size <= 0)
        {
            _error = size < 0 ? errno : ENOENT;
            return {};
        }
        QByteArray path(target, static_cast<int>(size));
        // a process whose file was replaced (an update) still counts under its name
        const QByteArray deleted(" (deleted)");
        if (path.endsWith(deleted))
            path.chop(deleted.size());
        _error = 0;
        return QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
    }

    handle::~handle()
    {
        close();
    }

    bool handle::open(uint32_t _pid)
    {
        close();
        pid_ = _pid;
        fd_ = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(_pid), 0));
        if (fd_ >= 0)
        {
            error_ = 0;
            return true;
        }
        error_ = errno;
        if (error_ != ENOSYS)
            return false;
        // kernels before 5.3: the bare id, checked for existence
        if (::kill(static_cast<pid_t>(_pid), 0) != 0 && errno != EPERM)
        {
            error_ = errno;
            return false;
        }
        error_ = 0;
        return true;
    }

    void handle::close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    handle::wait_result handle::wait_for_exit(int _timeout_ms)
    {
        if (fd_ >= 0)
        {
            pollfd p{fd_, POLLIN, 0};
            int rc;
            do
                rc = ::poll(&p, 1, _timeout_ms);
            while (rc < 0 && errno == EINTR);
            if (rc > 0)
                return wait_result::exited;
            if (rc == 0)
                return wait_result::timed_out;
            error_ = errno;
            return wait_result::failed;
        }
        if (pid_ == 0)
        {
            error_ = EBADF;
            return wait_result::failed;
        }
        for (int waited = 0;; waited += 50)
        {
            if (::kill(static_cast<pid_t>(pid_), 0) != 0 && errno == ESRCH)
                return wait_result::exited;
            if (waited >= _timeout_ms)
                return wait_result::timed_out;
            ::usleep(50 * 1000);
        }
    }

    bool handle::kill()
    {
        int rc;
        if (fd_ >= 0)
            rc = static_cast<int>(::syscall(SYS_pidfd_send_signal, fd_, SIGKILL, nullptr, 0));
        else
            rc = pid_ ? ::kill(static_cast<pid_t>(pid_), SIGKILL) : -1;
        error_ = rc == 0 ? 0 : errno;
        return rc == 0;
    }
} // namespace platform::processes
