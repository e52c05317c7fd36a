#pragma once

#include <memory>

#include <QString>

class QWidget;

namespace Data
{
    class MessageBuddy;
}

namespace Ui
{
    class HistoryControlPageItem;
    class ServiceMessageItem;
} // namespace Ui

namespace hist
{
    // The row of a record, or null for a record that shows nothing (no id of any kind, deleted, a
    // hidden call). A width of 0 or less leaves the row's width free.
    std::unique_ptr<Ui::HistoryControlPageItem> makePageItem(const Data::MessageBuddy& _record, int _width, QWidget* _parent);

    // The "New messages" divider of a chat.
    std::unique_ptr<Ui::ServiceMessageItem> makeNewMessagesPlate(const QString& _contact, int _width, QWidget* _parent);
} // namespace hist
