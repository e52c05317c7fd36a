#include "gui/main_window/history_control/HistoryControlPage.h"

#include "gui/utils/InterConnector.h"

namespace Ui
{
    PageBase::PageBase(const QString& _aimId, QWidget* _parent) : QWidget(_parent), aimId_(_aimId)
    {
        Utils::InterConnector::instance().addPage(this);
    }

    PageBase::~PageBase()
    {
        Utils::InterConnector::instance().removePage(this);
    }
} // namespace Ui
