#pragma once

#include <QCheckBox>

namespace Ui
{
    // A check box whose text follows the theme's text colour.
    class CheckBox : public QCheckBox
    {
        Q_OBJECT

    public:
        explicit CheckBox(QWidget* _parent);

    private:
        void updateColors();
    };
} // namespace Ui
