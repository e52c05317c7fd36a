#include "gui/main_window/FeedPage.h"

#include "gui/main_window/contact_list/ContactListModel.h"

namespace Ui
{
    FeedPage::FeedPage(const QString& _aimId, QWidget* _parent) : PageBase(Utils::ContactKey(_aimId), PageKey::Feed, _parent) {}

    QString FeedPage::getThreadParent(const QString& _threadId) const
    {
        return Logic::GetContactListModel()->getThreadParentChat(_threadId).value_or(QString());
    }
} // namespace Ui
