#include "gui/main_window/contact_list/TopPanel.h"

#include <QVBoxLayout>

#include "gui/main_window/contact_list/SearchWidget.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/utils.h"

namespace Ui
{
    TopPanelWidget::TopPanelWidget(QWidget* _parent) : QWidget(_parent), search_(new SearchWidget(this))
    {
        auto layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, Utils::scaleValue(8), 0, Utils::scaleValue(8));
        layout->addWidget(search_);
    }

    void TopPanelWidget::setState(int _state)
    {
        if (_state < Recents || _state > Archive || _state == state_)
            return;
        const bool leftSearch = state_ == Search;
        state_ = _state;
        if (leftSearch)
            Q_EMIT Utils::InterConnector::instance().searchClosed();
    }
} // namespace Ui
