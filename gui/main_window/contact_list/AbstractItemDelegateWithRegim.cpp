#include "gui/main_window/contact_list/AbstractItemDelegateWithRegim.h"

#include "gui/main_window/contact_list/Common.h"

namespace Logic
{
    AbstractItemDelegateWithRegim::AbstractItemDelegateWithRegim(QObject* _parent) : QItemDelegate(_parent) {}

    bool AbstractItemDelegateWithRegim::needsTooltip(const QString&, const QModelIndex&, QPoint) const
    {
        return false;
    }

    QRect AbstractItemDelegateWithRegim::buttonRect(const QModelIndex&, const QRect&, const QPoint&, int) const
    {
        return QRect();
    }

    bool AbstractItemDelegateWithRegim::isOwnRowDisabled(int _regim) const
    {
        return !allowOwnRow_ && isOwnRowDisabledRegim(_regim);
    }

    int AbstractItemDelegateWithRegim::getAvatarMode(bool _messageRow) const
    {
        if (!pickChats_)
            return 0;
        return _messageRow ? 1 : 4;
    }

    IconsDelegate::~IconsDelegate() = default;

    bool IconsDelegate::isInDraftIconRect(const QPoint& _p) const
    {
        return !draftIconRect_.isEmpty() && draftIconRect_.contains(_p);
    }

    bool IconsDelegate::needsDraftIcon(const Data::DlgState&, const QString&) const
    {
        return false;
    }

    bool IconsDelegate::needsUnreadsCounter(const Data::DlgState&, const QString&) const
    {
        return false;
    }

    bool IconsDelegate::needsMentionIcon(const Data::DlgState&, const QString&) const
    {
        return false;
    }

    bool IconsDelegate::needsAttentionIcon(const Data::DlgState&, const QString&) const
    {
        return false;
    }

    void IconsDelegate::drawDraftIcon(QPainter*, const Data::DlgState&, const QString&, bool, const QRect&, int, int&) {}

    void IconsDelegate::drawUnreadsCounter(QPainter*, const Data::DlgState&, const QString&, bool, const QRect&, int, int&, int) {}

    void IconsDelegate::drawMentionIcon(QPainter*, const Data::DlgState&, const QString&, bool, const QRect&, int, int&, int) {}

    void IconsDelegate::drawAttentionIcon(QPainter*, const Data::DlgState&, const QString&, bool, const QRect&, int, int&, int) {}
} // namespace Logic
