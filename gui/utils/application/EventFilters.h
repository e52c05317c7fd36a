#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace Utils
{
    // Sleep and wake-up of the computer: logind's PrepareForSleep on the system bus (nothing
    // without a bus). They reach the GUI metrics only.
    class NativeEventFilter : public QObject, public QAbstractNativeEventFilter
    {
        Q_OBJECT

    public:
        NativeEventFilter();
        ~NativeEventFilter() override;
        bool nativeEventFilter(const QByteArray& _eventType, void* _message, long* _result) override;
        bool isWatchingBus() const { return watching_; }

    public Q_SLOTS:
        // logind's signal; also the seam through which tests deliver it.
        void onPrepareForSleep(bool _start);

    private:
        bool watching_ = false;
    };

    // The end of the desktop session: calls are reset before it ends; nothing is vetoed.
    class WindowsEventFilter : public QObject, public QAbstractNativeEventFilter
    {
        Q_OBJECT

    public:
        WindowsEventFilter();
        ~WindowsEventFilter() override;
        bool nativeEventFilter(const QByteArray& _eventType, void* _message, long* _result) override;

    public Q_SLOTS:
        // The session manager asks the program to save its state (QGuiApplication::commitDataRequest).
        void onSessionEnding();
    };
} // namespace Utils
