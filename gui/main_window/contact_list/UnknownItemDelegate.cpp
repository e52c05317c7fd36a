#include "gui/main_window/contact_list/UnknownItemDelegate.h"

#include "gui/main_window/contact_list/ItemNamePainting.h"
#include "gui/types/dlg_state.h"
#include "gui/utils/utils.h"

namespace Logic
{
    UnknownItemDelegate::UnknownItemDelegate(QObject* _parent) : AbstractItemDelegateWithRegim(_parent) {}

    void UnknownItemDelegate::paint(QPainter* _painter, const QStyleOptionViewItem& _option, const QModelIndex& _index) const
    {
        paintItemName(_painter, _option, _index);
    }

    QSize UnknownItemDelegate::sizeHint(const QStyleOptionViewItem& _option, const QModelIndex&) const
    {
        return QSize(width_ >= 0 ? width_ : _option.rect.width(), Utils::scaleValue(68));
    }

    bool UnknownItemDelegate::isInRemoveContactFrame(const QString&, const QPoint&) const
    {
        return false;
    }

    // Rows hold no cached drawing yet, so there is nothing to drop.
    void UnknownItemDelegate::dlgStateChanged(const Data::DlgState&) {}
    void UnknownItemDelegate::refreshAll() {}
} // namespace Logic
