#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/archive/history_message.h"

namespace core
{
    class coll_helper;
}

namespace core::archive
{
    class thread_parent_topic;
}

namespace core::search
{
    // One found message as the GUI receives it.
    struct search_result_entry
    {
        archive::history_message_sptr message;
        std::shared_ptr<archive::thread_parent_topic> parent_topic;
        std::vector<std::string> highlights;
        std::string contact;
        int32_t contact_entry_count = -1;
        std::string cursor;
    };

    struct search_month_entry
    {
        std::string month;
        int32_t count = 0;
    };

    // The results of a message search not yet sent to the GUI.
    struct search_dialog_results
    {
        std::string keyword;
        std::string contact;
        std::vector<search_month_entry> histogram;
        std::vector<search_result_entry> messages;
        int32_t total_count = -1;
        std::string cursor_next;

        // Message times are shown in local time: _time_offset is added to them. Hits without a
        // message or without highlights are left out.
        void serialize(coll_helper& _coll, int64_t _time_offset) const;
    };
} // namespace core::search
