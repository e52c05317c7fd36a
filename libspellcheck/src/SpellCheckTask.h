#pragma once

#include <QString>

class QObject;

namespace SpellChecking
{
    // One request to the engine's worker, copied into the queued call.
    struct SpellCheckTask
    {
        enum class Type
        {
            Check = 0,
            Append = 1,
            Remove = 2,
            Ignore = 3,
            Suggest = 4,
        };

        Type type = Type::Check;
        QString word;
        // the word's position in the caller's document; -1 with an empty word ends a batch
        int offset = -1;
        int maxCount = 0;
        // never dereferenced, only handed back with the answer
        QObject* requester = nullptr;
    };
} // namespace SpellChecking
