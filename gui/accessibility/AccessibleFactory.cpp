#include "gui/accessibility/AccessibleFactory.h"

#include <QString>

#include "gui/main_window/history_control/HistoryControlPageItem.h"

namespace Ui::Accessibility
{
    QAccessibleInterface* customWidgetsFactory(const QString& _className, QObject* _object)
    {
        if (_className == u"Ui::HistoryControlPageItem")
            return makeAccessibleHistoryControlPageItem(_object);
        return nullptr;
    }
} // namespace Ui::Accessibility
