#include "gui/main_window/history_control/EmptyConnectionInfoPage.h"

namespace Ui
{
    EmptyConnectionInfoPage::EmptyConnectionInfoPage(QWidget* _parent) : QWidget(_parent) {}

    void EmptyConnectionInfoPage::setPageKind(int _kind)
    {
        if (kind_ == _kind)
            return;
        kind_ = _kind;
        // the page holds nothing yet, so laying it out again is only a repaint
        update();
    }
} // namespace Ui
