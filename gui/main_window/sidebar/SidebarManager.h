#pragma once

#include <QObject>
#include <QString>

namespace Ui
{
    // What a sidebar page opens with.
    struct SidebarParams
    {
        bool flag_ = false;
        int frameCountMode_ = 0;
        qint64 messageId_ = -1;
        QString originChatId_;
        QString query_;
    };

    // Which page the messenger's sidebar shows; the pages themselves come with the sidebar.
    class SidebarManager : public QObject
    {
        Q_OBJECT

    public:
        using QObject::QObject;

        // A contact's page (a chat's profile, say), and the same with its parameters.
        void showSidebar(const QString& _aimId);
        void showSidebarPage(const QString& _id, const SidebarParams& _params = {});
        // Shows the chat's page again, keeping the input's focus where the user put it.
        void refreshSidebar(const QString& _aimId);
        void hideSidebar();

        bool isVisible() const { return visible_; }
        const QString& currentPageId() const { return pageId_; }
        const SidebarParams& currentParams() const { return params_; }
        // The text selected in the current page.
        QString selectedText() const { return QString(); }

    private:
        bool visible_ = false;
        QString pageId_;
        SidebarParams params_;
    };
} // namespace Ui
