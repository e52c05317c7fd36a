#include "gui/accessibility/AccessibleFactory.h"

namespace Ui::Accessibility
{
    QAccessibleInterface* customWidgetsFactory(const QString&, QObject*)
    {
        return nullptr;
    }
} // namespace Ui::Accessibility
