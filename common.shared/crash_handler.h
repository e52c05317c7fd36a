#pragma once

#include <QString>

#include <memory>
#include <string>

// Writes a crash report into the product's reports folder and ends the process with exit code 1
// when a thread faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL) or the process aborts (SIGABRT: failed
// assertions, uncaught exceptions, pure virtual calls). SIGTERM and SIGINT are ordinary requests
// to stop on Linux and are left alone. The report, "<product>_<GUID>.dmp", is text: the signal,
// the faulting address, the thread and a backtrace.
namespace core::dump
{
    class crash_handler
    {
    public:
        // The file name and folders are prepared here, so that a crash only has to write.
        crash_handler(std::string _product_name, const QString& _data_folder);
        virtual ~crash_handler();

        // The setting "settings/dump_type.txt" of the data folder, read once when the handler is
        // made: -1 when it holds 0 (crash handling off), 2 when it holds 2 (full reports, with
        // the memory map), else 0.
        int dump_type() const;

        // SIGABRT, for the whole process.
        void install_process_handlers();
        // SIGSEGV, SIGBUS, SIGFPE and SIGILL, plus a stack of its own for the calling thread
        // so that a stack overflow can still be reported.
        void install_thread_handlers();

        // When on, every handler steps aside and the system's default handling applies.
        void set_sys_crash_handler_enabled(bool _enabled);

        void set_os_version(std::string _version);
        std::string os_version() const;

        const std::string& product_name() const { return product_name_; }
        const QString& data_folder() const { return data_folder_; }
        // The report a crash of this process would write; empty when none can be written.
        const QString& report_path() const { return report_path_; }

    private:
        std::string product_name_;
        QString data_folder_;
        QString report_path_;
        int dump_type_ = 0;
    };

    // Owns the process's crash handler, made on first use from the product configuration.
    class crash_handler_holder
    {
    public:
        explicit crash_handler_holder(std::unique_ptr<crash_handler> _handler);

        crash_handler* get() const { return handler_.get(); }

        void install_process_handlers();
        void install_thread_handlers();
        void set_sys_crash_handler_enabled(bool _enabled);

    private:
        std::unique_ptr<crash_handler> handler_;
    };

    crash_handler_holder& get_crash_handler();
} // namespace core::dump
