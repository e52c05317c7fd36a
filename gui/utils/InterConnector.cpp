#include "gui/utils/InterConnector.h"

namespace Utils
{
    InterConnector& InterConnector::instance()
    {
        static InterConnector hub;
        return hub;
    }
} // namespace Utils
