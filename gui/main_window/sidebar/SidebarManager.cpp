#include "gui/main_window/sidebar/SidebarManager.h"

#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/utils/InterConnector.h"

namespace Ui
{
    void SidebarManager::showSidebar(const QString& _aimId, bool)
    {
        showSidebarPage(_aimId);
    }

    void SidebarManager::showSidebarPage(const QString& _id, const SidebarParams& _params, int, bool)
    {
        pageId_ = _id;
        params_ = _params;
        visible_ = true;
        Q_EMIT Utils::InterConnector::instance().sidebarVisibilityChanged(true);
    }

    void SidebarManager::refreshSidebar(const QString& _aimId)
    {
        pageId_ = _aimId;
        params_ = {};
        visible_ = true;
        Q_EMIT Utils::InterConnector::instance().setFocusOnInput(QString());
    }

    void SidebarManager::hideSidebar()
    {
        visible_ = false;
        Q_EMIT Utils::InterConnector::instance().sidebarVisibilityChanged(false);
    }

    QString SidebarManager::currentPageId(bool _threadIdOnly) const
    {
        const auto prefix = QStringLiteral("thread/");
        if (_threadIdOnly && pageId_.startsWith(prefix))
            return pageId_.mid(prefix.size());
        return pageId_;
    }

    void SidebarManager::setSidebarVisible(int _flags)
    {
        if (_flags & RememberFirst)
            rememberVisibility();
        if (!(_flags & Show) && visible_)
            hideSidebar();
    }

    void SidebarManager::toggleSidebarPage(const QString& _id)
    {
        if (visible_ && pageId_ == _id)
            hideSidebar();
        else
            showSidebarPage(_id);
        Q_EMIT Utils::InterConnector::instance().setFocusOnInput(QString());
    }

    void SidebarManager::updateSidebarContact(const QString& _aimId)
    {
        // a thread page of that chat stays
        if (pageId_.startsWith(QStringLiteral("thread/")) && params_.originChatId_ == _aimId)
            return;
        showSidebar(_aimId, true);
    }

    void SidebarManager::restoreSidebarForSelectedChat()
    {
        const auto selected = Logic::GetContactListModel()->selectedContact();
        if (rememberedVisible_ && !selected.isEmpty())
            showSidebar(selected, false);
        else
            setSidebarVisible(Animated);
    }

    void SidebarManager::suppressSidebar(bool _suppress)
    {
        if (_suppress)
            setSidebarVisible(RememberFirst);
        else if (rememberedVisible_)
            setSidebarVisible(Show | RememberFirst);
    }

    void SidebarManager::restoreVisibility()
    {
        setSidebarVisible(rememberedVisible_ ? Show : 0);
    }
} // namespace Ui
