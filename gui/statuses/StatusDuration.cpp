#include "gui/statuses/StatusDuration.h"

#include <QCoreApplication>

#include "common.shared/translator_base.h"

namespace Statuses
{
    QString durationText(int64_t _seconds, DurationForm _form)
    {
        if (_seconds == 0 && _form != DurationForm::already)
            return QString();

        constexpr int64_t minute = 60;
        constexpr int64_t hour = 60 * minute;
        constexpr int64_t day = 24 * hour;
        auto counted = [](int64_t _n, const char* _one, const char* _many) -> QString
        {
            const auto one = QCoreApplication::translate("status", _one);
            const auto many = QCoreApplication::translate("status", _many);
            return QString::number(_n) + QLatin1Char(' ') + translate::plural_form(_n, one, many, many, many);
        };
        QString text;
        if (_seconds >= day)
            text = counted(_seconds / day, "day", "days");
        else if (_seconds >= hour)
            text = counted(_seconds / hour, "hour", "hours");
        else if (_seconds >= minute)
            text = counted(_seconds / minute, "minute", "minutes");
        else
            text = counted(_seconds, "second", "seconds");

        switch (_form)
        {
        case DurationForm::left:
            return QCoreApplication::translate("status", "%1 left").arg(text);
        case DurationForm::already:
            return QCoreApplication::translate("status", "For %1 already").arg(text);
        default:
            return text;
        }
    }
} // namespace Statuses
