#pragma once

#include <QObject>

#include "gui/memory_stats/memory_stats_common.h"

// Gathers the memory figures of the GUI's parts for the core.
class GuiMemoryMonitor : public QObject
{
    Q_OBJECT

public:
    static GuiMemoryMonitor& instance();

Q_SIGNALS:
    void reportsReadyFor(Memory_Stats::RequestHandle _req_handle, Memory_Stats::ReportsList _reports_list);

private:
    GuiMemoryMonitor() = default;
};
