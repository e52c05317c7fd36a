#pragma once

#include <QString>

namespace Utils
{
    // Asks whether to cancel the join request sent to the chat, and cancels it on yes.
    // Returns whether it was confirmed.
    bool cancelJoinRequest(const QString& _chatId);
} // namespace Utils
