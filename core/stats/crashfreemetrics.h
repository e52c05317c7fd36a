#pragma once

#include <functional>
#include <memory>

enum class CrashfreeEvent
{
    Crashed = 0,
    UserStarted = 1,
    SessionStarted = 2,
};

class CrashfreeMetricsPrivate;

// Decides when a crash-free user, session or crash is counted; the events go to the send
// function. Core thread only, except the process-wide postponed crash.
class CrashfreeMetrics
{
public:
    using send_function = std::function<void(CrashfreeEvent)>;
    // The idle time in milliseconds after which coming back starts a new session.
    using idle_function = std::function<int()>;

    // Counts a new user and a new session, then a crash postponed before.
    CrashfreeMetrics(send_function _send, idle_function _idle);
    ~CrashfreeMetrics();

    CrashfreeMetrics(const CrashfreeMetrics&) = delete;
    CrashfreeMetrics& operator=(const CrashfreeMetrics&) = delete;

    void sendCrashEvent();
    // Any thread: the next object created sends the crash.
    static void postponeCrashEvent();

    void updateUiActivityState(bool _active);
    void updateLockState(bool _locked);

private:
    std::unique_ptr<CrashfreeMetricsPrivate> d;
};
