#pragma once

#include <functional>

#include <QObject>

class QTimer;

namespace Ui
{
    // The local passcode lock: its flags and its inactivity timer.
    class LocalPIN : public QObject
    {
        Q_OBJECT

    public:
        static LocalPIN* instance();

        // Stores the flag and runs the inactivity timer while it is on and "local_pin_timeout"
        // (minutes) is positive.
        void setEnabled(bool _enabled);
        bool enabled() const { return enabled_; }
        void setLocked(bool _locked) { locked_ = _locked; }
        bool locked() const { return locked_; }
        bool isTimerActive() const;

        // An action that runs after unlocking; a later one replaces it.
        void setDeferredAction(std::function<void()> _action) { deferred_ = std::move(_action); }
        bool hasDeferredAction() const { return bool(deferred_); }
        void runDeferredAction()
        {
            auto action = std::move(deferred_);
            deferred_ = nullptr;
            if (action)
                action();
        }

    Q_SIGNALS:
        void lockTimeout();

    private:
        LocalPIN();
        bool enabled_ = false;
        bool locked_ = false;
        std::function<void()> deferred_;
        QTimer* timer_;
    };
} // namespace Ui
