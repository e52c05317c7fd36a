#include "installer_utils.h"

#include "common.shared/config/config.h"
#include "common.shared/utils/InstanceGuard.h"
#include "platform/peer_credentials.h"
#include "platform/processes.h"
#include "platform/runtime_dir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <QtDebug>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace common::utils::installer
{
    class ShutdownHelperPrivate
    {
    public:
        explicit ShutdownHelperPrivate(std::function<bool(uint32_t)> _processFilter);

        std::vector<uint32_t> findProcessIds() const;
        bool pipeTerminate() const;
        void killAll() const;
        bool waitForSingleObject(platform::processes::handle& _process, uint32_t _pid) const;

        std::vector<uint32_t> targetProcessIds;

    private:
        bool isMessenger(uint32_t _pid, bool _logErrors) const;

        std::function<bool(uint32_t)> processFilter_;
        QString executableName_;
    };
} // namespace common::utils::installer

namespace
{
    constexpr int reply_size = 512;
    constexpr int busy_wait_ms = 5000;
    constexpr int reply_wait_ms = 15000;
    constexpr int reply_poll_ms = 1000;
    constexpr int process_wait_ms = 10000;
    constexpr int wait_timeout_code = 258;
    constexpr int wait_failed_code = -1;

    // The messenger's executable: the product's executable name without the Windows suffix.
    QString messengerExecutableName()
    {
        auto name = config::get().qstring_value(config::values::installer_product_exe_win);
        if (name.endsWith(QLatin1String(".exe")))
            name.chop(4);
        return name;
    }

    // The main instance's channel, named as the messenger names it.
    QString channelPath()
    {
        const auto pipe = config::get().qstring_value(config::values::crossprocess_pipe);
        return platform::runtime_path(QStringLiteral("%1_%2").arg(pipe).arg(common::utils::userNameHash()));
    }

    // A blocking client of the main instance's channel.
    namespace pipe
    {
        class Socket
        {
        public:
            ~Socket()
            {
                if (fd >= 0)
                    ::close(fd);
            }
            int fd = -1;
        };

        bool waitFor(int _fd, short _events, int _timeoutMs)
        {
            pollfd p{_fd, _events, 0};
            int rc;
            do
                rc = ::poll(&p, 1, _timeoutMs);
            while (rc < 0 && errno == EINTR);
            return rc > 0;
        }

        bool sendAll(int _fd, const char* _data, size_t _size)
        {
            while (_size > 0)
            {
                // MSG_NOSIGNAL: a main instance that went away must not take the installer with it
                const auto sent = ::send(_fd, _data, _size, MSG_NOSIGNAL);
                if (sent > 0)
                {
                    _data += sent;
                    _size -= static_cast<size_t>(sent);
                    continue;
                }
                if (sent < 0 && (errno == EAGAIN || errno == EINTR) && waitFor(_fd, POLLOUT, reply_wait_ms))
                    continue;
                return false;
            }
            return true;
        }

        bool write(int _fd, const QString& _command)
        {
            const QByteArray payload = _command.toUtf8() + '\0';
            char size[4];
            qToBigEndian(static_cast<uint32_t>(payload.size()), size);
            if (!sendAll(_fd, size, sizeof(size)))
            {
                qCritical("[pipe] failed to write size with error %d", errno);
                return false;
            }
            if (!sendAll(_fd, payload.constData(), static_cast<size_t>(payload.size())))
            {
                qCritical("[pipe] failed to write data with error %d", errno);
                return false;
            }
            return true;
        }

        // Reads the reply until the main instance closes the connection (it does once the reply
        // is written), the buffer is full, or nothing more comes within a poll period.
        bool read(int _fd, char* _buffer, int& _count)
        {
            _count = 0;
            QElapsedTimer deadline;
            deadline.start();
            for (;;)
            {
                if (waitFor(_fd, POLLIN, reply_poll_ms))
                {
                    const auto got = ::recv(_fd, _buffer + _count, static_cast<size_t>(reply_size - _count), 0);
                    if (got > 0)
                    {
                        _count += static_cast<int>(got);
                        if (_count == reply_size)
                            return true;
                        continue;
                    }
                    if (got == 0 && _count > 0)
                        return true;
                    if (got < 0 && (errno == EAGAIN || errno == EINTR))
                        continue;
                    qCritical("[pipe] read data from named pipe failed");
                    return false;
                }
                if (_count > 0)
                    return true;
                qInfo("[pipe] empty in named pipe");
                if (deadline.elapsed() >= reply_wait_ms)
                {
                    qCritical("[pipe] read data from named pipe timeout %d", reply_wait_ms);
                    qCritical("[pipe] read data from named pipe failed");
                    return false;
                }
            }
        }

        bool connectTo(Socket& _socket, const QString& _path)
        {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const auto native = QFile::encodeName(_path);
            if (native.isEmpty() || static_cast<size_t>(native.size()) >= sizeof(address.sun_path))
            {
                qCritical("[pipe] failed to create pipe with error %d", ENAMETOOLONG);
                return false;
            }
            std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));

            QElapsedTimer busy;
            busy.start();
            for (;;)
            {
                _socket.fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
                if (_socket.fd < 0)
                {
                    qCritical("[pipe] failed to create pipe with error %d", errno);
                    return false;
                }
                if (::connect(_socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
                    break;
                const int error = errno;
                ::close(_socket.fd);
                _socket.fd = -1;
                // a full backlog is the busy pipe: the main instance is there but has not caught up
                if (error != EAGAIN)
                {
                    qCritical("[pipe] failed to create pipe with error %d", error);
                    return false;
                }
                if (busy.elapsed() >= busy_wait_ms)
                {
                    qCritical("[pipe] failed to wait named pipe with error %d", error);
                    return false;
                }
                QThread::msleep(50);
            }

            // the channel lives in a folder of ours, but only a process of this user may answer
            const auto peer = platform::socket_peer_uid(_socket.fd);
            if (!peer || *peer != platform::current_uid())
            {
                qCritical("[pipe] failed to create pipe with error %d", EACCES);
                return false;
            }
            return true;
        }

        bool sendImpl(const QString& _command, char* _buffer, int& _count)
        {
            qInfo("[pipe] send message %s", _command.toLocal8Bit().constData());
            Socket socket;
            if (!connectTo(socket, channelPath()))
                return false;
            return write(socket.fd, _command) && read(socket.fd, _buffer, _count);
        }

        // The main instance's process id, or 0.
        uint32_t sendGetProcessId(bool& _exchanged)
        {
            char buffer[reply_size];
            int count = 0;
            _exchanged = sendImpl(QStringLiteral("get_process_id"), buffer, count) && count >= 4;
            return _exchanged ? qFromLittleEndian<uint32_t>(buffer) : 0;
        }

        bool sendShutdown()
        {
            char buffer[reply_size];
            int count = 0;
            if (!sendImpl(QStringLiteral("shutdown_process"), buffer, count))
                return false;
            const auto reply = QByteArray(buffer, count);
            const int zero = reply.indexOf('\0');
            const auto text = QString::fromUtf8(zero < 0 ? reply : reply.left(zero));
            qInfo("[pipe] response = %s", text.toUtf8().constData());
            return text == QLatin1String("vux");
        }
    } // namespace pipe
} // namespace

namespace common::utils::installer
{
    ShutdownHelperPrivate::ShutdownHelperPrivate(std::function<bool(uint32_t)> _processFilter)
        : processFilter_(std::move(_processFilter)), executableName_(messengerExecutableName())
    {
        targetProcessIds = findProcessIds();
        if (targetProcessIds.empty())
        {
            qInfo("[shutdown] nothing to terminate");
            return;
        }
        qInfo("[shutdown] try to terminate process correctly");
        if (!pipeTerminate())
        {
            qInfo("[shutdown] try to kill process");
            killAll();
        }
    }

    // A running messenger of this user: its executable has the messenger's name, letter case
    // included. Processes of other users are never touched.
    bool ShutdownHelperPrivate::isMessenger(uint32_t _pid, bool _logErrors) const
    {
        const auto uid = platform::processes::real_uid(_pid);
        if (!uid || *uid != platform::current_uid())
            return false;
        int error = 0;
        const auto name = platform::processes::executable_name(_pid, error);
        if (name.isEmpty())
        {
            // gone meanwhile, or a process we may not look at: nothing of ours
            if (_logErrors && error != ENOENT && error != EACCES)
                qCritical("[shutdown] OpenProcess for process %d failed with error %d", static_cast<int>(_pid), error);
            return false;
        }
        return name == executableName_;
    }

    std::vector<uint32_t> ShutdownHelperPrivate::findProcessIds() const
    {
        int error = 0;
        const auto all = platform::processes::list(error);
        if (!all)
        {
            qCritical("[shutdown] EnumProcesses failed with error %d", error);
            return {};
        }
        std::vector<uint32_t> found;
        for (const auto pid : *all)
        {
            if (processFilter_ && !processFilter_(pid))
                continue;
            if (isMessenger(pid, true))
            {
                qInfo("[shutdown] append process id %d", static_cast<int>(pid));
                found.push_back(pid);
            }
        }
        return found;
    }

    bool ShutdownHelperPrivate::pipeTerminate() const
    {
        bool exchanged = false;
        const uint32_t pid = pipe::sendGetProcessId(exchanged);
        if (exchanged)
            qInfo("[pipe] processId = %d", static_cast<int>(pid));
        if (!exchanged || pid == 0)
        {
            qCritical("[terminate] sendGetProcessId failed");
            return false;
        }
        if (std::find(targetProcessIds.begin(), targetProcessIds.end(), pid) == targetProcessIds.end())
            qWarning("[terminate] targetProcessIds don't contain pipe processId");

        platform::processes::handle process;
        if (!process.open(pid))
        {
            qCritical("[terminate] OpenProcess failed with error %d", process.error());
            return false;
        }
        if (!pipe::sendShutdown())
        {
            qCritical("[terminate] sendShutdown failed");
            return false;
        }
        const bool ended = waitForSingleObject(process, pid);
        if (ended)
            qInfo("[terminate] succeeded");
        return ended;
    }

    void ShutdownHelperPrivate::killAll() const
    {
        for (const auto pid : targetProcessIds)
        {
            qInfo("[kill] process id %d", static_cast<int>(pid));
            platform::processes::handle process;
            if (!process.open(pid))
            {
                qCritical("[kill] OpenProcess failed with error %d", process.error());
                continue;
            }
            // the id may belong to another process by now; the handle pins whichever it is, so look again
            if (!isMessenger(pid, false))
            {
                qCritical("[kill] OpenProcess failed with error %d", ESRCH);
                continue;
            }
            if (!process.kill())
            {
                qCritical("[kill] TerminateProcess failed with error %d", process.error());
                continue;
            }
            if (waitForSingleObject(process, pid))
                qInfo("[kill] succeeded");
        }
    }

    bool ShutdownHelperPrivate::waitForSingleObject(platform::processes::handle& _process, uint32_t _pid) const
    {
        qInfo("[shutdown] waitForSingleObject with process id %d", static_cast<int>(_pid));
        switch (_process.wait_for_exit(process_wait_ms))
        {
        case platform::processes::handle::wait_result::exited:
            return true;
        case platform::processes::handle::wait_result::timed_out:
            qCritical("[shutdown] failed with code %d, WAIT_FAILED=%s", wait_timeout_code, "0");
            return false;
        case platform::processes::handle::wait_result::failed:
            break;
        }
        const auto details = QStringLiteral("1, GetLastError=%1").arg(_process.error()).toUtf8();
        qCritical("[shutdown] failed with code %d, WAIT_FAILED=%s", wait_failed_code, details.constData());
        return false;
    }

    ShutdownHelper::ShutdownHelper() : ShutdownHelper(std::function<bool(uint32_t)>()) {}

    ShutdownHelper::ShutdownHelper(std::function<bool(uint32_t)> _processFilter)
        : d(std::make_unique<ShutdownHelperPrivate>(std::move(_processFilter)))
    {
    }

    ShutdownHelper::~ShutdownHelper() = default;

    const std::vector<uint32_t>& ShutdownHelper::targetProcessIds() const
    {
        return d->targetProcessIds;
    }
} // namespace common::utils::installer
