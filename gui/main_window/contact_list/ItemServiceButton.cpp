#include "gui/main_window/contact_list/ItemServiceButton.h"

#include <QCoreApplication>
#include <QPainter>

#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/types/dlg_state.h"
#include "gui/utils/utils.h"

namespace Ui
{
    ItemServiceButton::ItemServiceButton(int _type, QWidget* _parent) : ClickableWidget(_parent), type_(_type)
    {
        // the own chat takes messages dropped on it
        setAcceptDrops(type_ == Favorites);
        setFixedHeight(Utils::scaleValue(44));
    }

    QString ItemServiceButton::name() const
    {
        if (type_ == Favorites)
            return QCoreApplication::translate("favorites", "Favorites");
        return QCoreApplication::translate("contact_list", "Threads");
    }

    void ItemServiceButton::setSelected(bool _selected)
    {
        if (selected_ == _selected)
            return;
        selected_ = _selected;
        update();
    }

    void ItemServiceButton::updateState(const Data::DlgState&)
    {
        update();
    }

    void ItemServiceButton::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        const auto params = Styling::getParameters();
        if (selected_)
            p.fillRect(rect(), params.getColor(Styling::StyleVariable::PRIMARY));
        else if (isHovered())
            p.fillRect(rect(), params.getColor(Styling::StyleVariable::BASE_BRIGHT_INVERSE));
        p.setFont(Fonts::appFontScaled(16));
        p.setPen(params.getColor(selected_ ? Styling::StyleVariable::BASE_GLOBALWHITE_PERMANENT : Styling::StyleVariable::TEXT_SOLID));
        p.drawText(rect().adjusted(Utils::scaleValue(16), 0, -Utils::scaleValue(16), 0), Qt::AlignVCenter | Qt::AlignLeft, name());
    }
} // namespace Ui
