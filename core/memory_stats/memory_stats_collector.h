#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace core::memory_stats
{
    // A source of memory figures, registered once with the collector.
    class memory_consumption_reporter
    {
    public:
        virtual ~memory_consumption_reporter() = default;
    };

    // Gathers the memory reports of the core's parts. Requests for reports come with the
    // memory report messages; until then it only keeps its reporters.
    class memory_stats_collector
    {
    public:
        // Ownership passes to the collector.
        void register_reporter(std::unique_ptr<memory_consumption_reporter> _reporter);

        size_t reporters_count() const;

    private:
        mutable std::mutex mutex_;
        std::vector<std::unique_ptr<memory_consumption_reporter>> reporters_;
    };
} // namespace core::memory_stats
