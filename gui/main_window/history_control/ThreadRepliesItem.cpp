#include "gui/main_window/history_control/ThreadRepliesItem.h"

namespace Ui
{
    ThreadRepliesItem::ThreadRepliesItem(const QString& _chatId, QWidget* _parent) : QWidget(_parent), chatId_(_chatId) {}
} // namespace Ui
