#include "gui/memory_stats/memory_stats_common.h"

#include "gui/utils/gui_coll_helper.h"

namespace Memory_Stats
{
    namespace
    {
        namespace memory_stats_detail
        {
            // A new collection written by _write, stored as the next element of _array.
            template <class Write> void pushCollection(core::coll_helper& _owner, core::iarray* _array, Write _write)
            {
                core::coll_helper element(_owner.get()->create_collection(), true);
                _write(element);
                Ui::ifptr<core::ivalue> value(_owner.get()->create_value());
                value->set_as_collection(element.get());
                _array->push_back(value.get());
            }
        } // namespace memory_stats_detail
    }     // namespace

    void MemoryStatsReport::serialize(core::coll_helper& _coll) const
    {
        if (!reportee_.empty())
            _coll.set_value_as_string("reportee", reportee_);
        _coll.set_value_as_int64("total_occupied_memory", totalOccupiedMemory_);
        _coll.set_value_as_int("stat_type", statType_);

        Ui::ifptr<core::iarray> subcategories(_coll.get()->create_array());
        subcategories->reserve(int32_t(subcategories_.size()));
        for (const auto& sub : subcategories_)
        {
            memory_stats_detail::pushCollection(_coll, subcategories.get(),
                                                [&sub](core::coll_helper& _element)
                                                {
                                                    if (!sub.name_.empty())
                                                        _element.set_value_as_string("subcategory_name", sub.name_);
                                                    _element.set_value_as_int64("occupied_memory", sub.occupiedMemory_);
                                                });
        }
        _coll.set_value_as_array("subcategories", subcategories.get());
    }

    void serializeReports(const ReportsList& _reports, core::coll_helper& _coll)
    {
        Ui::ifptr<core::iarray> reports(_coll.get()->create_array());
        reports->reserve(int32_t(_reports.size()));
        for (const auto& report : _reports)
            memory_stats_detail::pushCollection(_coll, reports.get(),
                                                [&report](core::coll_helper& _element) { report.serialize(_element); });
        _coll.set_value_as_array("reports", reports.get());
    }
} // namespace Memory_Stats
