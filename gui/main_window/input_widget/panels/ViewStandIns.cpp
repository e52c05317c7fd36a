#include "gui/main_window/input_widget/panels/ViewStandIns.h"

#include <QPushButton>

#include "gui/utils/utils.h"

namespace Ui
{
    InputPanelPtt::InputPanelPtt(QWidget* _parent, QWidget* _submitButton) : QWidget(_parent), submit_(_submitButton)
    {
        setFixedHeight(Utils::scaleValue(52));
        delete_ = new QPushButton(this);
        delete_->setFocusPolicy(Qt::TabFocus);
        delete_->setFixedSize(Utils::scaleSize(QSize(32, 32)));
        delete_->move(Utils::scaleValue(12), Utils::scaleValue(10));
    }

    void InputPanelPtt::setFocusOnDelete()
    {
        delete_->setFocus(Qt::TabFocusReason);
    }

    InputPanelMultiselect::InputPanelMultiselect(QWidget* _parent) : QWidget(_parent)
    {
        setFixedHeight(Utils::scaleValue(52));
    }

    QuotesWidget::QuotesWidget(QWidget* _parent) : QWidget(_parent)
    {
        setFixedHeight(0);
    }
} // namespace Ui
