#include "gui/memory_stats/gui_memory_monitor.h"

#include <QLoggingCategory>
#include <QString>

#include "core/coll_helper.h"
#include "gui/core_dispatcher.h"

namespace gui_memory_monitor_detail
{
    // Avatars, themes, emoji, previews, video player, stickers: the order of the reports.
    const std::vector<int32_t>& reportTypes()
    {
        static const std::vector<int32_t> types = {1, 2, 4, 3, 6, 5};
        return types;
    }

    int64_t readBytes(const core::coll_helper& _answer, const char* _name)
    {
        return _answer.get() && _answer.is_value_exist(_name) ? _answer.get_value_as_int64(_name) : 0;
    }
} // namespace gui_memory_monitor_detail

GuiMemoryMonitor& GuiMemoryMonitor::instance()
{
    static GuiMemoryMonitor monitor;
    return monitor;
}

const char* GuiMemoryMonitor::typeLabel(int32_t _type)
{
    switch (_type)
    {
    case 1:
        return "_avatars";
    case 2:
        return "_themes";
    case 3:
        return "_previews";
    case 4:
        return "_emoji";
    case 5:
        return "_stickers";
    case 6:
        return "_video_player";
    default:
        return "";
    }
}

Memory_Stats::ReportsList GuiMemoryMonitor::collectReports(const std::vector<int32_t>& _types) const
{
    Memory_Stats::ReportsList reports;
    for (const auto type : _types)
    {
        if (type < 1 || type > 6)
            continue;
        // None of the measured caches (avatar pixmaps, wallpapers, message blocks, emoji images,
        // stickers, video frames) holds pictures in this build, so each report is empty.
        Memory_Stats::MemoryStatsReport report;
        report.reportee_ = "GuiMemoryMonitor";
        report.statType_ = type;
        reports.push_back(std::move(report));
    }
    return reports;
}

void GuiMemoryMonitor::writeLogMemoryReport(std::function<void()> _then)
{
    using namespace gui_memory_monitor_detail;
    auto dispatcher = Ui::getDispatcher();
    if (!dispatcher)
        return;
    dispatcher->postMessageToCore(
        "get_ram_usage", nullptr, this,
        [this, then = std::move(_then)](core::icollection* _answer)
        {
            const core::coll_helper answer(_answer, false);
            const auto used = readBytes(answer, "ram_used");
            const auto reports = collectReports(reportTypes());

            const QString lineEnd = QStringLiteral("\r\n");
            QString text = QStringLiteral("Memory usage:") + lineEnd;
            text += QStringLiteral("total %1 Mb").arg(int32_t(used >> 20)) + lineEnd;
            for (const auto& report : reports)
            {
                int64_t occupied = report.totalOccupiedMemory_;
                // a report without a total is the sum of its parts
                if (occupied == 0)
                {
                    for (const auto& part : report.subcategories_)
                        occupied += part.occupiedMemory_;
                }
                text += QStringLiteral("%1 %2 Kb").arg(QLatin1String(typeLabel(report.statType_))).arg(occupied >> 10) + lineEnd;
            }
            text += QStringLiteral("_archive_index %1 Kb").arg(readBytes(answer, "archive_index") >> 10) + lineEnd;
            text += QStringLiteral("_archive_gallery %1 Kb").arg(readBytes(answer, "archive_gallery") >> 10) + lineEnd;
            text += QStringLiteral("_voip_initialization %1 Kb").arg(readBytes(answer, "voip_initialization") >> 10);
            qInfo().noquote() << text;

            if (then)
                then();
        });
}
