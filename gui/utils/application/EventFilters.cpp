#include "gui/utils/application/EventFilters.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QSessionManager>

#include "gui/core_dispatcher.h"
#include "gui/statistics/GuiMetrics.h"

namespace Utils
{
    NativeEventFilter::NativeEventFilter()
    {
        auto bus = QDBusConnection::systemBus();
        if (bus.isConnected())
            watching_ = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                                    SLOT(onPrepareForSleep(bool)));
    }

    NativeEventFilter::~NativeEventFilter() = default;

    bool NativeEventFilter::nativeEventFilter(const QByteArray&, void*, long*)
    {
        return false;
    }

    void NativeEventFilter::onPrepareForSleep(bool _start)
    {
        if (_start)
            statistic::getGuiMetrics().eventSuspended();
        else
            statistic::getGuiMetrics().eventResumed();
    }

    WindowsEventFilter::WindowsEventFilter()
    {
        if (auto app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            connect(app, &QGuiApplication::commitDataRequest, this, &WindowsEventFilter::onSessionEnding, Qt::DirectConnection);
    }

    WindowsEventFilter::~WindowsEventFilter() = default;

    bool WindowsEventFilter::nativeEventFilter(const QByteArray&, void*, long*)
    {
        return false;
    }

    void WindowsEventFilter::onSessionEnding()
    {
        auto dispatcher = Ui::getDispatcher();
        if (dispatcher && !dispatcher->isVoipResetComplete())
            dispatcher->voipReset();
    }
} // namespace Utils
