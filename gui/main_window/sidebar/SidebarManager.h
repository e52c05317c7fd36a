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

        // Visibility flags of setSidebarVisible.
        enum VisibilityFlag
        {
            Show = 2,
            Animated = 4,
            RememberFirst = 8,
        };

        // A contact's page (a chat's profile, say), and the same with its parameters.
        void showSidebar(const QString& _aimId, bool _selection = false);
        void showSidebarPage(const QString& _id, const SidebarParams& _params = {}, int _selection = 0, bool _animated = false);
        // Shows the chat's page again, keeping the input's focus where the user put it.
        void refreshSidebar(const QString& _aimId);
        void hideSidebar();

        bool isVisible() const { return visible_; }
        // The page shown; with _threadIdOnly and a thread page, only the thread id.
        QString currentPageId(bool _threadIdOnly = false) const;
        const SidebarParams& currentParams() const { return params_; }
        // The text selected in the current page.
        QString selectedText() const { return QString(); }

        // The sidebar itself comes later: with none, showing it does nothing, hiding drops the
        // page shown, and the layout operations have nothing to fit.
        void setSidebarVisible(int _flags);
        void toggleSidebarPage(const QString& _id);
        void updateSidebarContact(const QString& _aimId);
        void restoreSidebarForSelectedChat();
        void suppressSidebar(bool _suppress);
        void rememberVisibility() { rememberedVisible_ = visible_; }
        void restoreVisibility();
        bool rememberedVisibility() const { return rememberedVisible_; }
        void insertSidebar() {}
        void onMainPageWidthChanged(int) {}
        void setSidebarWidth(int) {}
        void deleteOverlay() {}
        void updateFocusWidget() {}
        void updateSidebarGeometry() {}
        void setWidthUpdateForced(bool _forced) { widthUpdateForced_ = _forced; }
        bool isSidebarInFocus(bool) const { return false; }
        bool isSidebarSearchInFocus() const { return false; }
        bool isSidebarSearchShown() const { return false; }
        bool isSidebarContentVisible() const { return false; }

    private:
        bool visible_ = false;
        bool rememberedVisible_ = false;
        bool widthUpdateForced_ = false;
        QString pageId_;
        SidebarParams params_;
    };
} // namespace Ui
