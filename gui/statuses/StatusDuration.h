#pragma once

#include <cstdint>

#include <QString>

namespace Statuses
{
    // How a duration is worded: alone, "%1 left", or "For %1 already".
    enum class DurationForm
    {
        plain = 0,
        left = 1,
        already = 2,
    };

    // A count and its unit (days, hours, minutes or seconds, the largest that fits), translated in
    // the context "status"; empty for 0 unless the form is "already".
    QString durationText(int64_t _seconds, DurationForm _form = DurationForm::plain);
} // namespace Statuses
