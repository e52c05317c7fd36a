#include "gui/main_window/history_control/ChatEventInfo.h"

#include "core/coll_helper.h"

namespace HistoryControl
{
    ChatEventInfoSptr ChatEventInfo::make(const core::coll_helper& _info, bool _isOutgoing, const QString& _myAimId,
                                          const QString& _chatAimId)
    {
        Q_UNUSED(_myAimId)
        Q_UNUSED(_chatAimId)
        auto info = std::make_shared<ChatEventInfo>();
        info->type_ = _info.get_value_as_int("type");
        info->isOutgoing_ = _isOutgoing;
        return info;
    }
} // namespace HistoryControl
