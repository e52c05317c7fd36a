#include "gui/main_window/input_widget/InputWidgetUtils.h"

#include "gui/controls/CustomButton.h"

namespace Ui
{
    void StyledInputElement::setStyleMode(InputStyleMode _mode)
    {
        if (styleMode_ == _mode)
            return;
        styleMode_ = _mode;
        updateStyleImpl(_mode);
    }

    void updateButtonColors(CustomButton* _button, InputStyleMode _mode)
    {
        if (!_button)
            return;
        using Styling::StyleVariable;
        const bool custom = _mode == InputStyleMode::CustomBg;
        _button->setDefaultColor(Styling::ThemeColorKey(custom ? StyleVariable::GHOST_PRIMARY_INVERSE : StyleVariable::BASE_PRIMARY));
        _button->setHoverColor(
            Styling::ThemeColorKey(custom ? StyleVariable::GHOST_PRIMARY_INVERSE_HOVER : StyleVariable::BASE_PRIMARY_HOVER));
        _button->setPressedColor(
            Styling::ThemeColorKey(custom ? StyleVariable::GHOST_PRIMARY_INVERSE_ACTIVE : StyleVariable::BASE_PRIMARY_ACTIVE));
        _button->setActiveColor(Styling::ThemeColorKey(custom ? StyleVariable::GHOST_PRIMARY_INVERSE_ACTIVE : StyleVariable::PRIMARY));
    }
} // namespace Ui
