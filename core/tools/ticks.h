#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <ratio>

namespace core::tools
{
    // 100-nanosecond units; a time point is the count of them since 1970-01-01 UTC. Kept apart from
    // the system clock's own duration, whose unit differs between platforms.
    using ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

    inline ticks ticks_since_epoch()
    {
        return std::chrono::duration_cast<ticks>(std::chrono::system_clock::now().time_since_epoch());
    }

    // Sum held at the limits instead of wrapping: the summands may come from the service.
    inline ticks saturating_add(ticks _a, ticks _b)
    {
        constexpr auto max = std::numeric_limits<int64_t>::max();
        constexpr auto min = std::numeric_limits<int64_t>::min();
        const int64_t a = _a.count();
        const int64_t b = _b.count();
        if (b > 0 && a > max - b)
            return ticks(max);
        if (b < 0 && a < min - b)
            return ticks(min);
        return ticks(a + b);
    }
} // namespace core::tools
