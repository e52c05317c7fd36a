#include "gui/utils/UserActivity.h"

#include <chrono>

#include <QGuiApplication>
#include <QX11Info>

#include "platform/x11_idle.h"

namespace user_activity_detail
{
    // the only writer is markActivity, on the GUI thread
    int64_t recorded = 0;

    UserActivity::Clock& clockSeam()
    {
        static UserActivity::Clock clock;
        return clock;
    }

    UserActivity::IdleSource& idleSeam()
    {
        static UserActivity::IdleSource source;
        return source;
    }

    int64_t now100ns()
    {
        if (clockSeam())
            return clockSeam()();
        using namespace std::chrono;
        return duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(system_clock::now().time_since_epoch()).count();
    }

    std::optional<int64_t> displayIdleTime()
    {
        if (idleSeam())
            return idleSeam()();
        if (!qGuiApp || !QX11Info::isPlatformX11())
            return std::nullopt;
        return platform::x11_idle_milliseconds(QX11Info::display());
    }
} // namespace user_activity_detail

int64_t UserActivity::markActivity()
{
    user_activity_detail::recorded = user_activity_detail::now100ns();
    return user_activity_detail::recorded;
}

int64_t UserActivity::timeSinceActivity()
{
    return (user_activity_detail::now100ns() - user_activity_detail::recorded) / 10000;
}

int64_t UserActivity::idleTime()
{
    if (const auto idle = user_activity_detail::displayIdleTime())
        return *idle;
    return timeSinceActivity();
}

void UserActivity::setClockForTests(Clock _clock)
{
    user_activity_detail::clockSeam() = std::move(_clock);
}

void UserActivity::setIdleSourceForTests(IdleSource _source)
{
    user_activity_detail::idleSeam() = std::move(_source);
}

void UserActivity::resetForTests()
{
    user_activity_detail::recorded = 0;
}
