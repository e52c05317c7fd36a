#pragma once

#include <QPointer>
#include <QWidget>

namespace Ui
{
    class MiniAppWebViewPage;

    // The main window's area of pages: the messenger, or the web page of a mini app in its place.
    class AppsPage : public QWidget
    {
        Q_OBJECT

    public:
        explicit AppsPage(QWidget* _parent = nullptr);

        // The page kept under "WebPage"; the apps page becomes its parent.
        void setWebPage(MiniAppWebViewPage* _page);
        MiniAppWebViewPage* getWebPage() const;

        void showWebPage();
        void showMessengerPage();
        bool isMessengerPageCurrent() const;
        // The web page is shown and holds the "tasks" mini app.
        bool isTasksPageCurrent() const;

    private:
        QPointer<MiniAppWebViewPage> webPage_;
    };
} // namespace Ui
