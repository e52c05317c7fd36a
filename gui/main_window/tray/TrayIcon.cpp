#include "gui/main_window/tray/TrayIcon.h"

#include "gui/main_window/MainWindow.h"

namespace Ui
{
    TrayIcon::TrayIcon(MainWindow* _parent) : QObject(_parent), mainWindow_(_parent) {}
} // namespace Ui
