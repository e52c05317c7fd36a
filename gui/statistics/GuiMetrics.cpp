#include "gui/statistics/GuiMetrics.h"

#include <chrono>
#include <string>

#include "gui/core_dispatcher.h"

namespace statistic
{
    GuiMetrics& getGuiMetrics()
    {
        static GuiMetrics metrics;
        return metrics;
    }

    void GuiMetrics::setClock(Clock _clock)
    {
        clock_ = std::move(_clock);
    }

    int64_t GuiMetrics::now() const
    {
        if (clock_)
            return clock_();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    void GuiMetrics::startConnecting()
    {
        connectingStart_ = now();
    }

    void GuiMetrics::startUpdating()
    {
        updatingStart_ = now();
    }

    void GuiMetrics::reportConnected()
    {
        report(53007, connectingStart_);
    }

    void GuiMetrics::reportUpdated()
    {
        report(53008, updatingStart_);
    }

    void GuiMetrics::report(int32_t _event, int64_t _start) const
    {
        // without a start there is no duration to tell
        if (_start < 0)
            return;
        if (auto dispatcher = Ui::getDispatcher())
            dispatcher->sendStatsEvent(_event, {{"duration", std::to_string(now() - _start)}});
    }
} // namespace statistic
