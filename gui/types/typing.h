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

        // Inside one chat's state a typer is known by the typing user id alone.
        bool operator==(const TypingFires& _other) const { return chatterAimId == _other.chatterAimId; }
        bool operator!=(const TypingFires& _other) const { return !(*this == _other); }
    };

    // Across chats an indicator is the chat and the typing user together.
    inline bool isSameTypingIndicator(const TypingFires& _a, const TypingFires& _b)
    {
        return _a.aimId == _b.aimId && _a.chatterAimId == _b.chatterAimId;
    }

    // The active typing indicators of the process.
    std::vector<TypingFires>& getTypingList();
} // namespace Logic

Q_DECLARE_METATYPE(Logic::TypingFires)
