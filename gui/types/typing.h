#pragma once

#include <cstdint>
#include <vector>

#include <QMetaType>
#include <QString>

namespace Logic
{
    // Who is typing in which chat, with the time of the latest typing event.
    struct TypingFires
    {
        QString aimId;
        QString chatterAimId;
        QString chatterName;
        // milliseconds since the epoch
        int64_t time = 0;
    };

    // The active typing indicators of the process.
    std::vector<TypingFires>& getTypingList();
} // namespace Logic

Q_DECLARE_METATYPE(Logic::TypingFires)
