#pragma once

#include <QMetaType>

namespace Ui
{
    // Whether the history page of a chat that leaves the list closes with it.
    enum class ClosePage
    {
        No = 0,
        Yes = 1,
    };
} // namespace Ui

Q_DECLARE_METATYPE(Ui::ClosePage)
