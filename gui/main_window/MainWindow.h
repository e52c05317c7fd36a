#pragma once

#include <QWidget>

class QApplication;

namespace Ui
{
    class MainPage;
    class AppsPage;

    // The main window; empty so far.
    class MainWindow : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void needActivate();
        void miniAppPageAdded(const QString& _pageId);

    public:
        MainWindow(QApplication* _app, bool _hasValidLogin, bool _locked, const QString& _validOrFirstLogin);
        ~MainWindow() override;

        // Shows the window normally unless _show is false.
        void initWindow(bool _show);
        void activate();
        void prepareForExit();

        // Available geometry of the window's screen; empty without a screen.
        QRect screenAvailableGeometry() const;
        // Geometry of the screen that holds the centre of the native window; empty without one.
        QRect getScreenGeometry() const;

        // Height of the window's own title bar; the window has none of its own yet.
        int getTitleHeight() const { return 0; }

        void showMessengerPage();
        bool isMessengerPageCurrent() const;
        MainPage* getMessengerPage() const;
        AppsPage* getAppsPage() const { return appsPage_; }

    private:
        AppsPage* appsPage_ = nullptr;
    };
} // namespace Ui
