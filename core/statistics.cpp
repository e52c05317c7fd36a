#include "statistics.h"

namespace core::stats
{
    statistics::statistics(std::filesystem::path _file_path) : file_path_(std::move(_file_path)) {}

    void statistics::init() {}

    void statistics::insert_event(int32_t _event_id, event_props&& _props)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back({_event_id, std::move(_props)});
    }

    std::vector<statistics::recorded_event> statistics::recorded_events() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
} // namespace core::stats
