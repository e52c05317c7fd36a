#pragma once

#include <QStackedWidget>

namespace Ui
{
    // The top-level pages of the main window; switches wait while the passcode lock is on.
    class MainStackedWidget : public QStackedWidget
    {
        Q_OBJECT

    public:
        enum ForceLocked
        {
            No = 0,
            Yes = 1
        };

        using QStackedWidget::QStackedWidget;

    public Q_SLOTS:
        void setCurrentIndex(int _index, Ui::MainStackedWidget::ForceLocked _forceLocked = No);
        void setCurrentWidget(QWidget* _widget, Ui::MainStackedWidget::ForceLocked _forceLocked = No);
    };
} // namespace Ui
