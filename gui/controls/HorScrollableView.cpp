#include "gui/controls/HorScrollableView.h"

namespace Ui
{
    HorScrollableView::HorScrollableView(QWidget* _parent) : QTableView(_parent) {}

    void HorScrollableView::scrollToColumn(int _column)
    {
        if (!model() || _column < 0 || _column >= model()->columnCount(rootIndex()))
            return;
        scrollTo(model()->index(0, _column, rootIndex()), QAbstractItemView::EnsureVisible);
    }
} // namespace Ui
