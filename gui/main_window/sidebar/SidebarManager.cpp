#include "gui/main_window/sidebar/SidebarManager.h"

#include "gui/utils/InterConnector.h"

namespace Ui
{
    void SidebarManager::showSidebar(const QString& _aimId)
    {
        showSidebarPage(_aimId);
    }

    void SidebarManager::showSidebarPage(const QString& _id, const SidebarParams& _params)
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
} // namespace Ui
