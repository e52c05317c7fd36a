#include "gui/memory_stats/gui_memory_monitor.h"

GuiMemoryMonitor& GuiMemoryMonitor::instance()
{
    static GuiMemoryMonitor monitor;
    return monitor;
}
