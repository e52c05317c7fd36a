#pragma once

#include <QObject>
#include <QPointer>

class QTimer;

namespace Ui
{
    class DeferredAction;

    // The local passcode lock: whether a passcode is set, whether the application is locked now,
    // and the lock after the idle minutes of "local_pin_timeout". The passcode itself stays with
    // the core.
    class LocalPIN : public QObject
    {
        Q_OBJECT

    public:
        static LocalPIN* instance();

        // Stores the flag, runs the inactivity check while it is on and "local_pin_timeout" is
        // positive, and writes the timeout back.
        void setEnabled(bool _enabled);
        bool enabled() const { return enabled_; }
        // The flag only: nothing is shown or sent.
        void setLocked(bool _locked) { locked_ = _locked; }
        bool locked() const { return locked_; }

        // Minutes without input before the lock; 0 or less never locks.
        int lockTimeout() const;
        void setLockTimeout(int _minutes);
        bool autoLockEnabled() const;

        // Shows the passcode page and tells the core; once until the next unlock.
        void lock();
        // After the passcode was confirmed: the apps page, the deferred action, the core told.
        void unlock();

        // Kept until the next unlock; a later one discards this one unrun.
        void setDeferredAction(DeferredAction* _action);

        bool isTimerActive() const;
        int timerInterval() const;

    private Q_SLOTS:
        void onCheckActivityTimeout();

    private:
        LocalPIN();
        void postLockedState(bool _locked) const;

        bool enabled_ = false;
        bool locked_ = false;
        QPointer<DeferredAction> deferred_;
        QTimer* timer_;
    };
} // namespace Ui
