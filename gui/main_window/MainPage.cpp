#include "gui/main_window/MainPage.h"

#include <QPointer>

#include "gui/core_dispatcher.h"
#include "gui/main_window/sidebar/SidebarManager.h"
#include "gui/utils/InterConnector.h"

namespace Ui
{
    namespace main_page_detail
    {
        QPointer<MainPage>& single()
        {
            static QPointer<MainPage> page;
            return page;
        }
    } // namespace main_page_detail

    MainPage::MainPage(QWidget* _parent)
        : QWidget(_parent), contactDialog_(new QWidget(this)), sidebar_(new SidebarManager(this)),
          frameManager_(new Logic::FrameManager(this))
    {
        setObjectName(QStringLiteral("MainPage"));
        contactDialog_->setObjectName(QStringLiteral("ContactDialog"));
        connect(frameManager_, &Logic::FrameManager::switchToContentFrame, this, &MainPage::switchToContentFrame);
        connect(frameManager_, &Logic::FrameManager::switchToTabFrame, this, &MainPage::switchToTabFrame);
        if (!main_page_detail::single())
            main_page_detail::single() = this;
    }

    MainPage::~MainPage() = default;

    MainPage* MainPage::instance(QWidget* _parent)
    {
        auto& page = main_page_detail::single();
        if (!page)
            page = new MainPage(_parent);
        return page;
    }

    bool MainPage::hasInstance()
    {
        return !main_page_detail::single().isNull();
    }

    void MainPage::reset()
    {
        auto& page = main_page_detail::single();
        if (page)
            page->deleteLater();
        page = nullptr;
    }

    void MainPage::setFrameCountMode(FrameCountMode _mode)
    {
        frameManager_->setFrameCountMode(_mode);
    }

    void MainPage::switchToContentFrame()
    {
        frameManager_->setOneFrameMode(OneFrameMode::Content);
    }

    void MainPage::switchToTabFrame()
    {
        frameManager_->setOneFrameMode(OneFrameMode::Tab);
    }

    void MainPage::onTabClicked(TabType _tab, bool _same)
    {
        auto dispatcher = getDispatcher();
        if (!dispatcher)
            return;
        if (_same)
        {
            if (_tab == TabType::Recents)
                dispatcher->sendStatsEvent(7007, {});
            return;
        }
        if (_tab == TabType::Recents)
            dispatcher->sendStatsEvent(62000, {});
        else if (_tab == TabType::Settings)
            dispatcher->sendStatsEvent(63000, {});
    }

    void MainPage::selectTab(TabType _tab, bool)
    {
        currentTab_ = _tab;
    }

    bool MainPage::isSidebarVisible() const
    {
        return sidebar_->isVisible();
    }

    QString MainPage::getSidebarPageId() const
    {
        return sidebar_->currentPageId();
    }

    QString MainPage::getSidebarSelectedText() const
    {
        return sidebar_->selectedText();
    }

    void MainPage::showThreadInSidebar(const QString& _threadId)
    {
        sidebar_->showSidebarPage(QStringLiteral("thread/") + _threadId);
    }

    void MainPage::showMembersOperationResult(int _error, const QString& _contact, const QMap<QString, int>& _results)
    {
        Q_EMIT membersOperationResult(_error, _contact, _results);
    }

    void MainPage::showSurvey(const QString& _surveyId, const QUrlQuery& _query)
    {
        SidebarParams params;
        params.query_ = _query.toString();
        sidebar_->showSidebarPage(QStringLiteral("survey/") + _surveyId, params);
    }
} // namespace Ui
