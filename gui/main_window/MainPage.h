#pragma once

#include <QMap>
#include <QUrlQuery>
#include <QWidget>

namespace Ui
{
    class SidebarManager;
    struct SidebarParams;

    // The messenger page: the chat area and the sidebar beside it. What it shows comes later;
    // the event hub reaches its sidebar and chat area through it.
    class MainPage : public QWidget
    {
        Q_OBJECT

    public:
        explicit MainPage(QWidget* _parent = nullptr);
        ~MainPage() override;

        QWidget* getContactDialog() const { return contactDialog_; }
        SidebarManager* getSidebarManager() const { return sidebar_; }

        bool isSidebarVisible() const;
        QString getSidebarPageId() const;
        QString getSidebarSelectedText() const;
        void showThreadInSidebar(const QString& _threadId);
        void showSurvey(const QString& _surveyId, const QUrlQuery& _query);
        // The result of adding, removing or blocking members of a chat, for the page to report.
        void showMembersOperationResult(int _error, const QString& _contact, const QMap<QString, int>& _results);

    Q_SIGNALS:
        void membersOperationResult(int _error, const QString& _contact, const QMap<QString, int>& _results);

    private:
        QWidget* contactDialog_;
        SidebarManager* sidebar_;
    };
} // namespace Ui
