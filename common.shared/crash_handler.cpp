#include "crash_handler.h"

#include "common.shared/config/config.h"
#include "common.shared/utils/paths.h"
#include "common.shared/utils/system_utils.h"

#include <QFile>

#include <atomic>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
    // Everything a crash needs is kept here, ready, in plain memory: the handler may only use
    // async-signal-safe calls, so it neither allocates nor formats through the C library.
    constexpr size_t path_size = 4096;
    char g_product[256];
    char g_data_folder[path_size];
    char g_reports_folder[path_size];
    char g_report_file[path_size];
    volatile sig_atomic_t g_sys_handler = 0;
    volatile sig_atomic_t g_dump_type = 0;
    std::atomic<bool> g_crashing{false};

    std::mutex g_os_mutex;
    std::string g_os_version;

    constexpr int thread_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
    constexpr size_t alt_stack_size = 128 * 1024;
    constexpr int backtrace_depth = 128;

    bool copy_text(char* _target, size_t _size, const QByteArray& _text)
    {
        if (static_cast<size_t>(_text.size()) >= _size)
        {
            _target[0] = '\0';
            return false;
        }
        std::memcpy(_target, _text.constData(), static_cast<size_t>(_text.size()));
        _target[_text.size()] = '\0';
        return true;
    }

    // A writer of text and numbers on a file descriptor, for use inside a signal handler.
    class report_writer
    {
    public:
        explicit report_writer(int _fd) : fd_(_fd) {}

        report_writer& text(const char* _text)
        {
            size_t size = std::strlen(_text);
            while (size > 0)
            {
                const auto written = ::write(fd_, _text, size);
                if (written <= 0)
                    return *this;
                _text += written;
                size -= static_cast<size_t>(written);
            }
            return *this;
        }

        report_writer& number(unsigned long long _value)
        {
            char digits[24];
            char* p = digits + sizeof(digits) - 1;
            *p = '\0';
            do
            {
                *--p = static_cast<char>('0' + _value % 10);
                _value /= 10;
            } while (_value != 0);
            return text(p);
        }

        report_writer& signed_number(long long _value)
        {
            if (_value < 0)
            {
                text("-");
                return number(static_cast<unsigned long long>(-(_value + 1)) + 1);
            }
            return number(static_cast<unsigned long long>(_value));
        }

        report_writer& hex(uintptr_t _value)
        {
            char digits[2 + 2 * sizeof(uintptr_t) + 1];
            char* p = digits + sizeof(digits) - 1;
            *p = '\0';
            do
            {
                *--p = "0123456789abcdef"[_value & 0xF];
                _value >>= 4;
            } while (_value != 0);
            *--p = 'x';
            *--p = '0';
            return text(p);
        }

    private:
        int fd_;
    };

    const char* signal_name(int _signal)
    {
        switch (_signal)
        {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "?";
        }
    }

    void append_file(int _to, const char* _path)
    {
        const int from = ::open(_path, O_RDONLY | O_CLOEXEC);
        if (from < 0)
            return;
        char buffer[4096];
        for (;;)
        {
            const auto got = ::read(from, buffer, sizeof(buffer));
            if (got <= 0)
                break;
            if (::write(_to, buffer, static_cast<size_t>(got)) != got)
                break;
        }
        ::close(from);
    }

    // Async-signal-safe. Any failure just leaves the report out.
    void write_minidump(int _signal, const siginfo_t* _info)
    {
        if (g_report_file[0] == '\0')
            return;
        if (::mkdir(g_data_folder, 0700) != 0 && errno != EEXIST)
            return;
        if (::mkdir(g_reports_folder, 0700) != 0 && errno != EEXIST)
            return;
        const int fd = ::open(g_report_file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return;

        char thread_name[17] = {};
        ::prctl(PR_GET_NAME, thread_name, 0, 0, 0);

        report_writer out(fd);
        out.text(g_product).text(" crash report\n");
        out.text("signal: ").signed_number(_signal).text(" (").text(signal_name(_signal)).text(")\n");
        if (_info)
        {
            out.text("code: ").signed_number(_info->si_code).text("\n");
            out.text("address: ").hex(reinterpret_cast<uintptr_t>(_info->si_addr)).text("\n");
        }
        out.text("process: ").number(static_cast<unsigned long long>(::getpid())).text("\n");
        out.text("thread: ").number(static_cast<unsigned long long>(::syscall(SYS_gettid))).text(" (").text(thread_name).text(")\n");
        out.text("dump type: ").signed_number(g_dump_type).text("\n");
        out.text("backtrace:\n");
        void* frames[backtrace_depth];
        const int depth = ::backtrace(frames, backtrace_depth);
        ::backtrace_symbols_fd(frames, depth, fd);
        if (g_dump_type == 2)
        {
            out.text("memory map:\n");
            append_file(fd, "/proc/self/maps");
        }
        ::close(fd);

        report_writer(STDERR_FILENO)
            .text(g_product)
            .text(": crashed with ")
            .text(signal_name(_signal))
            .text(", report ")
            .text(g_report_file)
            .text("\n");
    }

    void on_crash(int _signal, siginfo_t* _info, void*)
    {
        if (g_sys_handler)
        {
            // step aside: a fault happens again on return, a sent signal is sent again, and the
            // system's default handling ends the process
            ::signal(_signal, SIG_DFL);
            if (!_info || _info->si_code <= 0)
                ::raise(_signal);
            return;
        }
        // one report per process: a second crashing thread waits for the first to end it
        if (g_crashing.exchange(true))
        {
            for (;;)
                ::pause();
        }
        write_minidump(_signal, _info);
        ::_exit(1);
    }

    void install(int _signal)
    {
        struct sigaction action
        {
        };
        action.sa_sigaction = on_crash;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (const int s : thread_signals)
            sigaddset(&action.sa_mask, s);
        sigaddset(&action.sa_mask, SIGABRT);
        ::sigaction(_signal, &action, nullptr);
    }

    // A stack of its own per thread, where the handler runs when the thread's stack is used up.
    struct alt_stack
    {
        std::unique_ptr<char[]> memory;

        void set_up()
        {
            if (memory)
                return;
            memory = std::make_unique<char[]>(alt_stack_size);
            stack_t stack{};
            stack.ss_sp = memory.get();
            stack.ss_size = alt_stack_size;
            if (::sigaltstack(&stack, nullptr) != 0)
                memory.reset();
        }

        ~alt_stack()
        {
            if (!memory)
                return;
            stack_t stack{};
            stack.ss_flags = SS_DISABLE;
            ::sigaltstack(&stack, nullptr);
        }
    };
    thread_local alt_stack t_alt_stack;
} // namespace

namespace core::dump
{
    crash_handler::crash_handler(std::string _product_name, const QString& _data_folder)
        : product_name_(std::move(_product_name)), data_folder_(_data_folder)
    {
        copy_text(g_product, sizeof(g_product), QByteArray::fromStdString(product_name_));
        copy_text(g_data_folder, sizeof(g_data_folder), QFile::encodeName(data_folder_));
        copy_text(g_reports_folder, sizeof(g_reports_folder), QFile::encodeName(data_folder_ + QStringLiteral("/reports")));
        // the name of the report must be known before a crash, so it is made now
        const auto guid = common::utils::new_guid_text();
        if (!guid.isEmpty())
            report_path_ = QStringLiteral("%1/reports/%2_%3.dmp").arg(data_folder_, QString::fromStdString(product_name_), guid);
        if (!copy_text(g_report_file, sizeof(g_report_file), QFile::encodeName(report_path_)))
            report_path_.clear();
        g_sys_handler = 0;
        g_crashing = false;

        // read here, once: threads that start together all ask for it while installing their
        // handlers, and none may see it half set
        dump_type_ = 0;
        std::ifstream setting(QFile::encodeName(data_folder_ + QStringLiteral("/settings/dump_type.txt")).toStdString());
        if (int value = 0; setting >> value)
            dump_type_ = value == 0 ? -1 : (value == 2 ? 2 : 0);
        g_dump_type = dump_type_;

        // the first backtrace loads the unwinder, which allocates: not in a signal handler
        void* frames[2];
        ::backtrace(frames, 2);
    }

    crash_handler::~crash_handler() = default;

    int crash_handler::dump_type() const
    {
        return dump_type_;
    }

    void crash_handler::install_process_handlers()
    {
        if (dump_type() == -1)
            return;
        install(SIGABRT);
    }

    void crash_handler::install_thread_handlers()
    {
        if (dump_type() == -1)
            return;
        t_alt_stack.set_up();
        for (const int s : thread_signals)
            install(s);
    }

    void crash_handler::set_sys_crash_handler_enabled(bool _enabled)
    {
        g_sys_handler = _enabled ? 1 : 0;
    }

    void crash_handler::set_os_version(std::string _version)
    {
        std::scoped_lock lock(g_os_mutex);
        g_os_version = std::move(_version);
    }

    std::string crash_handler::os_version() const
    {
        std::scoped_lock lock(g_os_mutex);
        return g_os_version;
    }

    crash_handler_holder::crash_handler_holder(std::unique_ptr<crash_handler> _handler) : handler_(std::move(_handler)) {}

    void crash_handler_holder::install_process_handlers()
    {
        if (handler_)
            handler_->install_process_handlers();
    }

    void crash_handler_holder::install_thread_handlers()
    {
        if (handler_)
            handler_->install_thread_handlers();
    }

    void crash_handler_holder::set_sys_crash_handler_enabled(bool _enabled)
    {
        if (handler_)
            handler_->set_sys_crash_handler_enabled(_enabled);
    }

    crash_handler_holder& get_crash_handler()
    {
        static crash_handler_holder holder(std::make_unique<crash_handler>(
            std::string(config::get().string_value(config::values::product_name_short)), common::utils::getProductDataPath()));
        return holder;
    }
} // namespace core::dump
