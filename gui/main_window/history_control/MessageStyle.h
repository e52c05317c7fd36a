#pragma once

class QWidget;

namespace Ui::MessageStyle
{
    int getBorderRadius();
    int getHistoryWidgetMaxWidth();
} // namespace Ui::MessageStyle

namespace Ui
{
    // The plate that leads to a message's replies; a disabled "To replies" label for now.
    QWidget* makeThreadPlate(QWidget* _parent);
} // namespace Ui
