#include "gui/main_window/MainStackedWidget.h"

#include "gui/main_window/LocalPIN.h"

namespace Ui
{
    void MainStackedWidget::setCurrentIndex(int _index, ForceLocked _forceLocked)
    {
        if (!LocalPIN::instance()->locked() || _forceLocked == Yes)
            QStackedWidget::setCurrentIndex(_index);
    }

    void MainStackedWidget::setCurrentWidget(QWidget* _widget, ForceLocked _forceLocked)
    {
        if (!LocalPIN::instance()->locked() || _forceLocked == Yes)
            QStackedWidget::setCurrentWidget(_widget);
    }
} // namespace Ui
