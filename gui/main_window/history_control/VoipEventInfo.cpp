#include "gui/main_window/history_control/VoipEventInfo.h"

#include <algorithm>

#include <QCoreApplication>
#include <QTime>

#include "core/coll_helper.h"

namespace HistoryControl
{
    VoipEventInfoSptr VoipEventInfo::make(const core::coll_helper& _info, int32_t _time)
    {
        auto info = std::make_shared<VoipEventInfo>();
        info->time_ = _time;
        info->type_ = _info.get_value_as_int("type");
        info->senderAimId_ = QString::fromUtf8(_info.get_value_as_string("sender_aimid"));
        if (_info.is_value_exist("duration_sec"))
            info->durationSec_ = _info.get_value_as_int("duration_sec");
        info->isIncoming_ = _info.get_value_as_bool("is_incoming");
        info->isVideo_ = _info.get_value_as_bool("is_video");
        if (const auto members = _info.is_value_exist("conf_members") ? _info.get_value_as_array("conf_members") : nullptr)
        {
            for (int32_t i = 0, size = members->size(); i < size; ++i)
            {
                const auto value = members->get_at(i);
                auto member = value ? QString::fromUtf8(value->get_as_string()).trimmed() : QString();
                if (!member.isEmpty())
                    info->confMembers_.push_back(std::move(member));
            }
        }
        return info;
    }

    QString VoipEventInfo::formatDurationText() const
    {
        const auto length = QTime(0, 0).addSecs(std::max(0, durationSec_));
        const auto field = [](int _value) { return QStringLiteral("%1").arg(_value, 2, 10, QLatin1Char('0')); };
        if (length.hour() == 0)
            return QStringLiteral("%1:%2").arg(field(length.minute()), field(length.second()));
        return QStringLiteral("%1:%2:%3").arg(field(length.hour()), field(length.minute()), field(length.second()));
    }

    QString VoipEventInfo::formatItemText() const
    {
        QString label;
        switch (type_)
        {
        case 2:
            label = isIncoming_ ? QCoreApplication::translate("chat_event", "Missed call")
                                : QCoreApplication::translate("chat_event", "Outgoing call");
            break;
        case 3:
        case 5:
            label = isIncoming_ ? QCoreApplication::translate("chat_event", "Incoming call")
                                : QCoreApplication::translate("chat_event", "Outgoing call");
            break;
        default:
            return QString();
        }
        if (hasDuration())
            label += QStringLiteral(" (") + formatDurationText() + QLatin1Char(')');
        return label;
    }
} // namespace HistoryControl
