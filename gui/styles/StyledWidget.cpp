#include "gui/styles/StyledWidget.h"

#include "gui/controls/CustomButton.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"

namespace Styling
{
    StyledWidget::StyledWidget(QWidget* _parent) : QWidget(_parent)
    {
        connect(&getThemesContainer(), &ThemesContainer::globalThemeChanged, this, &StyledWidget::updateBackground);
    }

    void StyledWidget::setDefaultBackground()
    {
        setBackgroundKey(ThemeColorKey(StyleVariable::BASE_GLOBALWHITE));
    }

    void StyledWidget::setBackgroundKey(const ThemeColorKey& _key)
    {
        background_ = ColorContainer(_key);
        updateBackground();
    }

    void StyledWidget::setBackgroundColor(const QColor& _color)
    {
        background_ = ColorContainer(_color);
        updateBackground();
    }

    QColor StyledWidget::backgroundColor()
    {
        return background_.actualColor();
    }

    void StyledWidget::updateBackground()
    {
        Utils::updateBackgroundColor(this, background_.actualColor());
    }

    void setButtonDefaultColors(Ui::CustomButton* _button)
    {
        if (!_button)
            return;
        _button->setDefaultColor(ThemeColorKey(StyleVariable::BASE_SECONDARY));
        _button->setHoverColor(ThemeColorKey(StyleVariable::BASE_SECONDARY_HOVER));
        _button->setPressedColor(ThemeColorKey(StyleVariable::BASE_SECONDARY_ACTIVE));
    }
} // namespace Styling

namespace Utils
{
    void updateBackgroundColor(QWidget* _widget, const QColor& _color)
    {
        if (!_widget)
            return;
        auto palette = _widget->palette();
        palette.setColor(QPalette::Window, _color);
        _widget->setPalette(palette);
        _widget->setAutoFillBackground(true);
    }
} // namespace Utils
