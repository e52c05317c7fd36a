#include "log_capture.h"

#include <QtGlobal>

#include <mutex>

namespace
{
    // std::mutex, not QMutex: Qt's lock is invisible to ThreadSanitizer, which would take every
    // logging thread for a race.
    std::mutex g_mutex;
    QStringList g_lines;
    int g_active = 0;
    QtMessageHandler g_previous = nullptr;

    void handler(QtMsgType _type, const QMessageLogContext& _ctx, const QString& _msg)
    {
        {
            std::lock_guard lock(g_mutex);
            g_lines.push_back(_msg);
        }
        if (qEnvironmentVariableIsSet("PALVEX_TEST_VERBOSE") && g_previous)
            g_previous(_type, _ctx, _msg);
    }
} // namespace

namespace testing_support
{
    log_capture::log_capture()
    {
        std::lock_guard lock(g_mutex);
        g_lines.clear();
        if (g_active++ == 0)
            g_previous = qInstallMessageHandler(handler);
    }

    log_capture::~log_capture()
    {
        std::lock_guard lock(g_mutex);
        if (--g_active == 0)
            qInstallMessageHandler(g_previous);
    }

    QStringList log_capture::lines() const
    {
        std::lock_guard lock(g_mutex);
        return g_lines;
    }

    bool log_capture::contains(const QString& _fragment) const
    {
        return count(_fragment) > 0;
    }

    int log_capture::count(const QString& _fragment) const
    {
        std::lock_guard lock(g_mutex);
        int n = 0;
        for (const auto& l : g_lines)
            if (l.contains(_fragment))
                ++n;
        return n;
    }

    void log_capture::clear()
    {
        std::lock_guard lock(g_mutex);
        g_lines.clear();
    }
} // namespace testing_support
