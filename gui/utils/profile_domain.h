#pragma once

#include <QString>

namespace Utils
{
    // The host (no scheme) of public profile and chat links.
    QString getProfileDomain();
} // namespace Utils
