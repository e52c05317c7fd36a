#include "gui/main_window/mini_apps/MiniAppWebViewPage.h"

namespace Ui
{
    MiniAppWebViewPage::MiniAppWebViewPage(const QString& _appId, QWidget* _parent) : QWidget(_parent), appId_(_appId)
    {
        setObjectName(QStringLiteral("WebPage"));
    }
} // namespace Ui
