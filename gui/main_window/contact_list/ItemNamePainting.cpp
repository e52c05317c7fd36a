#include "gui/main_window/contact_list/ItemNamePainting.h"

#include <QModelIndex>
#include <QPainter>
#include <QStyleOptionViewItem>

#include "gui/cache/FriendlyContainer.h"
#include "gui/fonts.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/types/contact.h"
#include "gui/types/dlg_state.h"
#include "gui/utils/utils.h"

namespace Logic
{
    QString itemDisplayName(const QModelIndex& _index)
    {
        const auto value = _index.data(Qt::DisplayRole);
        if (value.canConvert<Data::DlgState>())
        {
            const auto state = value.value<Data::DlgState>();
            if (!state.friendly.isEmpty())
                return state.friendly;
            return GetFriendlyContainer()->getFriendly(state.aimId);
        }
        if (value.canConvert<Data::Contact*>())
        {
            const auto contact = value.value<Data::Contact*>();
            return contact ? contact->getDisplayName() : QString();
        }
        const auto id = value.toString();
        return id.isEmpty() ? id : GetFriendlyContainer()->getFriendly(id);
    }

    void paintItemName(QPainter* _painter, const QStyleOptionViewItem& _option, const QModelIndex& _index)
    {
        if (!_painter)
            return;
        const auto params = Styling::getParameters();
        _painter->save();
        if (_option.state & QStyle::State_Selected)
            _painter->fillRect(_option.rect, params.getColor(Styling::StyleVariable::PRIMARY));
        else if (_option.state & QStyle::State_MouseOver)
            _painter->fillRect(_option.rect, params.getColor(Styling::StyleVariable::BASE_BRIGHT_INVERSE));
        const bool selected = _option.state & QStyle::State_Selected;
        _painter->setPen(
            params.getColor(selected ? Styling::StyleVariable::BASE_GLOBALWHITE_PERMANENT : Styling::StyleVariable::TEXT_SOLID));
        const auto font = Fonts::appFontScaled(16);
        _painter->setFont(font);
        const auto textRect = _option.rect.adjusted(Utils::scaleValue(16), 0, -Utils::scaleValue(16), 0);
        const auto text = QFontMetrics(font).elidedText(itemDisplayName(_index), Qt::ElideRight, textRect.width());
        _painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
        _painter->restore();
    }
} // namespace Logic
