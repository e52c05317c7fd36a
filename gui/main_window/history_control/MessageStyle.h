#pragma once

#include <QColor>

class QWidget;

namespace Ui::MessageStyle
{
    int getBorderRadius();
    int getHistoryWidgetMaxWidth();
    // Selected text in inputs and messages: PRIMARY_BRIGHT_HOVER.
    QColor getSelectionColor();
    // The font colour of selected text: TEXT_SOLID.
    QColor getSelectionFontColor();
    // Links and mentions in the edit: TEXT_PRIMARY.
    QColor getLinkColor();
    // Plain text: TEXT_SOLID.
    QColor getTextColor();
    // Selected whole captions: PRIMARY at opacity 0.3.
    QColor getTextSelectionColor();
} // namespace Ui::MessageStyle

namespace Ui
{
    // The plate that leads to a message's replies; a disabled "To replies" label for now.
    QWidget* makeThreadPlate(QWidget* _parent);
} // namespace Ui
