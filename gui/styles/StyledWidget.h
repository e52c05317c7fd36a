#pragma once

#include <QWidget>

#include "gui/styles/ThemeColorKey.h"

namespace Ui
{
    class CustomButton;
}

namespace Styling
{
    // A widget whose background is a theme colour, painted again after a theme change.
    class StyledWidget : public QWidget
    {
        Q_OBJECT

    public:
        explicit StyledWidget(QWidget* _parent = nullptr);

        void setDefaultBackground();
        void setBackgroundKey(const ThemeColorKey& _key);
        void setBackgroundColor(const QColor& _color);
        QColor backgroundColor();

    private Q_SLOTS:
        void updateBackground();

    private:
        ColorContainer background_;
    };

    // The grey icon of buttons, darker when hovered and pressed.
    void setButtonDefaultColors(Ui::CustomButton* _button);
} // namespace Styling

namespace Utils
{
    // The widget's palette window colour, filled automatically.
    void updateBackgroundColor(QWidget* _widget, const QColor& _color);
} // namespace Utils
