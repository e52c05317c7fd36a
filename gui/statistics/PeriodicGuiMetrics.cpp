#include "gui/statistics/PeriodicGuiMetrics.h"

namespace statistics
{
    Periodic_Gui_Metrics::Periodic_Gui_Metrics() : timer_(this)
    {
        timer_.setInterval(10800000);
        connect(&timer_, &QTimer::timeout, this, &Periodic_Gui_Metrics::onPoll);
        timer_.start();
    }

    void Periodic_Gui_Metrics::onPoll()
    {
        ++polls_;
    }

    Periodic_Gui_Metrics& getPeriodicGuiMetrics()
    {
        // lives until the process ends, like the other metrics
        static auto metrics = new Periodic_Gui_Metrics();
        return *metrics;
    }
} // namespace statistics
