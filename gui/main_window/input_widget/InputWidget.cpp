#include "gui/main_window/input_widget/InputWidget.h"

#include "gui/controls/TextEditEx.h"

namespace Ui
{
    InputWidget::InputWidget(QWidget* _parent, const QString& _contact) : QWidget(_parent), contact_(_contact) {}

    void InputWidget::setTextEdit(TextEditEx* _edit)
    {
        edit_ = _edit;
    }

    bool InputWidget::isInputEmpty() const
    {
        return !edit_ || edit_->getPlainText().trimmed().isEmpty();
    }
} // namespace Ui
