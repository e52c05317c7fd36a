#include "gui/main_window/history_control/MessageStyle.h"

#include <QCoreApplication>
#include <QLabel>

#include "gui/styles/ThemeParameters.h"
#include "gui/utils/utils.h"

namespace Ui::MessageStyle
{
    int getBorderRadius()
    {
        return Utils::scaleValue(12);
    }

    int getHistoryWidgetMaxWidth()
    {
        return Utils::scaleValue(1100);
    }

    QColor getSelectionColor()
    {
        return Styling::getColor(Styling::StyleVariable::PRIMARY_BRIGHT_HOVER);
    }

    QColor getSelectionFontColor()
    {
        return Styling::getColor(Styling::StyleVariable::TEXT_SOLID);
    }

    QColor getLinkColor()
    {
        return Styling::getColor(Styling::StyleVariable::TEXT_PRIMARY);
    }

    QColor getTextColor()
    {
        return Styling::getColor(Styling::StyleVariable::TEXT_SOLID);
    }

    QColor getTextSelectionColor()
    {
        return Styling::getParameters().getColor(Styling::StyleVariable::PRIMARY, 0.3);
    }
} // namespace Ui::MessageStyle

namespace Ui
{
    QWidget* makeThreadPlate(QWidget* _parent)
    {
        auto label = new QLabel(QCoreApplication::translate("groupchat", "To replies"), _parent);
        label->setEnabled(false);
        return label;
    }
} // namespace Ui
