#pragma once

#include "gui/main_window/contact_list/AbstractItemDelegateWithRegim.h"

namespace Logic
{
    class ChatMembersModel;

    // Draws contact and chat rows of the contact lists, one name per row.
    class ContactListItemDelegate : public AbstractItemDelegateWithRegim
    {
        Q_OBJECT

    public:
        ContactListItemDelegate(QObject* _parent, int _regim, ChatMembersModel* _membersModel = nullptr);

        void paint(QPainter* _painter, const QStyleOptionViewItem& _option, const QModelIndex& _index) const override;
        QSize sizeHint(const QStyleOptionViewItem& _option, const QModelIndex& _index) const override;

        void setRegim(int _regim) override { regim_ = _regim; }
        int regim() const { return regim_; }
        void setFixedWidth(int _width) override { width_ = _width; }
        void blockState(bool) override {}
        void setDragIndex(const QModelIndex& _index) override { dragIndex_ = _index; }
        const QModelIndex& dragIndex() const { return dragIndex_; }

        // No draft mark is drawn yet.
        QRect getDraftIconRectWrapper() const { return QRect(); }

    public Q_SLOTS:
        void dlgStateChanged(const Data::DlgState& _state);

    private:
        int regim_;
        int width_ = -1;
        QModelIndex dragIndex_;
    };
} // namespace Logic
