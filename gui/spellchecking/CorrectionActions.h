#pragma once

#include <QMetaType>
#include <QStringList>

namespace SpellChecking
{
    // The corrections offered for a misspelt word; the spell checker fills it once it exists.
    struct CorrectionActions
    {
        QStringList suggestions;
    };
} // namespace SpellChecking

Q_DECLARE_METATYPE(SpellChecking::CorrectionActions)
