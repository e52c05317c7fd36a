#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace core::wim
{
    // The wait before the next try of a request that failed on the network: one second, doubled
    // after every failure up to a minute, back to one second after a success.
    class retry_backoff
    {
    public:
        static constexpr std::chrono::milliseconds first_delay{1000};
        static constexpr std::chrono::milliseconds max_delay{60000};

        // The wait before this try; the next one waits twice as long, up to the limit.
        std::chrono::milliseconds next()
        {
            const auto delay = delay_;
            delay_ = std::min(delay_ * 2, max_delay);
            return delay;
        }

        void reset() { delay_ = first_delay; }

    private:
        std::chrono::milliseconds delay_ = first_delay;
    };
} // namespace core::wim
