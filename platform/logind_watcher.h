#pragma once

#include <QObject>
#include <QString>

namespace platform
{
    // The system's sleep and the desktop session's lock as logind announces them on the system
    // bus. Inert where there is no bus or no logind.
    class logind_watcher : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        // true before the system sleeps, false after it woke up
        void prepare_for_sleep(bool _start);
        void session_locked();
        void session_unlocked();

    public:
        explicit logind_watcher(QObject* _parent = nullptr);

        bool watches_sleep() const { return watches_sleep_; }
        // the object path of the watched session, empty when none
        const QString& session_path() const { return session_path_; }

    private Q_SLOTS:
        void on_prepare_for_sleep(bool _start);
        void on_lock();
        void on_unlock();

    private:
        bool watches_sleep_ = false;
        QString session_path_;
    };
} // namespace platform
