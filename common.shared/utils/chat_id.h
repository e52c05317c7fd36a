#pragma once

#include <QString>

namespace common::utils
{
    // True for a group-chat id: it ends with "@chat.hollis", is the default call-avatar
    // placeholder, or is a federated id of a chat.
    bool isChat(const QString& _aimid);
    // The id under which the avatar cache keeps the default picture of calls.
    QString defaultCallAvatarId();
} // namespace common::utils
