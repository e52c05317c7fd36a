#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace core
{
    class coll_helper;
}

namespace core::memory_stats
{
    // One named share of a report's memory.
    struct memory_stats_subcategory
    {
        std::string subcategory_name;
        int64_t occupied_memory = -1;

        bool unserialize(const coll_helper& _coll);
    };

    // One reporter's figure for one kind of memory.
    struct memory_stats_report
    {
        std::string reportee;
        int64_t total_occupied_memory = -1;
        int32_t stat_type = 0;
        std::vector<memory_stats_subcategory> subcategories;

        // False when "subcategories" is missing or not an array.
        bool unserialize(const coll_helper& _coll);
    };

    // The reports one asynchronous reporter (the GUI) sends for an open request.
    struct partial_response
    {
        std::vector<memory_stats_report> reports;

        // False when "reports" is missing or not an array, or when an element gave no report;
        // the reports that could be read are kept all the same.
        bool unserialize(const coll_helper& _coll);
    };
} // namespace core::memory_stats
