#pragma once

#include <functional>
#include <vector>

#include <QObject>

#include "gui/memory_stats/memory_stats_common.h"

// Gathers the memory figures of the GUI's parts for the core.
class GuiMemoryMonitor : public QObject
{
    Q_OBJECT

public:
    static GuiMemoryMonitor& instance();

    // Asks the core for its memory figures and writes the "Memory usage:" report to the log, then
    // runs _then (may be empty). Nothing is written and _then never runs when the core does not answer.
    void writeLogMemoryReport(std::function<void()> _then);

    // One report per type, in the given order; types the GUI does not measure give none.
    Memory_Stats::ReportsList collectReports(const std::vector<int32_t>& _types) const;
    // The label of a stat type in statistics and the log; empty for an unknown type.
    static const char* typeLabel(int32_t _type);

Q_SIGNALS:
    void reportsReadyFor(Memory_Stats::RequestHandle _req_handle, Memory_Stats::ReportsList _reports_list);

private:
    GuiMemoryMonitor() = default;
};
