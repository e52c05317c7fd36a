#pragma once

namespace Ui
{
    // The chat list density the user chose ("settings_recents_view": 0 extended, 1 standard, 2 compact).
    bool isCompactRecentsView();
    bool isStandardRecentsView();
    bool isExtendedRecentsView();
} // namespace Ui
