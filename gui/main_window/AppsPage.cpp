#include "gui/main_window/AppsPage.h"

#include "gui/main_window/MainPage.h"
#include "gui/main_window/mini_apps/MiniAppWebViewPage.h"

namespace Ui
{
    AppsPage::AppsPage(QWidget* _parent) : QWidget(_parent)
    {
        setObjectName(QStringLiteral("AppsPage"));
    }

    void AppsPage::setWebPage(MiniAppWebViewPage* _page)
    {
        if (webPage_ && webPage_ != _page)
            webPage_->deleteLater();
        webPage_ = _page;
        if (_page)
        {
            _page->setParent(this);
            _page->hide();
        }
    }

    void AppsPage::setMessengerPage(MainPage* _page)
    {
        if (messengerPage_ && messengerPage_ != _page)
            messengerPage_->deleteLater();
        messengerPage_ = _page;
        if (_page)
            _page->setParent(this);
    }

    MainPage* AppsPage::getMessengerPage() const
    {
        return messengerPage_.data();
    }

    MiniAppWebViewPage* AppsPage::getWebPage() const
    {
        return webPage_.data();
    }

    void AppsPage::showWebPage()
    {
        if (webPage_)
            webPage_->show();
    }

    void AppsPage::showMessengerPage()
    {
        if (webPage_)
            webPage_->hide();
    }

    bool AppsPage::isMessengerPageCurrent() const
    {
        return !webPage_ || webPage_->isHidden();
    }

    bool AppsPage::isTasksPageCurrent() const
    {
        return webPage_ && !webPage_->isHidden() && webPage_->appId() == QLatin1String("tasks");
    }
} // namespace Ui
