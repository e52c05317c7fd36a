#pragma once

#include <QPointer>
#include <QWidget>

namespace Ui
{
    class MainPage;
    class MiniAppWebViewPage;

    // The main window's area of pages: the messenger, or the web page of a mini app in its place.
    class AppsPage : public QWidget
    {
        Q_OBJECT

    public:
        explicit AppsPage(QWidget* _parent = nullptr);

        // The messenger page, once the main window has made it; the apps page becomes its parent.
        void setMessengerPage(MainPage* _page);
        MainPage* getMessengerPage() const;

        // The page kept under "WebPage"; the apps page becomes its parent.
        void setWebPage(MiniAppWebViewPage* _page);
        MiniAppWebViewPage* getWebPage() const;

        void showWebPage();
        void showMessengerPage();
        bool isMessengerPageCurrent() const;
        // The web page is shown and holds the "tasks" mini app.
        bool isTasksPageCurrent() const;

    private:
        QPointer<MainPage> messengerPage_;
        QPointer<MiniAppWebViewPage> webPage_;
    };
} // namespace Ui
