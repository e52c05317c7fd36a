#include "gui/voip/CallQualityStatsMgr.h"

namespace Ui
{
    CallQualityStatsMgr::CallQualityStatsMgr(QObject* _parent) : QObject(_parent) {}
} // namespace Ui
