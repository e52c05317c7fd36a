#include "gui/main_window/settings/MyProfilePage.h"

#include "gui/main_window/sidebar/SidebarManager.h"

namespace Ui
{
    MyProfilePage::MyProfilePage(QWidget* _parent) : QWidget(_parent) {}

    void MyProfilePage::initFor(const QString& _aimId, const SidebarParams&)
    {
        aimId_ = _aimId;
    }
} // namespace Ui
