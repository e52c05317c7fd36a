#pragma once

#include <QTableView>

namespace Ui
{
    // A one-row table whose columns scroll sideways, like a bar of tabs.
    class HorScrollableView : public QTableView
    {
        Q_OBJECT

    public:
        explicit HorScrollableView(QWidget* _parent = nullptr);

        // Brings the column of row 0 into view; an unknown column is ignored.
        void scrollToColumn(int _column);
    };
} // namespace Ui
