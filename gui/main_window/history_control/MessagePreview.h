#pragma once

#include <optional>

#include <QString>

namespace Data
{
    class MessageBuddy;
}

namespace hist
{
    struct MessagePreview
    {
        int kind = 0;
        QString text;
    };

    // The chat list's short description of a message. Until the history items exist it is the
    // message's summary text with kind 0.
    MessagePreview formatPreview(const Data::MessageBuddy& _message);

    // Tests stand in for the message kinds of the history items; nullopt gives 0 again.
    void setPreviewKindForTests(std::optional<int> _kind);
} // namespace hist
