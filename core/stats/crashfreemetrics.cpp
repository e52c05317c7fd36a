#include "crashfreemetrics.h"

#include <atomic>

#include <QElapsedTimer>
#include <QtGlobal>

namespace
{
    std::atomic<bool> g_crash_postponed{false};
}

class CrashfreeMetricsPrivate
{
public:
    CrashfreeMetricsPrivate(CrashfreeMetrics::send_function _send, CrashfreeMetrics::idle_function _idle)
        : send_(std::move(_send)), idle_(std::move(_idle))
    {
    }

    void sendEvent(CrashfreeEvent _event)
    {
        if (!send_)
        {
            qCritical("func is nullptr");
            return;
        }
        send_(_event);
    }

    void updateUiActivityState(bool _active)
    {
        if (locked_)
            return;

        if (!_active)
        {
            // idle time counts from the first inactive report of a row
            if (!idle_timer_.isValid())
                idle_timer_.start();
            return;
        }

        if (!idle_timer_.isValid())
            return;

        if (!idle_)
            qCritical("idle func is nullptr");
        else if (idle_timer_.elapsed() >= idle_())
            sendEvent(CrashfreeEvent::SessionStarted);
        idle_timer_.invalidate();
    }

    void updateLockState(bool _locked)
    {
        if (_locked == locked_)
            return;
        if (_locked)
            idle_timer_.invalidate();
        else
            sendEvent(CrashfreeEvent::SessionStarted);
        locked_ = _locked;
    }

private:
    CrashfreeMetrics::send_function send_;
    CrashfreeMetrics::idle_function idle_;
    QElapsedTimer idle_timer_;
    bool locked_ = false;
};

CrashfreeMetrics::CrashfreeMetrics(send_function _send, idle_function _idle)
    : d(std::make_unique<CrashfreeMetricsPrivate>(std::move(_send), std::move(_idle)))
{
    d->sendEvent(CrashfreeEvent::UserStarted);
    d->sendEvent(CrashfreeEvent::SessionStarted);
    if (g_crash_postponed.exchange(false))
    {
        d->sendEvent(CrashfreeEvent::Crashed);
        qInfo("postponed crash event sent");
    }
}

CrashfreeMetrics::~CrashfreeMetrics() = default;

void CrashfreeMetrics::sendCrashEvent()
{
    d->sendEvent(CrashfreeEvent::Crashed);
    qInfo("crash event sent");
}

void CrashfreeMetrics::postponeCrashEvent()
{
    g_crash_postponed = true;
    qInfo("crash event postponed");
}

void CrashfreeMetrics::updateUiActivityState(bool _active)
{
    d->updateUiActivityState(_active);
}

void CrashfreeMetrics::updateLockState(bool _locked)
{
    d->updateLockState(_locked);
}
