#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Looking at and ending other processes, through /proc and process file descriptors.
namespace platform::processes
{
    // The ids of all running processes, ascending; none when /proc cannot be read (error: errno).
    std::optional<std::vector<uint32_t>> list(int& _error);

    // The real user id of a process; none when it is gone.
    std::optional<uint32_t> real_uid(uint32_t _pid);

    // The file name of a process's executable (a replaced file keeps its old name); empty with
    // _error set (errno) when it cannot be read: ENOENT for a process that is gone or has none,
    // EACCES for one we may not look at.
    QString executable_name(uint32_t _pid, int& _error);

    // A handle on one process that stays with it even when its id is later reused.
    class handle
    {
    public:
        enum class wait_result
        {
            exited,
            timed_out,
            failed,
        };

        handle() = default;
        ~handle();
        handle(const handle&) = delete;
        handle& operator=(const handle&) = delete;

        // False with error() set when the process does not exist (ESRCH) or cannot be opened.
        bool open(uint32_t _pid);
        void close();

        wait_result wait_for_exit(int _timeout_ms);
        // Ends the process at once (SIGKILL).
        bool kill();

        int error() const { return error_; }

    private:
        int fd_ = -1;
        uint32_t pid_ = 0;
        int error_ = 0;
    };
} // namespace platform::processes
