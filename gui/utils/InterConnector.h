#pragma once

#include <QObject>

namespace Utils
{
    // The GUI's event hub: distant GUI parts talk through its signals.
    class InterConnector : public QObject
    {
        Q_OBJECT

    public:
        static InterConnector& instance();

        void setLoginComplete(bool _complete) { loginComplete_ = _complete; }
        bool isLoginComplete() const { return loginComplete_; }

    Q_SIGNALS:
        void loginCompleted();
        void quorixUpdated();
        void downloadPathUpdated();

    private:
        InterConnector() = default;
        bool loginComplete_ = false;
    };
} // namespace Utils
