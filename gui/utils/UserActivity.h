#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// The process's record of the user's last activity in the program, and the idle time of the
// whole desktop.
class UserActivity
{
public:
    // Records now as the last activity; returns it in 100 ns units since 1970-01-01 UTC.
    static int64_t markActivity();
    // Milliseconds since the recorded activity; before any, since 1970.
    static int64_t timeSinceActivity();
    // Milliseconds since the last keyboard or mouse input on the display (also outside the
    // program); without that information, timeSinceActivity.
    static int64_t idleTime();

    // The system clock in 100 ns units since 1970; tests move their own.
    using Clock = std::function<int64_t()>;
    static void setClockForTests(Clock _clock);
    // The desktop's idle milliseconds, or nothing where the display cannot tell.
    using IdleSource = std::function<std::optional<int64_t>()>;
    static void setIdleSourceForTests(IdleSource _source);
    // Forgets the recorded activity.
    static void resetForTests();
};
