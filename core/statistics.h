#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace core::stats
{
    // Usage statistics. Sending and the store file come with the statistics service; for now the
    // object keeps the events it is given, in order.
    class statistics
    {
    public:
        using event_props = std::vector<std::pair<std::string, std::string>>;
        struct recorded_event
        {
            int32_t id = 0;
            event_props props;
        };

        explicit statistics(std::filesystem::path _file_path);

        void init();
        void insert_event(int32_t _event_id, event_props&& _props);

        std::vector<recorded_event> recorded_events() const;

    private:
        std::filesystem::path file_path_;
        mutable std::mutex mutex_;
        std::vector<recorded_event> events_;
    };
} // namespace core::stats
