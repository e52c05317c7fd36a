#pragma once

#include "gui/types/message.h"

class QWidget;

namespace Ui::ComplexMessage
{
    class ComplexMessageItem;

    // The row of a message: its text as one text block, or a block naming its kind when it has no
    // text, with the sender, time and bot buttons. _itemMode 1 builds it only to read its texts.
    ComplexMessageItem* makeComplexItem(QWidget* _parent, const Data::MessageBuddy& _msg, int _itemMode = 0);
} // namespace Ui::ComplexMessage
