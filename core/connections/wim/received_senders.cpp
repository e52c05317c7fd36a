#include "received_senders.h"

#include <algorithm>

namespace core::wim
{
    void add_message_sender(const archive::history_message_sptr& _message, std::vector<std::string>& _senders, const std::string& _contact)
    {
        if (!_message)
            return;

        std::string sender;
        if (const auto& chat = _message->get_chat_data())
            sender = chat->sender;
        else if (!_message->get_sender_friendly().empty())
            sender = _contact;

        if (sender.empty() || std::find(_senders.begin(), _senders.end(), sender) != _senders.end())
            return;
        _senders.push_back(std::move(sender));
    }
} // namespace core::wim
