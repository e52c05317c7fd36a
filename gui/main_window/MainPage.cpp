#include "gui/main_window/MainPage.h"

#include "gui/main_window/sidebar/SidebarManager.h"

namespace Ui
{
    MainPage::MainPage(QWidget* _parent) : QWidget(_parent), contactDialog_(new QWidget(this)), sidebar_(new SidebarManager(this))
    {
        setObjectName(QStringLiteral("MainPage"));
        contactDialog_->setObjectName(QStringLiteral("ContactDialog"));
    }

    MainPage::~MainPage() = default;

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
