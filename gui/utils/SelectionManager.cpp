#include "gui/utils/SelectionManager.h"

namespace Utils
{
    void SelectionManager::setMultiselect(bool _enable, const QString& _aimId)
    {
        if (active_ == _enable && aimId_ == _aimId)
            return;
        active_ = _enable;
        aimId_ = _enable ? _aimId : QString();
        Q_EMIT multiselectChanged();
    }

    SelectionManager* getSelectionManager()
    {
        static SelectionManager manager;
        return &manager;
    }
} // namespace Utils
