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

    // The one-line description of a record and its kind of media (a Ui::MediaType), as the chat
    // list, the alerts and the input show it.
    MessagePreview formatPreview(const Data::MessageBuddy& _record);

    // Tests stand in for the message kinds of the history items; nullopt gives 0 again.
    void setPreviewKindForTests(std::optional<int> _kind);
} // namespace hist
