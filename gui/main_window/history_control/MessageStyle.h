#pragma once

#include <QColor>

namespace Ui::MessageStyle
{
    // Selected text in inputs and messages: PRIMARY_BRIGHT_HOVER.
    QColor getSelectionColor();
    // The font colour of selected text: TEXT_SOLID.
    QColor getSelectionFontColor();
    // Links and mentions in the edit: TEXT_PRIMARY.
    QColor getLinkColor();
    // Plain text: TEXT_SOLID.
    QColor getTextColor();
} // namespace Ui::MessageStyle
