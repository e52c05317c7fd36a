#pragma once

#include <QWidget>

namespace Ui
{
    // The page of one mini app; what it shows comes with the mini apps. Requests meant for the
    // app are kept for it.
    class MiniAppWebViewPage : public QWidget
    {
        Q_OBJECT

    public:
        explicit MiniAppWebViewPage(const QString& _appId, QWidget* _parent = nullptr);

        const QString& appId() const { return appId_; }
        // Hands a thread to the app to open.
        void openThread(const QString& _threadId) { requestedThread_ = _threadId; }
        const QString& requestedThread() const { return requestedThread_; }
        // Hands a contact to the app to show its profile.
        void showProfile(const QString& _aimId) { requestedProfile_ = _aimId; }
        const QString& requestedProfile() const { return requestedProfile_; }

    private:
        QString appId_;
        QString requestedThread_;
        QString requestedProfile_;
    };
} // namespace Ui
