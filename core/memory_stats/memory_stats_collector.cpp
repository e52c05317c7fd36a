#include "memory_stats_collector.h"

namespace core::memory_stats
{
    void memory_stats_collector::register_reporter(std::unique_ptr<memory_consumption_reporter> _reporter)
    {
        if (!_reporter)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        reporters_.push_back(std::move(_reporter));
    }

    size_t memory_stats_collector::reporters_count() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return reporters_.size();
    }
} // namespace core::memory_stats
