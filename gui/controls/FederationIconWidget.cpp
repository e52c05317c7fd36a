#include "gui/controls/FederationIconWidget.h"

#include "gui/utils/utils.h"

namespace Ui
{
    FederationIconWidget::FederationIconWidget(QWidget* _parent) : QWidget(_parent)
    {
        setFixedSize(Utils::scaleSize(QSize(20, 20)));
    }
} // namespace Ui
