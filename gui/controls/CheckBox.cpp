#include "gui/controls/CheckBox.h"

#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"

namespace Ui
{
    CheckBox::CheckBox(QWidget* _parent) : QCheckBox(_parent)
    {
        setCursor(Qt::PointingHandCursor);
        updateColors();
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::globalThemeChanged, this, &CheckBox::updateColors);
    }

    void CheckBox::updateColors()
    {
        auto pal = palette();
        pal.setColor(QPalette::WindowText, Styling::getParameters().getColor(Styling::StyleVariable::TEXT_SOLID));
        setPalette(pal);
    }
} // namespace Ui
