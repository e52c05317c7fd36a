#include "gui/utils/profile_domain.h"

#include "gui/utils/features.h"

namespace Utils
{
    QString getProfileDomain()
    {
        // only the default domain until the link settings choose among several
        return getDefaultProfileDomain();
    }
} // namespace Utils
