#pragma once

namespace Ui
{
    class CustomButton;

    // The composer's two colour modes.
    enum class InputStyleMode
    {
        // theme colours
        Default = 0,
        // the chat shows its own wallpaper behind the composer
        CustomBg = 1,
    };

    // The base of every composer part that re-colours with the style mode.
    class StyledInputElement
    {
    public:
        virtual ~StyledInputElement() = default;

        void setStyleMode(InputStyleMode _mode);
        InputStyleMode getStyleMode() const { return styleMode_; }

    protected:
        virtual void updateStyleImpl(InputStyleMode _mode) = 0;

    private:
        InputStyleMode styleMode_ = InputStyleMode::Default;
    };

    // The icon colours of a composer button in the mode; nothing for a null button.
    void updateButtonColors(CustomButton* _button, InputStyleMode _mode);
} // namespace Ui
