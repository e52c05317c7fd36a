#include "gui/main_window/login/SignInInputs.h"

#include "gui/controls/BaseInput.h"

namespace Ui
{
    PhoneInputContainer::PhoneInputContainer(QWidget* _parent) : BaseInputContainer(_parent, int(InputType::Phone)) {}

    CodeInputContainer::CodeInputContainer(QWidget* _parent) : BaseInputContainer(_parent, int(InputType::Code)) {}
} // namespace Ui
