#pragma once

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

    Q_SIGNALS:
        void lockTimeout();

    private:
        LocalPIN();
        bool enabled_ = false;
        bool locked_ = false;
        QTimer* timer_;
    };
} // namespace Ui
