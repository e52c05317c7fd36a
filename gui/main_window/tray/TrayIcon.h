#pragma once

#include <QObject>

namespace Ui
{
    class MainWindow;

    // The notification-area icon with its unread counter and message alerts. No tray is offered
    // yet, so the icon is never visible and there is nothing to refresh or hide.
    class TrayIcon : public QObject
    {
        Q_OBJECT

    public:
        explicit TrayIcon(MainWindow* _parent);

        bool isVisible() const { return false; }
        void updateUnreadsCounter() {}
        void hideAlerts() {}
        void resetState() {}
        void updateEmailIcon() {}

    private:
        MainWindow* mainWindow_;
    };
} // namespace Ui
