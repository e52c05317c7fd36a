#pragma once

#include <QPoint>

#include "gui/main_window/contact_list/AbstractItemDelegateWithRegim.h"

namespace Logic
{
    // Draws the chats from strangers, one name per row.
    class UnknownItemDelegate : public AbstractItemDelegateWithRegim
    {
        Q_OBJECT

    public:
        explicit UnknownItemDelegate(QObject* _parent = nullptr);

        void paint(QPainter* _painter, const QStyleOptionViewItem& _option, const QModelIndex& _index) const override;
        QSize sizeHint(const QStyleOptionViewItem& _option, const QModelIndex& _index) const override;

        void setRegim(int _regim) override { regim_ = _regim; }
        void setFixedWidth(int _width) override { width_ = _width; }
        void blockState(bool) override {}
        void setDragIndex(const QModelIndex& _index) override { dragIndex_ = _index; }
        void setPictOnlyView(bool) {}
        void setTouchScrolling(bool _scrolling) { touchScrolling_ = _scrolling; }

        // The rows draw no close button yet.
        bool isInRemoveContactFrame(const QString& _aimId, const QPoint& _posInRow) const;

    public Q_SLOTS:
        void dlgStateChanged(const Data::DlgState& _state);
        void refreshAll();

    private:
        int regim_ = 0;
        int width_ = -1;
        bool touchScrolling_ = false;
        QModelIndex dragIndex_;
    };
} // namespace Logic
