#include "search_dialog_results.h"

#include "core/archive/thread_parent_topic.h"
#include "core/coll_helper.h"
#include "core/tools/record_helpers.h"

namespace core::search
{
    void search_dialog_results::serialize(coll_helper& _coll, int64_t _time_offset) const
    {
        if (!histogram.empty())
        {
            std::vector<coll_helper> months;
            months.reserve(histogram.size());
            for (const auto& entry : histogram)
            {
                auto month = tools::records::make_child(_coll);
                if (!entry.month.empty())
                    month.set_value_as_string("month", entry.month);
                month.set_value_as_int("count", entry.count);
                months.push_back(std::move(month));
            }
            tools::records::add_collection_array(_coll, "monthly_histogram", months);
        }

        if (!messages.empty())
        {
            std::vector<coll_helper> entries;
            entries.reserve(messages.size());
            for (const auto& result : messages)
            {
                // the GUI has nothing to show or to mark for these
                if (!result.message || result.highlights.empty())
                    continue;
                auto entry = tools::records::make_child(_coll);
                tools::records::add_string_array(entry, "highlights", result.highlights);
                if (result.parent_topic)
                    result.parent_topic->serialize(entry);
                if (!result.contact.empty())
                    entry.set_value_as_string("contact", result.contact);
                if (result.contact_entry_count != -1)
                {
                    entry.set_value_as_int("contact_entry_count", result.contact_entry_count);
                    if (!result.cursor.empty())
                        entry.set_value_as_string("cursor", result.cursor);
                }
                auto message = tools::records::make_child(_coll);
                result.message->serialize(message.get(), _time_offset);
                tools::records::add_collection(entry, "message", message);
                entries.push_back(std::move(entry));
            }
            tools::records::add_collection_array(_coll, "messages", entries);
        }

        if (!cursor_next.empty())
            _coll.set_value_as_string("cursor_next", cursor_next);
        _coll.set_value_as_int("total_count", total_count);
    }
} // namespace core::search
