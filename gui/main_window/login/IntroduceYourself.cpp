#include "gui/main_window/login/IntroduceYourself.h"

namespace Ui
{
    IntroduceYourself::IntroduceYourself(QWidget* _parent) : QWidget(_parent) {}

    void IntroduceYourself::init(const QString& _aimId, const QString&)
    {
        aimId_ = _aimId;
    }
} // namespace Ui
