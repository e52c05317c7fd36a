#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include <QMetaType>

namespace core
{
    class coll_helper;
}

namespace Memory_Stats
{
    using RequestId = int64_t;

    // The report categories the core asks for.
    struct RequestInfo
    {
        std::unordered_set<int32_t> requested_types_;
    };

    // One request of the core for the GUI's memory figures.
    struct RequestHandle
    {
        RequestId id_ = -1;
        RequestInfo info_;
    };

    // One reporter's figure for one kind of memory.
    struct MemoryStatsReport
    {
        struct MemoryStatsSubcategory
        {
            std::string name_;
            int64_t occupiedMemory_ = 0;
        };

        std::string reportee_;
        int64_t totalOccupiedMemory_ = 0;
        std::vector<MemoryStatsSubcategory> subcategories_;
        int32_t statType_ = 0;

        void serialize(core::coll_helper& _coll) const;
    };

    using ReportsList = std::vector<MemoryStatsReport>;

    // Writes "reports", one collection per report in order.
    void serializeReports(const ReportsList& _reports, core::coll_helper& _coll);
} // namespace Memory_Stats

Q_DECLARE_METATYPE(Memory_Stats::RequestHandle)
Q_DECLARE_METATYPE(Memory_Stats::ReportsList)
