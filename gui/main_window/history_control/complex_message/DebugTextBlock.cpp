#include "gui/main_window/history_control/complex_message/DebugTextBlock.h"

#include "common.shared/utils/testing.h"

namespace Ui::ComplexMessage
{
    DebugTextBlock::DebugTextBlock(ComplexMessageItem* _parent, int64_t _id, int _kind)
        : TextBlock(_parent, QString::number(_id), true), id_(_id), kind_(_kind)
    {
        Testing::markForAutomation(this, QStringLiteral("AS HistoryPage debugMessageText ") + QString::number(_id));
    }
} // namespace Ui::ComplexMessage
