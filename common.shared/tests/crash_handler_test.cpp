#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "common.shared/crash_handler.h"
#include "common.shared/utils/paths.h"

using core::dump::crash_handler;

namespace
{
    struct outcome
    {
        bool exited = false;
        int code = -1;
        int signal = 0;
    };

    enum class handlers
    {
        installed,
        left_to_the_system,
    };

    // Runs _crash in a forked child with the crash handler set up, and reports how the child ended.
    outcome crash_in_child(crash_handler& _handler, const std::function<void()>& _crash, handlers _handlers = handlers::installed)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            ::prctl(PR_SET_DUMPABLE, 0); // no core file, whatever happens
            _handler.install_process_handlers();
            _handler.install_thread_handlers();
            if (_handlers == handlers::left_to_the_system)
                _handler.set_sys_crash_handler_enabled(true);
            _crash();
            ::_exit(0);
        }
        outcome result;
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child)
            return result;
        result.exited = WIFEXITED(status);
        result.code = result.exited ? WEXITSTATUS(status) : -1;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return result;
    }

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PALVEX_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PALVEX_SANITIZED 1
#endif
#endif

    // Whether the child ended by the system's handling of _signal. Under a sanitizer that handling
    // is the sanitizer's own handler: it reports the fault and exits with a failure code.
    bool ended_by_the_system(const outcome& _result, int _signal)
    {
#ifdef PALVEX_SANITIZED
        if (_result.exited && _result.code != 0)
            return true;
#endif
        return _result.signal == _signal;
    }

    void null_write()
    {
        *static_cast<volatile int*>(nullptr) = 1;
    }

    // Recurses without end on purpose: the handler must report the stack overflow.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
    int overflow(int _depth)
    {
        volatile char frame[4096];
        frame[0] = static_cast<char>(_depth);
        return overflow(_depth + 1) + frame[0];
    }
#pragma GCC diagnostic pop

    void in_thread(crash_handler& _handler, const std::function<void()>& _crash)
    {
        std::thread(
            [&]
            {
                _handler.install_thread_handlers();
                _crash();
            })
            .join();
    }

    QStringList reports(const QString& _data)
    {
        return QDir(_data + "/reports").entryList(QDir::Files);
    }

    QByteArray read_crash_report(const QString& _path)
    {
        QFile f(_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void write_setting(const QString& _data, const QByteArray& _text)
    {
        QDir().mkpath(_data + "/settings");
        QFile f(_data + "/settings/dump_type.txt");
        f.open(QIODevice::WriteOnly);
        f.write(_text);
    }
} // namespace

TEST(CrashHandler, FaultWritesAReportAndExitsWithOne)
{
    QTemporaryDir root;
    const struct
    {
        const char* what;
        std::function<void(crash_handler&)> crash;
        const char* signal;
    } cases[] = {
        {"null pointer write", [](crash_handler&) { null_write(); }, "signal: 11 (SIGSEGV)"},
        {"abort", [](crash_handler&) { std::abort(); }, "signal: 6 (SIGABRT)"},
        {"fault in another thread", [](crash_handler& _h) { in_thread(_h, null_write); }, "signal: 11 (SIGSEGV)"},
        {"stack overflow in another thread", [](crash_handler& _h) { in_thread(_h, [] { overflow(0); }); }, "signal: 11 (SIGSEGV)"},
        {"floating point exception", [](crash_handler&) { ::raise(SIGFPE); }, "signal: 8 (SIGFPE)"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // the data folder does not exist yet: the crash makes it
        const auto data = root.filePath(QString::number(++n));
        crash_handler handler("palvex", data);
        const auto result = crash_in_child(handler, [&] { c.crash(handler); });
        EXPECT_TRUE(result.exited) << c.what << " ended by signal " << result.signal;
        EXPECT_EQ(result.code, 1) << c.what;

        const auto files = reports(data);
        ASSERT_EQ(files.size(), 1) << c.what;
        EXPECT_TRUE(QRegularExpression("^palvex_[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.dmp$")
                        .match(files.front())
                        .hasMatch())
            << files.front().toStdString();
        EXPECT_EQ(data + "/reports/" + files.front(), handler.report_path());
        const auto report = read_crash_report(handler.report_path());
        EXPECT_TRUE(report.contains(c.signal)) << c.what << "\n" << report.toStdString();
        EXPECT_TRUE(report.contains("backtrace:")) << c.what;
        EXPECT_TRUE(report.contains("dump type: 0")) << c.what;
        EXPECT_FALSE(report.contains("memory map:")) << c.what;
    }
}

TEST(CrashHandler, DumpTypeSetting)
{
    const struct
    {
        const char* text; // nullptr: no file
        int type;
    } cases[] = {{nullptr, 0}, {"0", -1}, {"2", 2}, {" 2\n", 2}, {"1", 0}, {"7", 0}, {"abc", 0}, {"", 0}};
    for (const auto& c : cases)
    {
        QTemporaryDir data;
        if (c.text)
            write_setting(data.path(), c.text);
        crash_handler handler("palvex", data.path());
        EXPECT_EQ(handler.dump_type(), c.type) << (c.text ? c.text : "no file");
        // read once per process: a later change does not count
        write_setting(data.path(), "0");
        EXPECT_EQ(handler.dump_type(), c.type);
    }
}

TEST(CrashHandler, OffFullOrLeftToTheSystem)
{
    {
        QTemporaryDir data;
        write_setting(data.path(), "0");
        crash_handler handler("palvex", data.path());
        EXPECT_TRUE(ended_by_the_system(crash_in_child(handler, null_write), SIGSEGV));
        EXPECT_TRUE(reports(data.path()).isEmpty());
    }
    {
        QTemporaryDir data;
        write_setting(data.path(), "2");
        crash_handler handler("palvex", data.path());
        const auto result = crash_in_child(handler, null_write);
        EXPECT_EQ(result.code, 1);
        const auto report = read_crash_report(handler.report_path());
        EXPECT_TRUE(report.contains("dump type: 2"));
        EXPECT_TRUE(report.contains("memory map:"));
        EXPECT_TRUE(report.contains("[stack]"));
    }
    {
        QTemporaryDir data;
        crash_handler handler("palvex", data.path());
        EXPECT_TRUE(ended_by_the_system(crash_in_child(handler, null_write, handlers::left_to_the_system), SIGSEGV));
        EXPECT_TRUE(ended_by_the_system(crash_in_child(
                                            handler, [] { std::abort(); }, handlers::left_to_the_system),
                                        SIGABRT));
        EXPECT_TRUE(reports(data.path()).isEmpty());
    }
}

TEST(CrashHandler, TerminationRequestsAreNoCrash)
{
    QTemporaryDir data;
    crash_handler handler("palvex", data.path());
    for (const int request : {SIGTERM, SIGINT})
        EXPECT_EQ(crash_in_child(handler, [request] { ::raise(request); }).signal, request);
    EXPECT_TRUE(reports(data.path()).isEmpty());
}

TEST(CrashHandler, HolderUsesTheProductDataFolder)
{
    auto& holder = core::dump::get_crash_handler();
    ASSERT_NE(holder.get(), nullptr);
    EXPECT_EQ(holder.get()->product_name(), "palvex");
    EXPECT_EQ(holder.get()->data_folder(), common::utils::getProductDataPath());
    EXPECT_TRUE(holder.get()->report_path().startsWith(common::utils::getReportsPath() + "/palvex_"));
}
