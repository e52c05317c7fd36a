#include "gui/statistics/GuiMetrics.h"

namespace statistic
{
    GuiMetrics& getGuiMetrics()
    {
        static GuiMetrics metrics;
        return metrics;
    }
} // namespace statistic
