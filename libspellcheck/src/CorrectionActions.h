#pragma once

#include <QFlags>
#include <QMetaType>

namespace SpellChecking
{
    // The dictionary commands that a word allows.
    enum class CorrectionAction
    {
        Append = 1,
        Ignore = 2,
        Remove = 4,
    };
    Q_DECLARE_FLAGS(CorrectionActions, CorrectionAction)
} // namespace SpellChecking

Q_DECLARE_OPERATORS_FOR_FLAGS(SpellChecking::CorrectionActions)
Q_DECLARE_METATYPE(SpellChecking::CorrectionActions)
