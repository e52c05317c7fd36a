#include "gui/utils/DeferredAction.h"

namespace Ui
{
    DeferredAction::DeferredAction(std::function<void()> _func, QObject* _parent) : QObject(_parent), func_(std::move(_func)) {}

    void DeferredAction::execute()
    {
        if (func_)
            func_();
    }
} // namespace Ui
