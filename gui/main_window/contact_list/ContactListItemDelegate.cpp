#include "gui/main_window/contact_list/ContactListItemDelegate.h"

#include "gui/main_window/contact_list/ItemNamePainting.h"
#include "gui/types/dlg_state.h"
#include "gui/utils/utils.h"

namespace Logic
{
    ContactListItemDelegate::ContactListItemDelegate(QObject* _parent, int _regim, ChatMembersModel*)
        : AbstractItemDelegateWithRegim(_parent), regim_(_regim)
    {
    }

    void ContactListItemDelegate::paint(QPainter* _painter, const QStyleOptionViewItem& _option, const QModelIndex& _index) const
    {
        paintItemName(_painter, _option, _index);
    }

    QSize ContactListItemDelegate::sizeHint(const QStyleOptionViewItem& _option, const QModelIndex&) const
    {
        return QSize(width_ >= 0 ? width_ : _option.rect.width(), Utils::scaleValue(52));
    }

    // Rows hold no cached drawing yet, so there is nothing to drop.
    void ContactListItemDelegate::dlgStateChanged(const Data::DlgState&) {}
} // namespace Logic
