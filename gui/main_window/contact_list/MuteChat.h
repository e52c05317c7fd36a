#pragma once

#include <functional>

#include <QString>

namespace Ui
{
    // Switches the chat's notifications off (_mute) or on, through "dialogs/mute".
    // _origin names the place the user acted from; _withDialog is whether a duration may be asked
    // (no duration dialog exists yet, so muting is until switched on again).
    void muteChat(const QString& _chatId, bool _mute, const QString& _origin = QString(), bool _withDialog = true);

    // Tests watch the calls; an empty observer stops watching.
    using MuteChatObserver = std::function<void(const QString& _chatId, bool _mute)>;
    void setMuteChatObserver(MuteChatObserver _observer);
} // namespace Ui
