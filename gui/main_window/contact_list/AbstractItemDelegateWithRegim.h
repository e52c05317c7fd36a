#pragma once

#include <QItemDelegate>
#include <QRect>

class QPainter;

namespace Data
{
    class DlgState;
}

namespace Logic
{
    // The base of the list delegates: the regime and the flags the views set on their delegate.
    class AbstractItemDelegateWithRegim : public QItemDelegate
    {
        Q_OBJECT

    public:
        explicit AbstractItemDelegateWithRegim(QObject* _parent = nullptr);

        virtual void setRegim(int _regim) = 0;
        // The row width for layout and size hints; -1: none.
        virtual void setFixedWidth(int _width) = 0;
        // No hover and no selection highlight while set.
        virtual void blockState(bool _value) = 0;
        // The row under a drag, drawn with the drop overlay.
        virtual void setDragIndex(const QModelIndex& _index) = 0;
        // Whether the view shows the row's full name as a tooltip.
        virtual bool needsTooltip(const QString& _aimId, const QModelIndex& _index, QPoint _posCursor = {}) const;
        virtual QRect buttonRect(const QModelIndex& _index, const QRect& _itemRect, const QPoint& _posCursor, int _regim) const;

        // The current row was reached with the keyboard.
        void setKeyboardNavigation(bool _value) { keyboardNavigation_ = _value; }
        bool isKeyboardNavigation() const { return keyboardNavigation_; }

        void setPickChats(bool _value) { pickChats_ = _value; }
        bool isPickChats() const { return pickChats_; }

        // Unchecked rows are painted faded (the largest allowed number of rows is checked).
        void setDimUnchecked(bool _value) { dimUnchecked_ = _value; }
        bool isDimUnchecked() const { return dimUnchecked_; }

        // The user's own row is never drawn disabled.
        void setAllowOwnRow(bool _value) { allowOwnRow_ = _value; }
        bool isOwnRowAllowed() const { return allowOwnRow_; }
        // Whether the user's own row is drawn disabled in a list of that regime.
        bool isOwnRowDisabled(int _regim) const;

        // The mode bits of the rows' avatar lookup: with pickChats the own chat gets the favourites
        // picture (1 for message rows, 4 for contact and chat rows), otherwise 0.
        int getAvatarMode(bool _messageRow) const;

    private:
        bool keyboardNavigation_ = false;
        bool pickChats_ = false;
        bool dimUnchecked_ = false;
        bool allowOwnRow_ = false;
    };

    // Delegates and row widgets that draw a chat's state marks at the right end of a row. Each query
    // reads the dialog state when its id is set, else the contact list; the defaults report false
    // and draw nothing.
    class IconsDelegate
    {
    public:
        virtual ~IconsDelegate();

        // The last place a draft mark was painted holds the point.
        bool isInDraftIconRect(const QPoint& _p) const;

        virtual bool needsDraftIcon(const Data::DlgState& _state, const QString& _aimId) const;
        virtual bool needsUnreadsCounter(const Data::DlgState& _state, const QString& _aimId) const;
        virtual bool needsMentionIcon(const Data::DlgState& _state, const QString& _aimId) const;
        // The attention (marked unread) flag without an unread counter.
        virtual bool needsAttentionIcon(const Data::DlgState& _state, const QString& _aimId) const;

        // Each draws only when its query is true and a painter is given, and moves _rightX left by
        // what it drew.
        virtual void drawDraftIcon(QPainter* _p, const Data::DlgState& _state, const QString& _aimId, bool _isSelected, const QRect& _rect,
                                   int _regim, int& _rightX);
        virtual void drawUnreadsCounter(QPainter* _p, const Data::DlgState& _state, const QString& _aimId, bool _isSelected,
                                        const QRect& _rect, int _regim, int& _rightX, int _topY);
        virtual void drawMentionIcon(QPainter* _p, const Data::DlgState& _state, const QString& _aimId, bool _isSelected,
                                     const QRect& _rect, int _regim, int& _rightX, int _topY);
        virtual void drawAttentionIcon(QPainter* _p, const Data::DlgState& _state, const QString& _aimId, bool _isSelected,
                                       const QRect& _rect, int _regim, int& _rightX, int _topY);

    protected:
        // row widgets keep the ignore mark's place here
        QRect ignoreIconRect_;
        // in view coordinates
        QRect draftIconRect_;
    };
} // namespace Logic
