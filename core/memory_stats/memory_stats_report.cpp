#include "memory_stats_report.h"

#include "core/coll_helper.h"

namespace core::memory_stats
{
    bool memory_stats_subcategory::unserialize(const coll_helper& _coll)
    {
        subcategory_name = _coll.get_value_as_string("subcategory_name");
        occupied_memory = _coll.get_value_as_int64("occupied_memory");
        return true;
    }

    bool memory_stats_report::unserialize(const coll_helper& _coll)
    {
        reportee.clear();
        total_occupied_memory = -1;
        stat_type = 0;
        subcategories.clear();

        const auto array = _coll.get_value_as_array("subcategories");
        if (!array)
            return false;
        reportee = _coll.get_value_as_string("reportee");
        total_occupied_memory = _coll.get_value_as_int64("total_occupied_memory");
        stat_type = _coll.get_value_as_int("stat_type");
        for (int32_t i = 0; i < array->size(); ++i)
        {
            const auto value = array->get_at(i);
            const auto element = value ? value->get_as_collection() : nullptr;
            if (!element)
                continue;
            memory_stats_subcategory subcategory;
            subcategory.unserialize(coll_helper(element, false));
            subcategories.push_back(std::move(subcategory));
        }
        return true;
    }

    bool partial_response::unserialize(const coll_helper& _coll)
    {
        reports.clear();
        const auto array = _coll.get_value_as_array("reports");
        if (!array)
            return false;
        bool all = true;
        for (int32_t i = 0; i < array->size(); ++i)
        {
            const auto value = array->get_at(i);
            const auto element = value ? value->get_as_collection() : nullptr;
            memory_stats_report report;
            if (!element || !report.unserialize(coll_helper(element, false)))
            {
                all = false;
                continue;
            }
            reports.push_back(std::move(report));
        }
        return all;
    }
} // namespace core::memory_stats
