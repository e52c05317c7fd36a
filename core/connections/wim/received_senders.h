#pragma once

#include <string>
#include <vector>

#include "core/archive/history_message.h"

namespace core::wim
{
    // Adds the sender of one received message to _senders unless it is already there: the group
    // chat's sender, or in a one-to-one chat _contact when the message names its sender. The
    // list feeds "messages/received/senders" in first-seen order.
    void add_message_sender(const archive::history_message_sptr& _message, std::vector<std::string>& _senders, const std::string& _contact);
} // namespace core::wim
